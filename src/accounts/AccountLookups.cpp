/*
 * Reads and writes single accounts of TBL_Account and derives their full names from the code's
 * level prefixes. Most questions come in two forms: a plain one that folds a failed query into an
 * ordinary answer, and a checked one that reports it through nullopt or StoreLookup. Records are
 * built by FromRow and written through statement builders that callers can also put in their own
 * transaction. Full names all pass through ComposeFullName, whose result ends in a blank that the
 * storing functions cut off before writing ACC_Name_Detail.
 */
#include "accounts/AccountLookups.h"

#include <QDir>
#include <QHash>

#include "accounts/AccountCode.h"
#include "accounts/ClsAccount.h"
#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"

namespace ModAccount {
namespace {

// Codes that begin with ?1 (an exact prefix test: no wildcard in the code can widen it).
const QString kBeginsWith = QStringLiteral("substr(ACC_Code, 1, length(?1)) = ?1");

// A failed query counts as 0, so callers that must tell failure from absence call
// Database::GetValue themselves.
qint64 Count(const QString& sql, const DbParams& params) {
  const std::optional<DbValue> value = Database::GetValue(sql, params);
  return value ? value->ToInt64() : 0;
}

// The account itself is counted along with everything below it: with 1001, 100101 and 100102 on
// file, "1001" gives 3 and "100101" gives 1.
qint64 CountBeginningWith(const QString& code) {
  return Count(QStringLiteral("SELECT count(*) FROM TBL_Account WHERE ") + kBeginsWith, {code});
}

const QString kAccountColumns = QStringLiteral(
    "ACC_Code, ACC_Name, ACC_JC, ACC_Type, ACC_WBHS, ACC_BZ, ACC_JD, ACC_Quantity, ACC_Unit, ACC_FZHS, "
    "ACC_FixedAccount, DTL_No");

// A record from the current row of a query over kAccountColumns.
std::optional<ClsAccount> FromRow(const Recordset& rs, int row) {
  // Level, type and side are required: if a setter refuses the stored value, the whole record is
  // given up. The other columns do not reject the row.
  ClsAccount account;
  account.SetAccountCode(rs.Value(row, QStringLiteral("ACC_Code")).ToString());
  account.SetAccountName(rs.Value(row, QStringLiteral("ACC_Name")).ToString());
  if (!account.SetAccountLevel(rs.Value(row, QStringLiteral("ACC_JC")))) return std::nullopt;
  if (!account.SetAccountType(rs.Value(row, QStringLiteral("ACC_Type")))) return std::nullopt;
  // A value the setter refuses reads as not kept by current-account items, instead of losing the
  // record.
  if (!account.SetAccountWLHS(rs.Value(row, QStringLiteral("DTL_No")))) account.SetAccountWLHS(false);
  account.SetRateType(rs.Value(row, QStringLiteral("ACC_WBHS")));  // a null keeps 0
  account.SetCurrencyType(rs.Value(row, QStringLiteral("ACC_BZ")));
  if (!account.SetDebitCredit(rs.Value(row, QStringLiteral("ACC_JD")))) return std::nullopt;
  account.SetIsQuantityCheck(rs.Value(row, QStringLiteral("ACC_Quantity")));
  account.SetUnit(rs.Value(row, QStringLiteral("ACC_Unit")).ToString());
  account.SetFZHS(rs.Value(row, QStringLiteral("ACC_FZHS")).ToString());
  return account;
}

// Spaces off both ends, as the full-name rule trims.
QString TrimBlanks(const QString& text) {
  // Only the plain space is trimmed; tabs and other white space stay. A text of nothing but spaces
  // comes back empty.
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && text.at(start) == QLatin1Char(' ')) ++start;
  while (end > start && text.at(end - 1) == QLatin1Char(' ')) --end;
  return text.mid(start, end - start);
}

// Why the full names could not be stored, in words that tell the user what to look at.
QString CannotStoreFullNamesText() {
  // The wording depends on the last database failure, so call this before any further statement
  // can replace it.
  const QString file = QDir::toNativeSeparators(Database::ConnectString());
  switch (Database::LastFailureKind()) {
    case DbFailure::ReadOnly:
      return QStringLiteral("账套数据文件") + file + QStringLiteral("不能写入，科目全称没有保存。请检查这个文件和它所在文件夹的权限。");
    case DbFailure::DiskFull:
      return QStringLiteral("磁盘空间不足，科目全称没有保存到账套数据文件") + file +
             QStringLiteral("。请清理磁盘后重新打开账套。");
    default:
      return QStringLiteral("科目全称没有保存到账套数据文件") + file + QStringLiteral("（") + Database::LastError() +
             QStringLiteral("）。");
  }
}

}  // namespace

