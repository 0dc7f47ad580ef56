// Transfer voucher generation: the arithmetic of the lines (cents, the remainder on the last
// transfer-in line, currencies, quantities, the reasons a line has no amount), and runs on a small
// year: one voucher per scheme and month with gapless numbers after any number of runs and a type
// change, each scheme replaced alone or not at all (a failing, refused or killed scheme keeps its
// voucher), figures read after the scheme's own voucher is gone, auto-post, the period test.

#include <gtest/gtest.h>

#include <map>

#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/OtherProgram.h"
#include "data/User.h"
#include "periodend/MonthClose.h"
#include "support/BooksFixture.h"
#include "support/KillAtStep.h"
#include "support/PauseAtStep.h"
#include "support/UnreadRows.h"
#include "transfers/AutoBillStore.h"
#include "transfers/ClsAutoBillMaster.h"
#include "transfers/TransferAmounts.h"
#include "transfers/TransferGeneration.h"
#include "vouchers/BillActions.h"

namespace {

using Detail = ClsAutoBillDetail;
using Outcome = ModAutoBill::SchemeResult::Outcome;

Detail Line(const QString& code, qint16 side, qint16 kind, double present, const QString& formula = QString(),
            const QString& explanation = QString()) {
  Detail line;
  line.Explanation = explanation.isEmpty() ? QStringLiteral("结转") + code : explanation;
  line.AccountCode = code;
  line.Direct = side;
  line.Kind = kind;
  line.Present = present;
  line.BaseStatment = formula;
  return line;
}

ClsAutoBillMaster Scheme(const QString& name, std::vector<Detail> lines, qint16 type = 4) {
  ClsAutoBillMaster scheme;
  scheme.Name = name;
  scheme.Ranges = QStringLiteral("1,12");
  scheme.BillType = type;
  scheme.Details = std::move(lines);
  return scheme;
}

// ---- The arithmetic, on figures of its own ------------------------------------------------------

// A chart and its figures: leaves in the base currency; F kept in USD, E in EUR (no rate); Q kept
// in quantities; P a parent; X not in the chart; R a figure that cannot be read. Balances and
// movements alike by code; formula tokens read the balances.
struct Books {
  std::map<QString, double> balance{{QStringLiteral("A"), 100},  {QStringLiteral("B"), 0},
                                    {QStringLiteral("F"), 1000}, {QStringLiteral("N"), -50},
                                    {QStringLiteral("H"), 10.01}, {QStringLiteral("Q"), 10}};
  std::map<QString, double> rates{{QStringLiteral("USD"), 6.8}};

