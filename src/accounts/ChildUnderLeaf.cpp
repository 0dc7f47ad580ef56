#include "accounts/ChildUnderLeaf.h"

#include <QChar>
#include <QDate>
#include <QStringList>

#include "accounts/AccountCode.h"
#include "accounts/AccountGuards.h"
#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accountsets/AccountWrap.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/SharedTransaction.h"
#include "platform/StepPoints.h"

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

// The child takes over postings made under the parent's items, currency and quantities, so it is
// kept as the parent is, whatever the editor started it with.
DbStatement TakeSettingsStatement(const QString& code, const QString& parent) {
  return DbStatement(
      QStringLiteral("UPDATE TBL_Account SET (ACC_WBHS, ACC_BZ, ACC_Quantity, ACC_Unit, ACC_FZHS, DTL_No) = "
                     "(SELECT p.ACC_WBHS, p.ACC_BZ, p.ACC_Quantity, p.ACC_Unit, p.ACC_FZHS, p.DTL_No "
                     "FROM TBL_Account p WHERE p.ACC_Code = ?) WHERE ACC_Code = ?"),
      {parent, code});
}

// Whether the child as entered is kept otherwise than the parent.
bool KeptOtherwise(const ClsAccount& child, const ClsAccount& parent) {
  const bool quantity = parent.IsQuantityCheck();
  return !KeepsPostingSettings(parent, child) || !KeepsPostingSettings(child, parent) ||
         child.IsQuantityCheck() != quantity || (quantity && child.Unit() != parent.Unit());
}

// A fixed-asset card names the leaf its depreciation run posts to, before any posting is there:
// left on the parent, the next run would post to an account that is no longer a leaf.
std::optional<bool> NamedByAssetCard(const QString& code) {
  if (!Database::HasTable(QStringLiteral("TBL_GLInfo"), QStringLiteral("GLI_ZJFYAccCode"))) return false;
  const std::optional<DbValue> n = Database::GetValue(
      QStringLiteral("SELECT count(*) FROM TBL_GLInfo WHERE ? IN (GLI_GDZCAccCode, GLI_LJZJAccCode, GLI_ZJFYAccCode)"),
      {code});
  if (!n) return std::nullopt;
  return n->ToInt64() > 0;
}

}  // namespace

std::optional<bool> ParentIsUsedLeaf(const QString& code, QString* parent) {
  const QString p = GetParentCode(code);
  if (parent) *parent = p;
  const std::optional<bool> leaf = IsLeafAccountChecked(p);
  if (!leaf || !*leaf) return leaf;  // a parent already, or (a top-level code) nothing yet
  const std::optional<bool> carries = CarriesPostings(p);
  if (!carries || *carries) return carries;
  return NamedByAssetCard(p);
}

std::optional<int> LastPeriodForMove() {
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  const std::optional<bool> started = set.ReadStartStatus();
  if (!started) return std::nullopt;
  if (*started) return set.ReadCurrentRange(false);
  const std::optional<QString> startText = set.ReadStartDate();
  if (!startText) return std::nullopt;
  const QDate start = QDate::fromString(*startText, QStringLiteral("yyyy-MM-dd"));
  return start.isValid() ? start.month() : 1;
}

std::vector<DbStatement> MoveStatements(const QString& code, const QString& parent, int lastPeriod) {
  std::vector<DbStatement> statements;
  // Every row that names the parent as the account it posts to, or holds a balance of, names the
  // child instead: the child keeps the parent's books whole, and the parent, no longer a leaf, takes
  // no posting. `clearFirst`: the table keys its rows by account, and rows a deleted account of the
  // same code left behind would clash with the parent's rows.
  const auto repoint = [&](const char* table, const char* column, bool clearFirst) {
    const QString t = QString::fromLatin1(table);
    const QString c = QString::fromLatin1(column);
    if (!Database::HasTable(t, c)) return;
    if (clearFirst)
      statements.emplace_back(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE ") + c + QStringLiteral(" = ?"),
                              DbParams{code});
    statements.emplace_back(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + c + QStringLiteral(" = ? WHERE ") +
                                c + QStringLiteral(" = ?"),
                            DbParams{code, parent});
  };
  repoint("TBL_BillDetail", "DTL_AccountCode", false);
  repoint("TBL_Business", "DTL_AccountCode", false);
  repoint("TBL_FZHSRest", "CSR_AccCode", true);
  // The items' foreign openings: without them the exchange adjustment finds the child's items with
  // no foreign balance and leaves their difference on a line without an item.
  repoint("TBL_FZHSCurrency", "CSC_AccCode", true);
  repoint("TBL_BankBill", "AccountCode", false);
  // A business journal record's lines are its voucher's, which now name the child. The account a
  // line was chosen under (SVD_SelectAccCode) and a business definition's (TBL_ServiceAccount) are
  // where the choice is made among leaves, which the parent still is the root of.
  repoint("TBL_ServiceDetail", "SVD_AccCode", false);
  // Templates and transfer schemes post to the account they name, which a parent cannot take.
  repoint("tbl_SummaryAccountant", "SMR_DebitAccountCode", false);
  repoint("tbl_SummaryAccountant", "SMR_CreditAccountCode", false);
  repoint("tbl_SummaryAccount", "SMR_AccountCode", false);
  repoint("TBL_AutoBillDetail", "ABD_AccountCode", false);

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

  // The depreciation run posts to the cards' accounts. A card may charge its depreciation to any
  // leaf of the chart (the card checks ask no more of the expense account), so each of its accounts
  // follows wherever it lies.
  repoint("TBL_GLInfo", "GLI_GDZCAccCode", false);
  repoint("TBL_GLInfo", "GLI_LJZJAccCode", false);
  repoint("TBL_GLInfo", "GLI_ZJFYAccCode", false);
  return statements;
}