bool AccountExists(const QString& code) {
  return Count(QStringLiteral("SELECT count(*) FROM TBL_Account WHERE ACC_Code = ?"), {code}) > 0;
}

bool HasAccountCode(const QString& code) { return AccountExists(code); }

// A failed query counts 0 and so answers false, the same as for an account with children.
bool IsLeafAccount(const QString& code) { return CountBeginningWith(code) == 1; }

std::optional<bool> IsLeafAccountChecked(const QString& code) {
  const std::optional<DbValue> count =
      Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Account WHERE ") + kBeginsWith, {code});
  if (!count) return std::nullopt;
  return count->ToInt64() == 1;
}

// Leaving out the code itself means a single match is enough. The code need not be an account:
// "10" has children as soon as 1001 exists.
bool HasChildAccounts(const QString& code) {
  return Count(QStringLiteral("SELECT count(*) FROM TBL_Account WHERE ACC_Code <> ?1 AND ") + kBeginsWith, {code}) > 0;
}

bool IsDetailAccount(const QString& code) {
  // Every code begins with the empty text, so without this test the count would cover the whole
  // chart.
  if (code.isEmpty()) {
    ModCommon::ShowMsg(QStringLiteral("科目设置发生内部错误!"));
    return false;
  }
  const std::optional<DbValue> n =
      Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Account WHERE ") + kBeginsWith, {code});
  // Unlike IsLeafAccount, a count of 0 passes here, so a code not yet on file is a detail account.
  // A failed read gives false.
  return n && n->ToInt64() < 2;
}

QString GetAccountName(const QString& code) {
  const std::optional<DbValue> name =
      Database::GetValue(QStringLiteral("SELECT ACC_Name FROM TBL_Account WHERE ACC_Code = ?"), {code});
  return name ? name->ToString() : QString();
}

QString GetAccountCodeByName(const QString& name) { return LookUpAccountCodeByName(name).found.value_or(QString()); }

// Three outcomes: the query failed (true, no code), no account has the name (default result), or
// the code was found. LIMIT 1 with the code order makes duplicate names give the lowest code.
StoreLookup<QString> LookUpAccountCodeByName(const QString& name) {
  const std::optional<DbValue> code = Database::GetValue(
      QStringLiteral("SELECT ACC_Code FROM TBL_Account WHERE ACC_Name = ? ORDER BY ACC_Code LIMIT 1"), {name});
  if (!code) return {true, std::nullopt};
  if (!code->HasValue()) return {};
  return {false, code->ToString()};
}

int GetAccountDirection(const QString& code) {
  const std::optional<DbValue> side =
      Database::GetValue(QStringLiteral("SELECT ACC_JD FROM TBL_Account WHERE ACC_Code = ?"), {code});
  return side ? side->ToInt() : 0;
}

std::optional<bool> IsFixedAccount(const QString& code) {
  const std::optional<DbValue> fixed =
      Database::GetValue(QStringLiteral("SELECT ACC_FixedAccount FROM TBL_Account WHERE ACC_Code = ?"), {code});
  if (!fixed) return std::nullopt;
  // A null flag or an unknown code is answered as not built in; only a failed query gives nullopt.
  return fixed->HasValue() && fixed->ToInt64() == 1;
}

// The codes are compared as they stand, case included.
bool IsBaseCurrencyAccount(const ClsAccount& account) {
  return account.CurrencyType() == ModAccountWrap::AccountWrap().GetBWBCode();
}

bool IsDebitAccount(const ClsAccount& account) { return account.DebitCredit() == 1; }

std::optional<ClsAccount> GetAccount(const QString& code) { return LookUpAccount(code).found; }

StoreLookup<ClsAccount> LookUpAccount(const QString& code) {
  const std::optional<Recordset> rs = Database::GetRecordset(
      QStringLiteral("SELECT ") + kAccountColumns + QStringLiteral(" FROM TBL_Account WHERE ACC_Code = ?"), {code});
  if (!rs) return {true, std::nullopt};
  if (rs->RecordCount() == 0) return {};
  std::optional<ClsAccount> account = FromRow(*rs, 0);
  // A row that FromRow rejects is reported as failed, not as missing, so a caller does not take
  // the code for a free one.
  return {!account, std::move(account)};
}

std::optional<bool> AccountExistsChecked(const QString& code) {
  const std::optional<DbValue> count =
      Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Account WHERE ACC_Code = ?"), {code});
  if (!count) return std::nullopt;
  return count->ToInt64() > 0;
}

