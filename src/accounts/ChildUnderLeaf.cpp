#include "accounts/ChildUnderLeaf.h"

#include <QChar>
#include <QDate>
#include <QStringList>

#include "accounts/AccountCode.h"
#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/Messages.h"
#include "data/ModLog.h"

namespace ModAccount {
namespace {

const QStringList& RestColumns() {
  static const QStringList columns{
      QStringLiteral("RST_DebitAmountQC"),    QStringLiteral("RST_CreditAmountQC"),
      QStringLiteral("RST_DebitAmountBQ"),    QStringLiteral("RST_CreditAmountBQ"),
      QStringLiteral("RST_DebitAmountQM"),    QStringLiteral("RST_CreditAmountQM"),
      QStringLiteral("RST_CurrencyDebitQC"),  QStringLiteral("RST_CurrencyCreditQC"),
      QStringLiteral("RST_CurrencyDebitBQ"),  QStringLiteral("RST_CurrencyCreditBQ"),
      QStringLiteral("RST_CurrencyDebitQM"),  QStringLiteral("RST_CurrencyCreditQM"),
      QStringLiteral("RST_QuantityDebitQC"),  QStringLiteral("RST_QuantityCreditQC"),
      QStringLiteral("RST_QuantityDebitBQ"),  QStringLiteral("RST_QuantityCreditBQ"),
      QStringLiteral("RST_QuantityDebitQM"),  QStringLiteral("RST_QuantityCreditQM")};
  return columns;
}

// Whether any row answers the query; nothing when the query failed, because a parent whose
// postings could not be counted must not be taken for an unused one.
std::optional<bool> AnyRow(const QString& sql, const QString& code) {
  const std::optional<DbValue> n = Database::GetValue(sql, {code});
  if (!n) return std::nullopt;
  return n->ToInt64() > 0;
}

std::optional<bool> CarriesPostings(const QString& code) {
  QStringList nonZero;
  for (const QString& column : RestColumns()) nonZero << column + QStringLiteral("<>0");
  std::vector<QString> queries{
      QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_AccountCode = ?"),
      QStringLiteral("SELECT count(*) FROM TBL_Rest WHERE RST_AccId = ? AND (") + nonZero.join(QStringLiteral(" OR ")) +
          QStringLiteral(")")};
  if (Database::HasTable(QStringLiteral("TBL_Business"), QStringLiteral("DTL_AccountCode")))
    queries.push_back(QStringLiteral("SELECT count(*) FROM TBL_Business WHERE DTL_AccountCode = ?"));
  if (Database::HasTable(QStringLiteral("TBL_FZHSRest"), QStringLiteral("CSR_AccCode")))
    queries.push_back(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest WHERE CSR_AccCode = ?"));
  for (const QString& sql : queries) {
    const std::optional<bool> used = AnyRow(sql, code);
    if (!used || *used) return used;
  }
  return false;
}

bool BeginsWithAny(const QString& code, std::initializer_list<const char*> prefixes) {
  for (const char* p : prefixes) {
    if (code.startsWith(QLatin1String(p))) return true;
  }
  return false;
}

}  // namespace

std::optional<bool> ParentIsUsedLeaf(const QString& code, QString* parent) {
  const QString p = GetParentCode(code);
  if (parent) *parent = p;
  const std::optional<bool> leaf = IsLeafAccountChecked(p);
  if (!leaf || !*leaf) return leaf;  // a parent already, or (a top-level code) nothing yet
  return CarriesPostings(p);
}

int LastPeriodForMove() {
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  if (set.IsStartStatusTrue()) return set.GetCurrentRange(false);
  const QDate start = QDate::fromString(set.GetStartDate(), QStringLiteral("yyyy-MM-dd"));
  return start.isValid() ? start.month() : 1;
}

std::vector<DbStatement> MoveStatements(const QString& code, const QString& parent, int lastPeriod) {
  std::vector<DbStatement> statements;
  statements.emplace_back(QStringLiteral("UPDATE TBL_BillDetail SET DTL_AccountCode = ? WHERE DTL_AccountCode = ?"),
                          DbParams{code, parent});
  if (Database::HasTable(QStringLiteral("TBL_Business"), QStringLiteral("DTL_AccountCode")))
    statements.emplace_back(QStringLiteral("UPDATE TBL_Business SET DTL_AccountCode = ? WHERE DTL_AccountCode = ?"),
                            DbParams{code, parent});
  if (Database::HasTable(QStringLiteral("TBL_FZHSRest"), QStringLiteral("CSR_AccCode")))
    statements.emplace_back(QStringLiteral("UPDATE TBL_FZHSRest SET CSR_AccCode = ? WHERE CSR_AccCode = ?"),
                            DbParams{code, parent});

  // Rows a deleted account of the same code left behind would double the child's balances.
  statements.emplace_back(QStringLiteral("DELETE FROM TBL_Rest WHERE RST_AccId = ? AND RST_Range BETWEEN 0 AND ?"),
                          DbParams{code, lastPeriod});
  QStringList values;
  for (const QString& column : RestColumns()) values << QStringLiteral("ifnull(r.") + column + QStringLiteral(", 0)");
  // The first row of each period from the opening period 0 to the last one; the parent keeps its own.
  statements.emplace_back(
      QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, ") + RestColumns().join(QStringLiteral(", ")) +
          QStringLiteral(") SELECT ?, r.RST_Range, ") + values.join(QStringLiteral(", ")) +
          QStringLiteral(" FROM TBL_Rest r WHERE r.RST_AccId = ? AND r.RST_Range BETWEEN 0 AND ? "
                         "AND r.rowid = (SELECT min(x.rowid) FROM TBL_Rest x "
                         "WHERE x.RST_AccId = r.RST_AccId AND x.RST_Range = r.RST_Range) ORDER BY r.RST_Range"),
      DbParams{code, parent, lastPeriod});

  if (Database::HasTable(QStringLiteral("TBL_GLInfo"))) {
    const auto repoint = [&](const QString& column) {
      if (!Database::HasTable(QStringLiteral("TBL_GLInfo"), column)) return;
      statements.emplace_back(QStringLiteral("UPDATE TBL_GLInfo SET ") + column + QStringLiteral(" = ? WHERE ") +
                                  column + QStringLiteral(" = ?"),
                              DbParams{code, parent});
    };
    if (BeginsWithAny(code, {"1501"})) repoint(QStringLiteral("GLI_GDZCAccCode"));
    if (BeginsWithAny(code, {"1502"})) repoint(QStringLiteral("GLI_LJZJAccCode"));
    if (BeginsWithAny(code, {"4105", "5501", "5502"})) repoint(QStringLiteral("GLI_ZJFYAccCode"));
  }
  return statements;
}

AddResult InsertAccountWithMoves(const ClsAccount& account) {
  const QString code = account.AccountCode();
  QString parent;
  std::vector<DbStatement> statements;
  const std::optional<bool> usedLeaf = ParentIsUsedLeaf(code, &parent);
  const auto fail = [] {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmAccountantEdit"), Database::LastError()));
    ModCommon::ShowInternalError(QStringLiteral("执行数据库操作时"));
    return AddResult::Failed;
  };
  if (!usedLeaf) return fail();
  if (*usedLeaf) {
    const QString question = QStringLiteral("如果您在") + parent +
                             QStringLiteral("科目下设明细科目，它将升级为非明细科目，这样") + parent +
                             QStringLiteral("科目本年内发生的所有业务都将转") + QLatin1Char('\n') +
                             QStringLiteral("移到新增加的明细科目") + code +
                             QStringLiteral("中。是否确认这种引起科目级别发生变化的修改？");
    if (ModCommon::MsgBox(question, Msg::YesNo | Msg::Question, QStringLiteral("提示信息")) != Msg::Yes)
      return AddResult::Declined;
    const int lastPeriod = LastPeriodForMove();
    if (lastPeriod < 1) return fail();  // the set's periods could not be read
    statements = MoveStatements(code, parent, lastPeriod);
  }
  statements.push_back(InsertAccountStatement(account));
  if (Database::ExecuteBatch(statements)) return AddResult::Saved;
  return fail();
}

}  // namespace ModAccount