namespace {

// The child's insert with its parent's moves when the parent is a leaf that carries postings,
// judged again and written in one transaction begun as the writer: another copy of the program
// may post on the parent, or close a month, after the question. Nothing is shown; the transaction
// has ended on return.
struct Insertion {
  enum class Step { Saved, Changed, Failed, Told };  // Told: a failed read about the set, shown
  Step step = Step::Failed;
  bool takesSettings = false;  // the child took the parent's settings
};

Insertion InsertInTransaction(const ClsAccount& account, bool movesAsked) {
  const QString code = account.AccountCode();
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return {};
  QString parent;
  const std::optional<bool> usedLeaf = ParentIsUsedLeaf(code, &parent);
  if (!usedLeaf) return {};
  // The parent took postings since it was judged without them: the user is asked first.
  if (*usedLeaf != movesAsked) return {Insertion::Step::Changed, false};
  std::vector<DbStatement> statements;
  bool takesSettings = false;
  if (*usedLeaf) {
    const std::optional<int> lastPeriod = LastPeriodForMove();
    if (!lastPeriod) return {Insertion::Step::Told, false};
    const std::optional<ClsAccount> from = GetAccount(parent);
    if (!from) return {};
    takesSettings = KeptOtherwise(account, *from);
    statements = MoveStatements(code, parent, *lastPeriod);
  }
  statements.push_back(InsertAccountStatement(account));
  if (*usedLeaf) statements.push_back(TakeSettingsStatement(code, parent));
  Platform::StepDone("child account checked");
  if (!Database::ExecuteBatch(statements) || !transaction.Commit()) return {};
  return {Insertion::Step::Saved, takesSettings};
}

}  // namespace

AddResult InsertAccountWithMoves(const ClsAccount& account) {
  const QString code = account.AccountCode();
  const auto fail = [] {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmAccountantEdit"), Database::LastError()));
    ModCommon::ShowMsg(ModCommon::GenericFailureText(QStringLiteral("执行数据库操作时程序发生内部错误！"),
                                              QStringLiteral("frmAccountantEdit")),
                       Msg::OKOnly);
    return AddResult::Failed;
  };
  // Judged, and asked about, as the parent stands; judged again where it is written. Should the
  // parent have taken its first postings in between, the question comes then: a second time at
  // most, since a parent that carries postings keeps them.
  for (int attempt = 0; attempt < 2; ++attempt) {
    QString parent;
    const std::optional<bool> usedLeaf = ParentIsUsedLeaf(code, &parent);
    if (!usedLeaf) return fail();
    if (*usedLeaf) {
      const QString question = QStringLiteral("如果您在") + parent +
                               QStringLiteral("科目下设明细科目，它将升级为非明细科目，这样") + parent +
                               QStringLiteral("科目本年内发生的所有业务都将转") + QLatin1Char('\n') +
                               QStringLiteral("移到新增加的明细科目") + code +
                               QStringLiteral("中。是否确认这种引起科目级别发生变化的修改？");
      if (ModCommon::MsgBox(question, Msg::YesNo | Msg::Question, QStringLiteral("提示信息")) != Msg::Yes)
        return AddResult::Declined;
    }
    const Insertion inserted = InsertInTransaction(account, *usedLeaf);
    if (inserted.step == Insertion::Step::Changed) continue;
    if (inserted.step == Insertion::Step::Failed) return fail();
    if (inserted.step == Insertion::Step::Told) return AddResult::Failed;
    if (inserted.takesSettings)
      ModCommon::MsgBox(QStringLiteral("明细科目") + code +
                            QStringLiteral("的辅助核算、往来业务核算、币种、外币核算和数量核算已设为与") + parent +
                            QStringLiteral("科目相同。"),
                        Msg::Information, QStringLiteral("提示信息"));
    return AddResult::Saved;
  }
  return fail();
}

}  // namespace ModAccount