  ModAutoBill::TransferSources Sources() const {
    ModAutoBill::TransferSources sources;
    sources.account = [](const QString& code) -> std::optional<ModAutoBill::AccountFacts> {
      ModAutoBill::AccountFacts facts;
      facts.exists = code != QStringLiteral("X");
      facts.leaf = code != QStringLiteral("P");
      if (code == QStringLiteral("F")) facts.foreignCurrency = QStringLiteral("USD");
      if (code == QStringLiteral("E")) facts.foreignCurrency = QStringLiteral("EUR");
      facts.quantities = code == QStringLiteral("Q");
      return facts;
    };
    sources.rate = [this](const QString& currency) -> std::optional<double> {
      const auto found = rates.find(currency);
      return found == rates.end() ? std::optional<double>() : found->second;
    };
    const auto figure = [this](const QString& code) {
      if (code == QStringLiteral("R")) return ModFormula::Figure{0, QStringLiteral("读不出")};
      const auto found = balance.find(code);
      return ModFormula::Figure{found == balance.end() ? 0 : found->second, {}};
    };
    sources.closingBalance = figure;
    sources.periodNet = figure;
    sources.figures = [figure](const ModFormula::Token& token) { return figure(token.From); };
    return sources;
  }
};

// Each line's figures on its side ("C3400.00 cur500.00 rate6.8 qty2.5"), then the transfer total;
// or the reasons.
QString Compute(ClsAutoBillMaster scheme) {
  const QStringList errors = ModAutoBill::ComputeTransferAmounts(scheme, Books().Sources());
  if (!errors.isEmpty()) return errors.join(QLatin1Char(';'));
  QStringList parts;
  const auto money = [](double v) { return QString::number(v, 'f', 2); };
  for (const Detail& l : scheme.Details) {
    const bool debit = l.Direct == Detail::Debit;
    // The other side stays 0, so a sum of both shows the line's own side.
    QString text = (debit ? QStringLiteral("D") : QStringLiteral("C")) + money(l.DebitAmount + l.CreditAmount);
    const double currency = l.CurrDebitAmount + l.CurrCreditAmount;
    const double quantity = l.QuanDebitAmount + l.QuanCreditAmount;
    if (currency != 0) text += QStringLiteral(" cur") + money(currency);
    if (l.RateAmount != 0) text += QStringLiteral(" rate") + QString::number(l.RateAmount);
    if (quantity != 0) text += QStringLiteral(" qty") + QString::number(quantity);
    parts << text;
  }
  return parts.join(QStringLiteral(" | ")) + QStringLiteral(" = ") + money(scheme.OverCount);
}

TEST(TransferAmounts, LinesAreToTheCentAndTheTransferInLinesAddUpToTheTotal) {
  constexpr auto D = Detail::Debit;
  constexpr auto C = Detail::Credit;
  constexpr auto In = Detail::TransferIn;
  constexpr auto Bal = Detail::OutOfBalance;
  constexpr auto Net = Detail::OutOfMovement;
  constexpr auto Fx = Detail::OutByFormula;
  const double third = 100.0 / 3;
  Detail quantityLine = Line(QStringLiteral("Q"), C, Fx, 0, QStringLiteral("<Q.QM>*2"));
  quantityLine.QuantityStatment = QStringLiteral("2.5");
  Detail noQuantity = Line(QStringLiteral("Q"), C, Fx, 0, QStringLiteral("<Q.QM>"));
  noQuantity.QuantityStatment = QStringLiteral(" ");
  const QString divisionByZero =
      ModFormula::Evaluate(QStringLiteral("1/0"), Books().Sources().figures).Error.Description;
  ASSERT_FALSE(divisionByZero.isEmpty());

  const struct {
    const char* what;
    std::vector<Detail> lines;
    QString expected;
  } cases[] = {
      {"100.00 in three thirds",
       {Line("A", C, Bal, 100), Line("B", D, In, third), Line("C", D, In, third), Line("D", D, In, third)},
       "C100.00 | D33.33 | D33.33 | D33.34 = 100.00"},
      {"a foreign balance at its rate",
       {Line("F", C, Bal, 50), Line("A", D, In, 60), Line("B", D, In, 40)},
       "C3400.00 cur500.00 rate6.8 | D2040.00 | D1360.00 = 3400.00"},
      {"a negative balance", {Line("N", C, Net, 100), Line("A", D, In, 100)}, "C-50.00 | D-50.00 = -50.00"},
      {"halves of a cent away from zero, the remainder last",
       {Line("H", C, Bal, 50), Line("A", D, In, 50), Line("B", D, In, 50)}, "C5.01 | D2.51 | D2.50 = 5.01"},
      {"a formula with a fractional quantity",
       {quantityLine, Line("A", D, In, 100)}, "C20.00 qty2.5 | D20.00 = 20.00"},
      {"a formula in a foreign currency", {Line("F", C, Fx, 0, "<F.QM>/4"), Line("A", D, In, 100)},
       "C1700.00 cur250.00 rate6.8 | D1700.00 = 1700.00"},
      {"a blank quantity formula is none", {noQuantity, Line("A", D, In, 100)}, "C10.00 | D10.00 = 10.00"},
      {"out-lines add up on their side",
       {Line("A", C, Bal, 10), Line("Q", C, Fx, 0, "<Q.QM>+0.004"), Line("B", D, In, 100)},
       "C10.00 | C10.00 | D20.00 = 20.00"},
      {"nothing to transfer", {Line("B", C, Bal, 100), Line("A", D, In, 100)}, "C0.00 | D0.00 = 0.00"},
      {"the formula of the third line fails",
       {Line("A", C, Bal, 100), Line("B", D, In, 100), Line("A", C, Fx, 0, "1/0")},
       QStringLiteral("第3条分录发生错误:") + divisionByZero},
      {"a key that is none of the thirty",
       {Line("A", C, Fx, 0, "<A.SQ>-<A.SQX>"), Line("B", D, In, 100)},
       "第1条分录发生错误:科目取数“<A.SQX>”的取数项目“SQX”不存在"},
      {"out-lines on both sides", {Line("A", C, Bal, 100), Line("B", D, Bal, 100), Line("C", D, In, 100)},
       "第2条分录发生错误:转出分录的借贷方向不一致"},
      {"a transfer-in line on the out side", {Line("A", C, Bal, 100), Line("B", C, In, 100)},
       "第2条分录发生错误:转入分录与转出分录的借贷方向相同"},
      {"shares that do not make 100", {Line("A", C, Bal, 100), Line("B", D, In, 60), Line("C", D, In, 30)},
       "第3条分录发生错误:转入比例合计不等于100"},
      {"a currency without a rate", {Line("E", C, Bal, 100), Line("A", D, In, 100)}, "第1条分录发生错误:币种EUR没有汇率"},
      {"an account no longer a leaf, one not in the chart, a mode that is none, a figure that cannot be read",
       {Line("P", C, Bal, 100), Line("X", D, In, 100), Line("A", C, 7, 100), Line("R", C, Net, 100)},
       "第1条分录发生错误:科目P不是末级科目;第2条分录发生错误:科目X不存在;第3条分录发生错误:转账方式不正确;"
       "第4条分录发生错误:读不出"},
      {"reasons in line order, a transfer-in line's first",
       {Line("B", C, In, 90), Line("A", D, Bal, 100), Line("X", D, Bal, 100)},
       "第1条分录发生错误:转入比例合计不等于100;第3条分录发生错误:科目X不存在"},
      {"out-lines with an amount and no transfer-in line", {Line("A", C, Bal, 100), Line("B", C, Bal, 100)},
       "没有转入分录"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Compute(Scheme(QStringLiteral("s"), c.lines)), c.expected) << c.what;
  }
}

// ---- Runs on a small year ------------------------------------------------------------------------

// January 2009 of the books fixture, with a month's expense of 100.00 on 5501: type-4 vouchers
// 1, 2 and 3 by hand. Revenue 5101 closes January at 200.00 on its credit side.
class TransferRun : public BooksFixture {
 protected:
  void SetUp() override {
    BooksFixture::SetUp();
    Voucher(10, QStringLiteral("2009-01-25"), 0, {QStringLiteral("5501:100:0"), QStringLiteral("1001:0:100")});
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_No = 3, VCH_BillType = 4 WHERE VCH_MasterId = 10"));
  }