// The inner query drops an account when a different code begins with its own. With 1001, 100101
// and 100102, the prefix "1001" returns the last two; an empty prefix returns the leaves of the
// whole chart.
std::optional<std::vector<ClsAccount>> GetLeafAccounts(const QString& prefix) {
  const std::optional<Recordset> rs = Database::GetRecordset(
      QStringLiteral("SELECT ") + kAccountColumns +
          QStringLiteral(" FROM TBL_Account a WHERE substr(a.ACC_Code, 1, length(?1)) = ?1 "
                         "AND NOT EXISTS (SELECT 1 FROM TBL_Account b WHERE b.ACC_Code <> a.ACC_Code "
                         "AND substr(b.ACC_Code, 1, length(a.ACC_Code)) = a.ACC_Code) ORDER BY a.ACC_Code"),
      {prefix});
  if (!rs) return std::nullopt;
  std::vector<ClsAccount> leaves;
  for (int row = 0; row < rs->RecordCount(); ++row) {
    std::optional<ClsAccount> account = FromRow(*rs, row);
    // One unreadable row fails the whole list, because a shortened list would look complete to the
    // caller.
    if (!account) return std::nullopt;
    leaves.push_back(std::move(*account));
  }
  return leaves;
}

// The values must stay in the order of the columns. An empty unit is stored as null.
// ACC_Name_Detail is not set here, so the full name has to be stored separately.
DbStatement InsertAccountStatement(const ClsAccount& account) {
  return DbStatement(
      QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_Type, ACC_WBHS, ACC_BZ, ACC_JD, "
                     "ACC_Quantity, ACC_Unit, ACC_FZHS, DTL_No) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {account.AccountCode(), account.AccountName(), account.AccountLevel(), account.AccountType(), account.RateType(),
       account.CurrencyType(), account.DebitCredit(), account.IsQuantityCheck() ? 1 : 0,
       account.Unit().isEmpty() ? DbValue::Null() : DbValue(account.Unit()), account.FZHS(), account.IsWLHS()});
}

// Level and type are left as stored. The code is bound last, for the WHERE clause, and is the key
// rather than something to change.
DbStatement UpdateAccountStatement(const ClsAccount& account) {
  return DbStatement(
      QStringLiteral("UPDATE TBL_Account SET ACC_Name = ?, ACC_WBHS = ?, ACC_BZ = ?, ACC_JD = ?, ACC_Quantity = ?, "
                     "ACC_Unit = ?, DTL_No = ?, ACC_FZHS = ? WHERE ACC_Code = ?"),
      {account.AccountName(), account.RateType(), account.CurrencyType(), account.DebitCredit(),
       account.IsQuantityCheck() ? 1 : 0, account.Unit().isEmpty() ? DbValue::Null() : DbValue(account.Unit()),
       account.IsWLHS(), account.FZHS(), account.AccountCode()});
}

bool InsertAccount(const ClsAccount& account) {
  const DbStatement st = InsertAccountStatement(account);
  return Database::ExecuteSql(st.sql, st.params) > 0;
}

bool UpdateAccount(const ClsAccount& account) {
  const DbStatement st = UpdateAccountStatement(account);
  // An update that runs but matches no account writes 0 rows and returns false.
  return Database::ExecuteSql(st.sql, st.params) > 0;
}

// Each level's prefix is cut with the running sum of the lengths. With lengths 4 and 2, code
// "100201" at level 2 asks for the names of "1002" and "100201"; names A and B build "A - B - ".
std::optional<QString> ComposeFullName(const QString& code, int level, const std::vector<int>& lengths,
                                       const std::function<QString(const QString&)>& nameOf) {
  // Keeps the loop from reading past the end of the lengths.
  if (level > static_cast<int>(lengths.size())) return std::nullopt;
  QString text;
  int running = 0;
  for (int i = 0; i < level; ++i) {
    running += lengths[static_cast<size_t>(i)];
    text += nameOf(code.left(running)) + QStringLiteral(" - ");
  }
  if (text.isEmpty()) return QString();
  // The trim takes the blank after the last dash and the chop takes the dash, so "A - B - "
  // becomes "A - B ". The blank left at the end is part of the result that callers rely on when
  // they chop one more character.
  return TrimBlanks(text).chopped(1);
}

QString GetAccountFullName(const QString& code) { return ReadAccountFullName(code).value_or(QString()); }