  // A voucher by hand of the type and number, dated in January.
  static void HandVoucher(int id, int day, int type, int no) {
    Voucher(id, QStringLiteral("2009-01-%1").arg(day, 2, 10, QLatin1Char('0')), 0,
            {QStringLiteral("1001:5:0"), QStringLiteral("3101:0:5")});
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_No = ?, VCH_BillType = ? WHERE VCH_MasterId = ?"), {no, type, id});
  }

  static void Exec(const QString& sql, const DbParams& params = {}) {
    ASSERT_GE(Database::ExecuteSql(sql, params), 0) << Database::LastError().toStdString() << " " << sql.toStdString();
  }
  static QString Value(const QString& sql, const DbParams& params = {}) {
    const auto value = Database::GetValue(sql, params);
    return value ? value->ToString() : QStringLiteral("<failed>");
  }

  // 收入: revenue's balance into capital. 费用: the expense's movement into three thirds.
  // 其他: a tenth of the cash into the bank.
  static ClsAutoBillMaster Revenue() {
    return Scheme(QStringLiteral("收入"), {Line(QStringLiteral("5101"), Detail::Debit, Detail::OutOfBalance, 100),
                                           Line(QStringLiteral("3101"), Detail::Credit, Detail::TransferIn, 100)});
  }
  static ClsAutoBillMaster Expense() {
    const double third = 100.0 / 3;
    return Scheme(QStringLiteral("费用"), {Line(QStringLiteral("5501"), Detail::Credit, Detail::OutOfMovement, 100),
                                           Line(QStringLiteral("212101"), Detail::Debit, Detail::TransferIn, third),
                                           Line(QStringLiteral("212102"), Detail::Debit, Detail::TransferIn, third),
                                           Line(QStringLiteral("1131"), Detail::Debit, Detail::TransferIn, third)});
  }
  static ClsAutoBillMaster Other() {
    return Scheme(QStringLiteral("其他"), {Line(QStringLiteral("1001"), Detail::Credit, Detail::OutOfBalance, 10),
                                           Line(QStringLiteral("100201"), Detail::Debit, Detail::TransferIn, 100)});
  }

  // Stores the schemes; their keys in order.
  std::vector<qint32> Store(std::vector<ClsAutoBillMaster> schemes) {
    std::vector<qint32> ids;
    for (ClsAutoBillMaster& scheme : schemes) {
      EXPECT_TRUE(ModAutoBill::InsertAutoBill(scheme));
      ids.push_back(scheme.ID);
    }
    return ids;
  }

  // Loads the schemes afresh, as the list window does, and runs them.
  static ModAutoBill::GenerationResult Run(const std::vector<qint32>& ids, bool autoPost = false) {
    std::vector<ClsAutoBillMaster> schemes;
    for (const qint32 id : ids) {
      auto scheme = ModAutoBill::GetAutoBillMaster(id);
      EXPECT_TRUE(scheme.has_value()) << id;
      if (scheme) schemes.push_back(std::move(*scheme));
    }
    return ModAutoBill::GenerateAutoBills(schemes, autoPost);
  }
  static QStringList Texts(const ModAutoBill::GenerationResult& result) {
    return result.Text().split(QStringLiteral("\r\n"));
  }

  // The January numbers of a type in order, each with the scheme that made the voucher ("-": by hand).
  static QString Numbers(int type) {
    return Value(QStringLiteral(
                     "SELECT group_concat(n, ' ') FROM (SELECT m.VCH_No || ':' || ifnull(s.ABM_BillName, '-') AS n "
                     "FROM TBL_BillMaster m LEFT JOIN TBL_AutoBillMaster s ON s.ABM_ID = m.VCH_AutoBillID "
                     "WHERE m.VCH_BillType = ? AND m.VCH_EnterDate >= '2009-01-01' AND m.VCH_EnterDate < '2009-02-01' "
                     "ORDER BY m.VCH_No, m.VCH_MasterId)"),
                 {type});
  }
  // The scheme's January vouchers: "id|type|status|enter|date|checked|checked date|post|post date|red"
  // and each line "code D/C amount", one text per voucher.
  static QStringList Vouchers(qint32 schemeId) {
    const auto rows = Database::GetRecordset(
        QStringLiteral("SELECT VCH_MasterId, VCH_MasterId || '|' || VCH_BillType || '|' || VCH_Status || '|' || "
                       "ifnull(VCH_Enter, '-') || '|' || VCH_EnterDate || '|' || ifnull(VCH_Checked, '-') || '|' || "
                       "ifnull(VCH_CheckedDate, '-') || '|' || ifnull(VCH_Post, '-') || '|' || "
                       "ifnull(VCH_PostDate, '-') || '|' || VCH_RedBlue FROM TBL_BillMaster WHERE VCH_AutoBillID = ? "
                       "AND VCH_EnterDate >= '2009-01-01' AND VCH_EnterDate < '2009-02-01' ORDER BY VCH_MasterId"),
        {schemeId});
    QStringList texts;
    for (int row = 0; rows && row < rows->RecordCount(); ++row) {
      const QString lines = Value(
          QStringLiteral("SELECT group_concat(l, ' ') FROM (SELECT DTL_AccountCode || ' ' || "
                         "printf('%.2f/%.2f', DTL_DebitAmount, DTL_CreditAmount) AS l FROM TBL_BillDetail "
                         "WHERE DTL_MasterId = ? ORDER BY DTL_DetailId)"),
          {rows->Value(row, 0)});
      texts << rows->Value(row, 1).ToString() + QStringLiteral(" : ") + lines;
    }
    return texts;
  }
  static QStringList LinesOf(qint32 schemeId) {
    QStringList lines;
    for (const QString& voucher : Vouchers(schemeId)) lines << voucher.section(QStringLiteral(" : "), 1);
    return lines;
  }
};

const QString kRevenueLines = QStringLiteral("5101 200.00/0.00 3101 0.00/200.00");
const QString kExpenseLines =
    QStringLiteral("5501 0.00/100.00 212101 33.33/0.00 212102 33.33/0.00 1131 33.34/0.00");

// A run that comes while another copy of the program closes January: it waits for the close, then
// finds January closed, writes nothing into it and says why.
// The books' answer about a line's account: a record that cannot be read is no account missing,
// which the run would name as "科目1001不存在"; it is said as a failed read ("读取科目1001失败").
TEST_F(TransferRun, AnAccountThatCannotBeReadIsAFailedReadNeverAMissingAccount) {
  const ModAutoBill::TransferSources sources = ModAutoBill::BookSources(1);
  ASSERT_TRUE(sources.account(QStringLiteral("1001")).has_value());
  const UnreadRows unread(QStringLiteral("TBL_Account"), QStringLiteral("ACC_Name"),
                          QStringLiteral("ACC_Code = '1001'"));
  EXPECT_FALSE(sources.account(QStringLiteral("1001")).has_value());
}

TEST_F(TransferRun, ARunThatComesWhileTheMonthClosesWritesNothingIntoIt) {
  const std::vector<qint32> ids = Store({Revenue()});
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2"));
  Database::CloseConnection();
  PausedChild closer("month close checked", 1500,
                     [] { return MonthClose::Close(1).Status == MonthClose::Outcome::Done ? 0 : 1; });
  ASSERT_TRUE(closer.Reached());
  const ModAutoBill::GenerationResult result = Run(ids);
  EXPECT_EQ(closer.Finish(), 0);

  EXPECT_EQ(Texts(result),
            QStringList{QStringLiteral("由于账套【账簿】的2009年1期已被其它程序结账，所以无法生成自动结转[收入]凭证。")});
  EXPECT_EQ(LinesOf(ids[0]), QStringList{});
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_Range WHERE Range = 1 AND Flag")), QStringLiteral("1"));
}

// A run of February that comes while another copy reopens January: it waits for the reopen, then
// finds January current again and writes nothing into February.
TEST_F(TransferRun, ARunThatComesWhileTheMonthBeforeIsReopenedWritesNothing) {
  ClsAutoBillMaster revenue = Revenue();
  revenue.Ranges = QStringLiteral("1,2,12");
  const std::vector<qint32> ids = Store({revenue});
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2"));
  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  Database::CloseConnection();
  PausedChild reopener("month reopen checked", 1500,
                       [] { return MonthClose::Reopen(1).Status == MonthClose::Outcome::Done ? 0 : 1; });
  ASSERT_TRUE(reopener.Reached());
  const ModAutoBill::GenerationResult result = Run(ids);
  EXPECT_EQ(reopener.Finish(), 0);

  EXPECT_EQ(Texts(result),
            QStringList{QStringLiteral("由于账套【账簿】的2009年1期已被其它程序反结账，所以无法生成自动结转[收入]凭证。")});
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_AutoBillID = ?"), {ids[0]}),
            QStringLiteral("0"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_Range WHERE Flag")), QStringLiteral("0"));
}

// Another program holds the set's file longer than the engine waits: the run says so as every
// other writer does, the set in use under its own line, and writes nothing.
TEST_F(TransferRun, ARunThatMeetsTheSetHeldSaysItIsInUse) {
  const std::vector<qint32> ids = Store({Revenue()});
  const QString yearFile = Database::ConnectString();
  Database::CloseConnection();
  DbConnection::SetLockWait(100);
  const std::vector<QString> told = [&] {
    DbConnection other;
    OtherProgram::StandIn(other);
    EXPECT_TRUE(other.Open(yearFile) && other.Begin() &&
                other.Execute(QStringLiteral("UPDATE TBL_Range SET Flag = Flag")) >= 0);
    const QStringList texts = Texts(Run(ids));
    return std::vector<QString>(texts.begin(), texts.end());
  }();
  DbConnection::SetLockWait(5000);
  EXPECT_EQ(told, (std::vector<QString>{QStringLiteral("2009年1期自动结转[收入]生成失败。"),
                                         QStringLiteral("账套【账簿】被其它程序使用，请关闭后重试。")}));
  EXPECT_EQ(LinesOf(ids[0]), QStringList{});
}

TEST_F(TransferRun, TwoRunsLeaveOneVoucherPerSchemeWithTheNumbersClosedUp) {
  const std::vector<qint32> ids = Store({Revenue(), Expense()});
  EXPECT_EQ(Texts(Run(ids)), (QStringList{QStringLiteral("2009年1期自动结转[收入]生成成功。"),
                                          QStringLiteral("2009年1期自动结转[费用]生成成功。")}));
  EXPECT_EQ(Numbers(4), QStringLiteral("1:- 2:- 3:- 4:收入 5:费用"));
  EXPECT_EQ(LinesOf(ids[0]), QStringList{kRevenueLines});
  EXPECT_EQ(LinesOf(ids[1]), QStringList{kExpenseLines});

  // Two more by hand after them; the second run takes each scheme's voucher out of the middle.
  HandVoucher(101, 30, 4, 6);
  HandVoucher(102, 31, 4, 7);
  ASSERT_EQ(Numbers(4), QStringLiteral("1:- 2:- 3:- 4:收入 5:费用 6:- 7:-"));

  const ModAutoBill::GenerationResult second = Run(ids);
  ASSERT_EQ(second.Schemes.size(), 2u);
  EXPECT_EQ(second.Schemes[0].RemovedNo, 4);
  EXPECT_EQ(second.Schemes[1].RemovedNo, 4);  // moved down from 5 by the first scheme's removal
  EXPECT_EQ(Numbers(4), QStringLiteral("1:- 2:- 3:- 4:- 5:- 6:收入 7:费用"));
  // The same amounts: each scheme read the books without its own earlier voucher.
  EXPECT_EQ(LinesOf(ids[0]), QStringList{kRevenueLines});
  EXPECT_EQ(LinesOf(ids[1]), QStringList{kExpenseLines});
  EXPECT_EQ(second.Schemes[1].VoucherNo, 7);
}

TEST_F(TransferRun, ASchemeWhoseTypeChangedClosesTheGapInItsOldTypeAndTakesTheNextNumberOfItsNew) {
  const std::vector<qint32> ids = Store({Revenue()});
  ASSERT_EQ(Run(ids).Schemes.at(0).Result, Outcome::Generated);
  HandVoucher(101, 30, 4, 5);
  HandVoucher(102, 10, 3, 1);
  HandVoucher(103, 11, 3, 2);
  ASSERT_EQ(Numbers(4), QStringLiteral("1:- 2:- 3:- 4:收入 5:-"));

  ClsAutoBillMaster changed = *ModAutoBill::GetAutoBillMaster(ids[0]);
  changed.BillType = 3;
  ASSERT_TRUE(ModAutoBill::UpdateAutoBill(changed));
  const ModAutoBill::GenerationResult result = Run(ids);
  EXPECT_EQ(result.Schemes.at(0).Result, Outcome::Generated);
  EXPECT_EQ(Numbers(4), QStringLiteral("1:- 2:- 3:- 4:-"));
  EXPECT_EQ(Numbers(3), QStringLiteral("1:- 2:- 3:收入"));
  EXPECT_EQ(Vouchers(ids[0]).size(), 1);
}

TEST_F(TransferRun, AnErrorInTheLastOfThreeSchemesKeepsItsVoucherWhileTheOthersAreReplaced) {
  const std::vector<qint32> ids = Store({Revenue(), Expense(), Other()});
  ASSERT_EQ(Numbers(4), QStringLiteral("1:- 2:- 3:-"));
  Run(ids);
  ASSERT_EQ(Numbers(4), QStringLiteral("1:- 2:- 3:- 4:收入 5:费用 6:其他"));
  const QStringList before[] = {Vouchers(ids[0]), Vouchers(ids[1]), Vouchers(ids[2])};

  // Cash is no longer a leaf.
  Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ) "
                      "VALUES ('100101', '零用', 2, 1, 'RMB')"));
  const ModAutoBill::GenerationResult result = Run(ids);
  const QString error = QStringLiteral("自动结转[其他] 第1条分录发生错误:科目1001不是末级科目");
  EXPECT_EQ(Texts(result), (QStringList{QStringLiteral("2009年1期自动结转[收入]生成成功。"),
                                        QStringLiteral("2009年1期自动结转[费用]生成成功。"), error}));
  ASSERT_EQ(result.Schemes.size(), 3u);
  EXPECT_EQ(result.Schemes[2].Result, Outcome::Failed);
  EXPECT_EQ(result.Schemes[2].Errors, QStringList{QStringLiteral("第1条分录发生错误:科目1001不是末级科目")});
  for (int k = 0; k < 2; ++k) {
    EXPECT_NE(Vouchers(ids[k]), before[k]) << k;  // a new voucher
    EXPECT_EQ(Vouchers(ids[k]).size(), 1) << k;
  }
  EXPECT_EQ(Vouchers(ids[2]), before[2]);
  EXPECT_EQ(Numbers(4), QStringLiteral("1:- 2:- 3:- 4:其他 5:收入 6:费用"));
  bool logged = false;
  for (const QString& line : ReadLines(QStringLiteral("Logs/20090331.log"))) logged = logged || line.contains(error);
  EXPECT_TRUE(logged);
}