std::optional<QString> ReadAccountFullName(const QString& code) {
  const std::optional<DbValue> level =
      Database::GetValue(QStringLiteral("SELECT ACC_JC FROM TBL_Account WHERE ACC_Code = ?"), {code});
  if (!level) return std::nullopt;
  if (!level->HasValue()) return QString();
  const std::optional<std::vector<int>> lengths = ReadLevelLengths();
  if (!lengths) return std::nullopt;
  // The callback can return only a name, so a failed read is noted on the side and tested after
  // the composing is done.
  bool unread = false;
  const QString full = ComposeFullName(code, level->ToInt(), *lengths, [&unread](const QString& prefix) {
                         const std::optional<DbValue> name = Database::GetValue(
                             QStringLiteral("SELECT ACC_Name FROM TBL_Account WHERE ACC_Code = ?"), {prefix});
                         if (!name) unread = true;
                         return name ? name->ToString() : QString();
                       }).value_or(QString());
  if (unread) return std::nullopt;
  return full;
}

bool StoreFullName(const QString& code) {
  const QString full = GetAccountFullName(code);
  if (full.isEmpty()) return false;
  // Chopping removes the trailing blank. Unlike InsertAccount, 0 written rows still count as
  // success; only a negative result is a failure.
  return Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_Name_Detail = ? WHERE ACC_Code = ?"),
                              {full.chopped(1), code}) >= 0;
}

std::optional<std::vector<DbStatement>> FullNameStatementsFrom(const QString& code, const QString& name) {
  const std::optional<Recordset> rs = Database::GetRecordset(
      QStringLiteral("SELECT ACC_Code, ACC_JC FROM TBL_Account WHERE ") + kBeginsWith +
          QStringLiteral(" ORDER BY ACC_Code"),
      {code});
  if (!rs) return std::nullopt;
  // Unread levels would leave every full name below the code as it was.
  const std::optional<std::vector<int>> read = ReadLevelLengths();
  if (!read) return std::nullopt;
  const std::vector<int>& lengths = *read;
  // The new name is put in first because the rename has not been written yet and the table would
  // still give the old one. Renaming 1002 to B thus makes 100201, named C, read "B - C".
  QHash<QString, QString> names{{code, name}};  // each level's name read once
  const auto nameOf = [&names](const QString& prefix) {
    auto known = names.constFind(prefix);
    if (known == names.constEnd()) known = names.insert(prefix, GetAccountName(prefix));
    return *known;
  };
  std::vector<DbStatement> statements;
  for (int row = 0; row < rs->RecordCount(); ++row) {
    const DbValue level = rs->Value(row, 1);
    // An account without a level, or one whose name cannot be composed, gets no statement and
    // keeps its stored full name.
    if (!level.HasValue()) continue;
    const QString account = rs->Value(row, 0).ToString();
    const QString full = ComposeFullName(account, level.ToInt(), lengths, nameOf).value_or(QString());
    if (full.isEmpty()) continue;
    statements.emplace_back(QStringLiteral("UPDATE TBL_Account SET ACC_Name_Detail = ? WHERE ACC_Code = ?"),
                            DbParams{full.chopped(1), account});
  }
  return statements;
}

// The names are composed from ACC_Name, not from the parents' stored full names, so the order of
// filling does not affect the result.
void FillAccountFullNames() {
  const std::optional<Recordset> rs = Database::GetRecordset(QStringLiteral(
      "SELECT ACC_Code FROM TBL_Account WHERE ACC_Name_Detail = '' OR ACC_Name_Detail IS NULL ORDER BY ACC_Code"));
  if (!rs) return;
  std::vector<DbStatement> updates;
  for (int row = 0; row < rs->RecordCount(); ++row) {
    const QString code = rs->Value(row, 0).ToString();
    const QString full = GetAccountFullName(code);
    if (full.isEmpty()) continue;
    updates.emplace_back(QStringLiteral("UPDATE TBL_Account SET ACC_Name_Detail = ? WHERE ACC_Code = ?"),
                         DbParams{full.chopped(1), code});
  }
  // One write for the whole chart: a file that cannot be written (read-only, a full disk) refuses
  // every account alike, and is reported once. Nothing is kept half done; the names missing are
  // filled the next time the set is opened.
  if (updates.empty() || Database::ExecuteBatch(updates)) return;
  // Logged before the read-only test, so a read-only set leaves a log line even though no message
  // is shown.
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccount.FillAccountFullNames"), Database::LastError()));
  // A set opened read-only was said to be so as it opened: nothing is written to it, by design.
  if (Database::Connection().IsReadOnly()) return;
  ModCommon::ShowMsg(CannotStoreFullNamesText());
}

}  // namespace ModAccount