TEST_F(TransferRun, ASaveTheDatabaseRefusesKeepsThatSchemesVoucher) {
  const std::vector<qint32> ids = Store({Revenue(), Expense()});
  Run(ids);
  const QStringList expense = Vouchers(ids[1]);
  Exec(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON TBL_BillDetail WHEN new.DTL_AccountCode = '212102' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  const ModAutoBill::GenerationResult result = Run(ids);
  EXPECT_EQ(Texts(result), (QStringList{QStringLiteral("2009年1期自动结转[收入]生成成功。"),
                                        QStringLiteral("2009年1期自动结转[费用]生成失败。")}));
  EXPECT_EQ(Vouchers(ids[1]), expense);
  EXPECT_EQ(Numbers(4), QStringLiteral("1:- 2:- 3:- 4:费用 5:收入"));
}

TEST_F(TransferRun, FiguresSeeTheRunsEarlierVouchersAndNotTheSchemesOwn) {
  // 链: capital's January movement, which only the revenue scheme's voucher makes.
  ClsAutoBillMaster chained =
      Scheme(QStringLiteral("链"), {Line(QStringLiteral("3101"), Detail::Debit, Detail::OutOfMovement, 100),
                                   Line(QStringLiteral("1001"), Detail::Credit, Detail::TransferIn, 100)});
  const std::vector<qint32> ids = Store({Revenue(), chained});
  for (int run = 1; run <= 2; ++run) {
    const ModAutoBill::GenerationResult result = Run(ids);
    EXPECT_EQ(result.Schemes.at(1).Result, Outcome::Generated) << run;
    EXPECT_EQ(LinesOf(ids[0]), QStringList{kRevenueLines}) << run;
    EXPECT_EQ(LinesOf(ids[1]), QStringList{QStringLiteral("3101 200.00/0.00 1001 0.00/200.00")}) << run;
  }
  // Alone, before the revenue scheme has run this month, it has nothing to transfer.
  ASSERT_TRUE(ModAutoBill::DeleteAutoBill(ids[0]));
  Exec(QStringLiteral("DELETE FROM TBL_BillMaster WHERE VCH_AutoBillID = ?"), {ids[0]});
  EXPECT_EQ(Texts(Run({ids[1]})), QStringList{QStringLiteral("2009年1期自动结转[链]没有金额发生。")});
}

TEST_F(TransferRun, NothingToTransferRemovesTheEarlierVoucherAndClosesTheGap) {
  const std::vector<qint32> ids = Store({Revenue()});
  Run(ids);
  // Revenue carried away by hand: nothing is left for the scheme.
  Voucher(101, QStringLiteral("2009-01-31"), 0, {QStringLiteral("5101:200:0"), QStringLiteral("1001:0:200")});
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_No = 5, VCH_BillType = 4 WHERE VCH_MasterId = 101"));
  const ModAutoBill::GenerationResult result = Run(ids);
  EXPECT_EQ(result.Schemes.at(0).Result, Outcome::NoAmount);
  EXPECT_EQ(result.Text(), QStringLiteral("2009年1期自动结转[收入]没有金额发生。"));
  EXPECT_TRUE(Vouchers(ids[0]).isEmpty());
  EXPECT_EQ(Numbers(4), QStringLiteral("1:- 2:- 3:- 4:-"));
}

TEST_F(TransferRun, ASchemeOutsideThePeriodKeepsItsVoucher) {
  const std::vector<qint32> ids = Store({Revenue()});
  Run(ids);
  const QStringList before = Vouchers(ids[0]);
  ClsAutoBillMaster changed = *ModAutoBill::GetAutoBillMaster(ids[0]);
  changed.Ranges = QStringLiteral("2,3");
  ASSERT_TRUE(ModAutoBill::UpdateAutoBill(changed));
  const ModAutoBill::GenerationResult result = Run(ids);
  EXPECT_EQ(result.Schemes.at(0).Result, Outcome::OutsidePeriod);
  EXPECT_EQ(result.Text(), QStringLiteral("自动结转[收入]不包含当前期间。"));
  EXPECT_EQ(Vouchers(ids[0]), before);
  EXPECT_EQ(Numbers(4), QStringLiteral("1:- 2:- 3:- 4:收入"));
  // No schemes, no texts.
  std::vector<ClsAutoBillMaster> none;
  EXPECT_EQ(ModAutoBill::GenerateAutoBills(none, true).Text(), QString());
}

TEST_F(TransferRun, AutoPostSavesThePostedVoucherWithTheUserAsReviewerAndPoster) {
  const std::vector<qint32> ids = Store({Revenue()});
  const struct {
    bool autoPost;
    const char* header;
  } cases[] = {
      {false, "|4|0|主管|2009-01-31|-|-|-|-|0"},
      {true, "|4|2|主管|2009-01-31|主管|2009-01-31|主管|2009-01-31|0"},
  };
  for (const auto& c : cases) {
    const ModAutoBill::GenerationResult result = Run(ids, c.autoPost);
    const QStringList vouchers = Vouchers(ids[0]);
    ASSERT_EQ(vouchers.size(), 1) << c.autoPost;
    EXPECT_EQ(vouchers[0], QString::number(result.Schemes.at(0).VoucherId) + QString::fromUtf8(c.header) +
                               QStringLiteral(" : ") + kRevenueLines);
  }
}

// A scheme's voucher that has been reversed is not removed from under its reversal: the scheme is
// refused and keeps it, the others run; once the reversal is deleted the scheme runs again.
TEST_F(TransferRun, AReversedVoucherKeepsItsSchemeFromRunningUntilTheReversalIsDeleted) {
  const std::vector<qint32> ids = Store({Revenue(), Expense()});
  const ModAutoBill::GenerationResult first = Run(ids, true);
  ASSERT_EQ(Numbers(4), QStringLiteral("1:- 2:- 3:- 4:收入 5:费用"));
  ClsUser user;
  user.UserName = QStringLiteral("主管");
  user.UserAuth = ClsUser::Supervisor;
  const BillActions::ReverseResult reversal = BillActions::DoModify(first.Schemes.at(0).VoucherId, user);
  ASSERT_EQ(reversal.outcome, BillActions::Outcome::Done);
  ASSERT_EQ(Numbers(4), QStringLiteral("1:- 2:- 3:- 4:收入 5:费用 6:-"));
  const QStringList revenue = Vouchers(ids[0]);

  const ModAutoBill::GenerationResult refused = Run(ids);
  EXPECT_EQ(Texts(refused), (QStringList{QStringLiteral("自动结转[收入] 凭证[记账-004]已被冲销，请先删除冲销凭证。"),
                                         QStringLiteral("2009年1期自动结转[费用]生成成功。")}));
  EXPECT_EQ(refused.Schemes.at(0).Result, Outcome::Failed);
  EXPECT_EQ(Vouchers(ids[0]), revenue);
  EXPECT_EQ(Numbers(4), QStringLiteral("1:- 2:- 3:- 4:收入 5:- 6:费用"));

  prompter.Answer(Msg::OK);
  ASSERT_EQ(BillActions::DeleteBill(reversal.showId), BillActions::Outcome::Done);
  EXPECT_EQ(Run({ids[0]}).Schemes.at(0).Result, Outcome::Generated);
  EXPECT_EQ(Numbers(4), QStringLiteral("1:- 2:- 3:- 4:费用 5:收入"));
  EXPECT_EQ(LinesOf(ids[0]), QStringList{kRevenueLines});
}

TEST_F(TransferRun, ARunKilledAtAnyStepLeavesEachSchemeWithOneWholeVoucher) {
  const std::vector<qint32> ids = Store({Revenue(), Expense()});
  Run(ids);
  Database::CloseConnection();
  const auto open = [] { ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("账簿"), 2009)); };
  const QStringList steps = KillAtEveryStep(
      [] {},
      [&] {
        open();
        Run(ids);
      },
      [&](const QString& step) {
        open();
        const std::string at = step.toStdString();
        EXPECT_EQ(LinesOf(ids[0]), QStringList{kRevenueLines}) << at;
        EXPECT_EQ(LinesOf(ids[1]), QStringList{kExpenseLines}) << at;
        EXPECT_EQ(Numbers(4).count(QLatin1Char(':')), 5) << at;
        EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(VCH_No, ',') FROM (SELECT VCH_No FROM TBL_BillMaster "
                                       "WHERE VCH_EnterDate < '2009-02-01' ORDER BY VCH_No)")),
                  QStringLiteral("1,2,3,4,5"))
            << at;
        Database::CloseConnection();
      });
  EXPECT_EQ(steps.count(QStringLiteral("transfer voucher: earlier one removed")), 2);
  EXPECT_EQ(steps.count(QStringLiteral("transfer voucher: saved")), 2);
}

}  // namespace
