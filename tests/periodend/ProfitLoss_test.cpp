#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <algorithm>

#include "auxiliary/AuxiliaryReport.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "periodend/MonthClose.h"
#include "periodend/ProfitLoss.h"
#include "statements/BalanceSheet.h"
#include "platform/Clock.h"
#include "statements/ProfitStatement.h"
#include "support/AppTestFolder.h"
#include "support/KillAtStep.h"
#include "support/OpenSet.h"

namespace {

using ModProfitLoss::Outcome;

const QString kTag = QStringLiteral("机制 结转损益");

// A set whose current period is 3 (today is 2009-03-31), with the standard chart: 550201 and 5401
// are expense leaves, 5101 and 5102 revenue leaves, 3131 the profit account.
class ProfitLoss : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    SetState state;
    state.closedThrough = 2;
    OpenSet(QStringLiteral("星光"), 2009, state);
    LogOn(QStringLiteral("主管"));
  }

  static void Exec(const QString& sql, const DbParams& params = {}) {
    ASSERT_GE(Database::ExecuteSql(sql, params), 0) << sql.toStdString();
  }

  // A voucher of type 4 (记账) with one line per "code:debit:credit[:department[:project]]".
  void Voucher(int id, int no, const QString& date, int status, const QStringList& lines,
               const QString& checked = QString()) {
    const DbValue tag = checked.isEmpty() ? DbValue::Null() : DbValue(checked);
    Exec(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_BillType, VCH_No, VCH_EnterDate, VCH_Status, "
                        "VCH_Checked, VCH_CheckedDate) VALUES (?, 4, ?, ?, ?, ?, ?)"),
         {id, no, date, status, tag, checked.isEmpty() ? DbValue::Null() : DbValue(date)});
    for (const QString& line : lines) {
      const QStringList parts = line.split(QLatin1Char(':'));
      const auto item = [&parts](int at) {
        return parts.size() > at && !parts[at].isEmpty() ? DbValue(parts[at]) : DbValue::Null();
      };
      Exec(QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_AccountCode, DTL_DebitAmount, "
                          "DTL_CreditAmount, DTL_DepartmentID, DTL_ProjectID) VALUES (?, ?, ?, ?, ?, ?)"),
           {id, parts[0], parts[1].toDouble(), parts[2].toDouble(), item(3), item(4)});
    }
  }

  static void ClosingOfPeriod2(const QString& code, double debit, double credit) {
    Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM, RST_CreditAmountQM) "
                        "VALUES (?, 2, ?, ?)"),
         {code, debit, credit});
  }

  // The carry-forward vouchers: "no date status enter|explanation code debit/credit; ...".
  static QStringList Carried() {
    const auto heads = Database::GetRecordset(
        QStringLiteral("SELECT VCH_MasterId, VCH_No, VCH_EnterDate, VCH_CheckedDate, VCH_Status, VCH_Enter, "
                       "ifnull(VCH_Post, '') FROM TBL_BillMaster WHERE VCH_Checked = ? ORDER BY VCH_No"),
        {kTag});
    QStringList out;
    for (int row = 0; row < heads->RecordCount(); ++row) {
      const auto lines = Database::GetRecordset(
          QStringLiteral("SELECT DTL_Explanation, DTL_AccountCode, DTL_DebitAmount, DTL_CreditAmount "
                         "FROM TBL_BillDetail WHERE DTL_MasterId = ? ORDER BY DTL_DetailId"),
          {heads->Value(row, 0)});
      QStringList parts;
      for (int line = 0; line < lines->RecordCount(); ++line) {
        parts << lines->Value(line, 0).ToString() + QLatin1Char(' ') + lines->Value(line, 1).ToString() +
                     QLatin1Char(' ') + QString::number(lines->Value(line, 2).ToDouble(), 'f', 2) +
                     QLatin1Char('/') + QString::number(lines->Value(line, 3).ToDouble(), 'f', 2);
      }
      EXPECT_EQ(heads->Value(row, 2).ToString(), heads->Value(row, 3).ToString()) << "reviewed on its date";
      out << heads->Value(row, 1).ToString() + QLatin1Char(' ') + heads->Value(row, 2).ToString() +
                 QLatin1Char(' ') + heads->Value(row, 4).ToString() + QLatin1Char(' ') +
                 heads->Value(row, 5).ToString() + heads->Value(row, 6).ToString() + QLatin1Char('|') +
                 parts.join(QStringLiteral("; "));
    }
    return out;
  }

  // "no status" of every voucher of March, by number.
  static QStringList March() {
    const auto rows = Database::GetRecordset(
        QStringLiteral("SELECT VCH_MasterId, VCH_No, VCH_Status FROM TBL_BillMaster "
                       "WHERE VCH_EnterDate >= '2009-03-01' AND VCH_EnterDate < '2009-04-01' ORDER BY VCH_No"));
    QStringList out;
    for (int row = 0; row < rows->RecordCount(); ++row) {
      out << rows->Value(row, 1).ToString() + QLatin1Char(' ') + rows->Value(row, 2).ToString();
    }
    return out;
  }

  static QString Status(int id) {
    const auto value = Database::GetValue(
        QStringLiteral("SELECT VCH_Status || '/' || ifnull(VCH_Post, '') FROM TBL_BillMaster WHERE VCH_MasterId = ?"),
        {id});
    return value ? value->ToString() : QString();
  }

  // The lines of the carry-forward vouchers: "code[ department/project] debit/credit; ..." per voucher.
  static QStringList CarriedLines() {
    const auto lines = Database::GetRecordset(
        QStringLiteral("SELECT DTL_MasterId, DTL_AccountCode, ifnull(DTL_DepartmentID, '') || '/' || "
                       "ifnull(DTL_ProjectID, ''), DTL_DebitAmount, DTL_CreditAmount, ifnull(DTL_CustomerID, '') || "
                       "ifnull(DTL_ClerkID, '') FROM TBL_BillDetail JOIN TBL_BillMaster ON DTL_MasterId = VCH_MasterId "
                       "WHERE VCH_Checked = ? ORDER BY VCH_No, DTL_DetailId"),
        {kTag});
    QStringList out;
    QString voucher;
    for (int row = 0; row < lines->RecordCount(); ++row) {
      if (row > 0 && lines->Value(row, 0).ToString() != lines->Value(row - 1, 0).ToString()) {
        out << voucher;
        voucher.clear();
      }
      const QString items = lines->Value(row, 2).ToString();
      EXPECT_EQ(lines->Value(row, 5).ToString(), QString()) << "no party or clerk";
      voucher += (voucher.isEmpty() ? QString() : QStringLiteral("; ")) + lines->Value(row, 1).ToString() +
                 (items == QLatin1String("/") ? QString() : QLatin1Char(' ') + items) + QLatin1Char(' ') +
                 QString::number(lines->Value(row, 3).ToDouble(), 'f', 2) + QLatin1Char('/') +
                 QString::number(lines->Value(row, 4).ToDouble(), 'f', 2);
    }
    if (!voucher.isEmpty()) out << voucher;
    return out;
  }

  // The auxiliary balance report's rows of an account and dimension for March and April,
  // zeros shown: "period item opening movement closing", each debit/credit.
  static QStringList ItemReport(const QString& code, int dimension) {
    Auxiliary::ReportQuery query;
    query.dimension = dimension;
    query.accountCode = code;
    query.firstPeriod = 3;
    query.lastPeriod = 4;
    query.hideZero = false;
    const auto rows = Auxiliary::ReadReportRows(query);
    EXPECT_TRUE(rows);
    QStringList out;
    const auto pair = [](double debit, double credit) -> QString {
      return QString::number(debit) + QLatin1Char('/') + QString::number(credit);
    };
    for (const Auxiliary::ReportRow& row : rows.value_or(std::vector<Auxiliary::ReportRow>{})) {
      out << QString::number(row.period) + QLatin1Char(' ') + row.itemId + QLatin1Char(' ') +
                 pair(row.debitOpening, row.creditOpening) + QLatin1Char(' ') +
                 pair(row.debitMovement, row.creditMovement) + QLatin1Char(' ') +
                 pair(row.debitClosing, row.creditClosing);
    }
    return out;
  }

  // "opening movement closing" of an account's balance row, each debit/credit.
  static QString AccountRow(const QString& code, int range) {
    const auto value = Database::GetValue(
        QStringLiteral("SELECT printf('%g/%g %g/%g %g/%g', RST_DebitAmountQC, RST_CreditAmountQC, RST_DebitAmountBQ, "
                       "RST_CreditAmountBQ, RST_DebitAmountQM, RST_CreditAmountQM) "
                       "FROM TBL_Rest WHERE RST_AccId = ? AND RST_Range = ?"),
        {code, range});
    return value ? value->ToString() : QString();
  }

  // Departments 01 and 02, projects P1 and P2; 550204 kept by department, 550205 by department and
  // project, revenue 5101 by project.
  static void ItemsKept() {
    Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('01', '销售部'), ('02', '管理部')"));
    Exec(QStringLiteral("INSERT INTO TBL_Project (PRJ_Id, PRJ_Name) VALUES ('P1', '甲项目'), ('P2', '乙项目')"));
    Exec(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = CASE ACC_Code WHEN '550204' THEN '0100' "
                        "WHEN '550205' THEN '0101' ELSE '0001' END WHERE ACC_Code IN ('550204', '550205', '5101')"));
  }

  static void PostAll() { Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2")); }

  static ModProfitLoss::Options NoPosting() {
    ModProfitLoss::Options options;
    options.postAtOnce = false;
    return options;
  }

  // The month the tests carry forward: an expense and a revenue, with a revenue closing of
  // period 2, lines of every state, and lines that must not count.
  void UsualMonth() {
    ClosingOfPeriod2(QStringLiteral("5101"), 0, 100);
    ClosingOfPeriod2(QStringLiteral("5501"), 999, 0);  // a parent's row: it has sub-accounts
    Voucher(1, 1, QStringLiteral("2009-03-05"), 1, {QStringLiteral("550201:300:0"), QStringLiteral("1001:0:300")});
    Voucher(2, 2, QStringLiteral("2009-03-09"), 0, {QStringLiteral("1001:1000:0"), QStringLiteral("5101:0:1000")});
    Voucher(3, 3, QStringLiteral("2009-03-20"), 2, {QStringLiteral("1001:50:0"), QStringLiteral("550201:0:50")});
    Voucher(4, 1, QStringLiteral("2009-04-02"), 1, {QStringLiteral("550201:70:0"), QStringLiteral("1001:0:70")});
    Voucher(5, 1, QStringLiteral("2008-03-02"), 1, {QStringLiteral("5401:70:0"), QStringLiteral("1001:0:70")});
  }
};

TEST_F(ProfitLoss, ListsTheLeafProfitAndLossAccounts) {
  const auto accounts = ModProfitLoss::LeafAccounts();
  ASSERT_TRUE(accounts);
  QStringList codes;
  for (const auto& account : *accounts) codes << account.code + QLatin1Char(':') + account.jd;
  EXPECT_TRUE(codes.contains(QStringLiteral("5101:2")));
  EXPECT_TRUE(codes.contains(QStringLiteral("550201:1")));
  EXPECT_FALSE(codes.contains(QStringLiteral("5502:1"))) << "a parent";
  EXPECT_FALSE(codes.contains(QStringLiteral("3131:2"))) << "not a profit-and-loss account";
  EXPECT_EQ(codes.first(), QStringLiteral("5101:2"));
}

TEST_F(ProfitLoss, CarriesTheBalancesIntoTaggedReviewedVouchersOnThePeriodsLastDay) {
  UsualMonth();
  EXPECT_EQ(ModProfitLoss::Run(NoPosting()), Outcome::Saved);
  EXPECT_EQ(Carried(), (QStringList{
                           QStringLiteral("4 2009-03-31 1 主管|结转本期损益 550201 0.00/250.00; "
                                          "结转本期损益 3131 250.00/0.00"),
                           QStringLiteral("5 2009-03-31 1 主管|结转本期损益 5101 1100.00/0.00; "
                                          "结转本期损益 3131 0.00/1100.00"),
                       }));
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("2009年3期结转损益成功。"));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Information);
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
  EXPECT_EQ(Status(1), QStringLiteral("1/")) << "nothing posted unless asked";
}

// Accounts kept by items are carried forward item by item: the month close then leaves every
// item at nothing and the next month opens every item at nothing, month after month, while the
// accounts and the profit come out as before. An account without items keeps its one line.
TEST_F(ProfitLoss, EveryItemOfAnAccountKeptByItemsIsCarriedToNothing) {
  ItemsKept();
  Voucher(1, 1, QStringLiteral("2009-03-05"), 2,
          {QStringLiteral("550204:200:0:01"), QStringLiteral("550204:150:0:02"), QStringLiteral("1001:0:350")});
  Voucher(2, 2, QStringLiteral("2009-03-06"), 2,
          {QStringLiteral("550205:80:0:01:P1"), QStringLiteral("550205:20:0:02:P2"), QStringLiteral("550205:0:30:01:P1"),
           QStringLiteral("1001:0:70")});
  Voucher(3, 3, QStringLiteral("2009-03-07"), 2,
          {QStringLiteral("1001:1000:0"), QStringLiteral("5101:0:600::P1"), QStringLiteral("5101:0:400::P2")});
  Voucher(4, 4, QStringLiteral("2009-03-08"), 2, {QStringLiteral("550201:300:0"), QStringLiteral("1001:0:300")});
  ASSERT_EQ(ModProfitLoss::Run(NoPosting()), Outcome::Saved);
  EXPECT_EQ(CarriedLines(),
            (QStringList{QStringLiteral("550205 01/P1 0.00/50.00; 550205 02/P2 0.00/20.00; 550204 01/ 0.00/200.00; "
                                        "550204 02/ 0.00/150.00; 550201 0.00/300.00; 3131 720.00/0.00"),
                         QStringLiteral("5101 /P1 600.00/0.00; 5101 /P2 400.00/0.00; 3131 0.00/1000.00")}));
  PostAll();
  ASSERT_EQ(MonthClose::Close(3).Status, MonthClose::Outcome::Done);

  Voucher(10, 1, QStringLiteral("2009-04-10"), 2, {QStringLiteral("550204:50:0:01"), QStringLiteral("5101:0:50::P2")});
  ASSERT_EQ(ModProfitLoss::Run(NoPosting()), Outcome::Saved);
  PostAll();
  ASSERT_EQ(MonthClose::Close(4).Status, MonthClose::Outcome::Done);

  // Every item closes at nothing and opens April at nothing.
  const struct {
    const char* code;
    int dimension;
    QStringList rows;
  } reports[] = {
      {"550204", 2, {"3 01 0/0 200/200 0/0", "4 01 0/0 50/50 0/0", "3 02 0/0 150/150 0/0", "4 02 0/0 0/0 0/0"}},
      {"550205", 2, {"3 01 0/0 80/80 0/0", "4 01 0/0 0/0 0/0", "3 02 0/0 20/20 0/0", "4 02 0/0 0/0 0/0"}},
      {"550205", 4, {"3 P1 0/0 80/80 0/0", "4 P1 0/0 0/0 0/0", "3 P2 0/0 20/20 0/0", "4 P2 0/0 0/0 0/0"}},
      {"5101", 4, {"3 P1 0/0 600/600 0/0", "4 P1 0/0 0/0 0/0", "3 P2 0/0 400/400 0/0", "4 P2 0/0 50/50 0/0"}},
  };
  for (const auto& report : reports) {
    EXPECT_EQ(ItemReport(QString::fromLatin1(report.code), report.dimension), report.rows)
        << report.code << " " << report.dimension;
  }

  // The accounts move as they did with one line each, and the profit is what it was.
  EXPECT_EQ(AccountRow(QStringLiteral("550204"), 3), QStringLiteral("0/0 350/350 0/0"));
  EXPECT_EQ(AccountRow(QStringLiteral("550205"), 3), QStringLiteral("0/0 100/100 0/0"));
  EXPECT_EQ(AccountRow(QStringLiteral("5101"), 4), QStringLiteral("0/0 50/50 0/0"));
  EXPECT_EQ(AccountRow(QStringLiteral("3131"), 3), QStringLiteral("0/0 720/1000 0/280"));
  EXPECT_EQ(AccountRow(QStringLiteral("3131"), 4), QStringLiteral("0/280 50/50 0/280"));
}

// A month closed while the carry-forward wrote one line for the whole account left the items
// with balances: the next carry-forward takes them out too, and the account still moves by its
// own balance alone.
TEST_F(ProfitLoss, AnItemBalanceAnEarlierMonthLeftIsCarriedAwayToo) {
  ItemsKept();
  Exec(QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountQM) "
                      "VALUES ('550204', 2, '02', 2, 150)"));
  Voucher(1, 1, QStringLiteral("2009-03-05"), 2, {QStringLiteral("550204:200:0:01"), QStringLiteral("1001:0:200")});
  ASSERT_EQ(ModProfitLoss::Run(NoPosting()), Outcome::Saved);
  EXPECT_EQ(CarriedLines(), QStringList{QStringLiteral("550204 150.00/0.00; 550204 01/ 0.00/200.00; "
                                                       "550204 02/ 0.00/150.00; 3131 200.00/0.00")});
  PostAll();
  ASSERT_EQ(MonthClose::Close(3).Status, MonthClose::Outcome::Done);
  EXPECT_EQ(ItemReport(QStringLiteral("550204"), 2),
            (QStringList{QStringLiteral("3 01 0/0 200/200 0/0"), QStringLiteral("3 02 150/0 0/150 0/0")}));
  EXPECT_EQ(AccountRow(QStringLiteral("550204"), 3), QStringLiteral("0/0 350/350 0/0"));
  EXPECT_EQ(AccountRow(QStringLiteral("3131"), 3), QStringLiteral("0/0 200/0 200/0"));
}

// Balances that cancel out, between two items of one account or between two accounts, are still
// balances: the carry-forward carries each of them in a voucher without a line on 3131, the close
// waits for it, every item and account closes March and opens April at nothing, the profit is
// untouched and the profit statement shows the month as before. So are item balances that an
// earlier close kept while their account stood at nothing.
TEST_F(ProfitLoss, BalancesThatCancelOutAreCarriedAndTheCloseWaitsForThem) {
  ItemsKept();
  const auto noItems = QStringList{QStringLiteral("3 01 0/0 0/0 0/0"), QStringLiteral("4 01 0/0 0/0 0/0"),
                                   QStringLiteral("3 02 0/0 0/0 0/0"), QStringLiteral("4 02 0/0 0/0 0/0")};
  const struct {
    const char* what;
    const char* february;  // 550204's item closings of February, or nothing
    QStringList lines;     // March's voucher
    QStringList carried;
    QStringList items;      // 550204's item report by department, March and April
    QStringList statement;  // "code month year" before the carry-forward, after it, and closed
  } cases[] = {
      {"two departments of one account",
       nullptr,
       {QStringLiteral("550204:100:0:01"), QStringLiteral("550204:0:100:02")},
       {QStringLiteral("550204 01/ 0.00/100.00; 550204 02/ 100.00/0.00")},
       {QStringLiteral("3 01 0/0 100/100 0/0"), QStringLiteral("4 01 0/0 0/0 0/0"), QStringLiteral("3 02 0/0 100/100 0/0"),
        QStringLiteral("4 02 0/0 0/0 0/0")},
       {QStringLiteral("5401 0 0"), QStringLiteral("5502 0 0"), QStringLiteral("550204 0 0")}},
      {"an expense moved to another account",
       nullptr,
       {QStringLiteral("5401:100:0"), QStringLiteral("550201:0:100")},
       {QStringLiteral("550201 100.00/0.00; 5401 0.00/100.00")},
       noItems,
       {QStringLiteral("5401 100 100"), QStringLiteral("5502 -100 -100"), QStringLiteral("550204 0 0")}},
      {"items an earlier close kept",
       "('550204', 2, '01', 2, 100, 0), ('550204', 2, '02', 2, 0, 100)",
       {QStringLiteral("1001:100:0"), QStringLiteral("2121:0:100")},
       {QStringLiteral("550204 01/ 0.00/100.00; 550204 02/ 100.00/0.00")},
       {QStringLiteral("3 01 100/0 0/100 0/0"), QStringLiteral("4 01 0/0 0/0 0/0"), QStringLiteral("3 02 0/100 100/0 0/0"),
        QStringLiteral("4 02 0/0 0/0 0/0")},
       {QStringLiteral("5401 0 0"), QStringLiteral("5502 0 0"), QStringLiteral("550204 0 0")}},
  };
  const auto statement = [] {
    const auto figures = Statements::ProfitFigures({QStringLiteral("5401"), QStringLiteral("5502"),
                                                    QStringLiteral("550204")}, 3);
    QStringList out;
    for (const Statements::AccountProfit& f : figures.value_or(std::vector<Statements::AccountProfit>{}))
      out << f.Code + QLatin1Char(' ') + QString::number(f.Month.value_or(-999)) + QLatin1Char(' ') +
                 QString::number(f.Year);
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
    Exec(QStringLiteral("DELETE FROM TBL_Rest WHERE RST_Range >= 3"));
    Exec(QStringLiteral("DELETE FROM TBL_FZHSRest WHERE CSR_Range >= 3 OR CSR_AccCode = '550204'"));
    Exec(QStringLiteral("UPDATE TBL_Range SET Flag = 0 WHERE Range >= 3"));
    if (c.february) {
      Exec(QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, "
                          "CSR_DebitAmountQM, CSR_CreditAmountQM) VALUES ") +
           QString::fromLatin1(c.february));
    }
    Voucher(1, 1, QStringLiteral("2009-03-05"), 2, c.lines);
    EXPECT_EQ(statement(), c.statement);
    EXPECT_EQ(MonthClose::IsProfitLoss(3), false) << "each keeps its balance";
    prompter.Clear();

    ASSERT_EQ(ModProfitLoss::Run({}), Outcome::Saved);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("2009年3期结转损益成功。")});
    EXPECT_EQ(CarriedLines(), c.carried);
    EXPECT_EQ(statement(), c.statement) << "open, carried forward";
    EXPECT_EQ(MonthClose::IsProfitLoss(3), true);
    ASSERT_EQ(MonthClose::Close(3).Status, MonthClose::Outcome::Done);
    EXPECT_EQ(statement(), c.statement) << "closed";
    // April has nothing of its own: it opens, and closes, at nothing.
    EXPECT_EQ(ModProfitLoss::Run({}), Outcome::NothingToCarry);
    EXPECT_EQ(MonthClose::IsProfitLoss(4), true);
    ASSERT_EQ(MonthClose::Close(4).Status, MonthClose::Outcome::Done);

    EXPECT_EQ(ItemReport(QStringLiteral("550204"), 2), c.items);
    for (const QString& code : {QStringLiteral("550204"), QStringLiteral("550201"), QStringLiteral("5401")})
      EXPECT_EQ(AccountRow(code, 4), QStringLiteral("0/0 0/0 0/0")) << code.toStdString();
    EXPECT_EQ(AccountRow(QStringLiteral("3131"), 3), QStringLiteral("0/0 0/0 0/0")) << "no profit made or lost";
  }
}

TEST_F(ProfitLoss, ARerunReplacesTheVouchersFromTheOtherVouchersAlone) {
  UsualMonth();
  ModProfitLoss::Options options = NoPosting();
  options.explanation = QStringLiteral("  三月损益 ");
  ASSERT_EQ(ModProfitLoss::Run(options), Outcome::Saved);
  // A voucher entered after the first run, numbered after the carry-forward vouchers.
  Voucher(20, 6, QStringLiteral("2009-03-31"), 1, {QStringLiteral("5401:40:0"), QStringLiteral("1001:0:40")});
  ASSERT_EQ(ModProfitLoss::Run(options), Outcome::Saved);

  EXPECT_EQ(Carried(), (QStringList{
                           QStringLiteral("5 2009-03-31 1 主管|三月损益 550201 0.00/250.00; 三月损益 5401 0.00/40.00; "
                                          "三月损益 3131 290.00/0.00"),
                           QStringLiteral("6 2009-03-31 1 主管|三月损益 5101 1100.00/0.00; 三月损益 3131 0.00/1100.00"),
                       }));
  // The old vouchers' numbers are not left as a gap: the later voucher moved down.
  EXPECT_EQ(March(), (QStringList{QStringLiteral("1 1"), QStringLiteral("2 0"), QStringLiteral("3 2"),
                                  QStringLiteral("4 1"), QStringLiteral("5 1"), QStringLiteral("6 1")}));
}

TEST_F(ProfitLoss, PostingAtOncePostsOnlyTheVouchersJustSaved) {
  UsualMonth();
  // A carry-forward of an earlier run, posted since: it is replaced, not posted again.
  Voucher(7, 4, QStringLiteral("2009-03-31"), 2, {QStringLiteral("5102:10:0"), QStringLiteral("3131:0:10")}, kTag);
  EXPECT_EQ(ModProfitLoss::Run({}), Outcome::Saved);

  EXPECT_EQ(Status(7), QString()) << "the old voucher is gone";
  const QStringList carried = Carried();
  ASSERT_EQ(carried.size(), 2);
  for (const QString& voucher : carried) EXPECT_TRUE(voucher.startsWith(QStringLiteral("4 2009-03-31 2 主管主管|")) ||
                                                     voucher.startsWith(QStringLiteral("5 2009-03-31 2 主管主管|")))
      << voucher.toStdString();
  EXPECT_EQ(Status(1), QStringLiteral("1/")) << "a reviewed voucher of the month stays reviewed";
  EXPECT_EQ(Status(2), QStringLiteral("0/"));
  EXPECT_EQ(Status(4), QStringLiteral("1/"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("2009年3期结转损益成功。")}) << "posting says nothing more";
}

TEST_F(ProfitLoss, AFailedSaveKeepsTheOldVouchersAndPostsNothing) {
  UsualMonth();
  ASSERT_EQ(ModProfitLoss::Run(NoPosting()), Outcome::Saved);
  const QStringList before = Carried();
  Voucher(20, 6, QStringLiteral("2009-03-31"), 1, {QStringLiteral("5401:40:0"), QStringLiteral("1001:0:40")});
  Exec(QStringLiteral("CREATE TRIGGER refuse AFTER INSERT ON TBL_BillDetail WHEN NEW.DTL_AccountCode = '3131' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  prompter.Clear();

  EXPECT_EQ(ModProfitLoss::Run({}), Outcome::Failed);
  EXPECT_EQ(Carried(), before);
  EXPECT_EQ(March(), (QStringList{QStringLiteral("1 1"), QStringLiteral("2 0"), QStringLiteral("3 2"),
                                  QStringLiteral("4 1"), QStringLiteral("5 1"), QStringLiteral("6 1")}));
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("2009年3期结转损益失败，请重试。"));
  EXPECT_EQ(prompter.Messages()[0].icon, 0);
  EXPECT_EQ(prompter.Messages()[0].caption, ModCommon::AppTitle);
  EXPECT_EQ(Status(1), QStringLiteral("1/"));
  EXPECT_EQ(Status(20), QStringLiteral("1/"));
}

// Saved and not posted, the period's carry-forward vouchers would hold up the month close: a run
// stopped anywhere leaves the month as it was, and a whole run leaves them posted.
TEST_F(ProfitLoss, AStoppedRunLeavesTheVouchersPostedOrNotThereAtAll) {
  UsualMonth();
  const QStringList before = March();
  Database::CloseConnection();
  const auto open = [] { ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("星光"), 2009)); };
  const QStringList steps = KillAtEveryStep([] {},
                                            [&] {
                                              open();
                                              ModProfitLoss::Run({});
                                            },
                                            [&](const QString& step) {
                                              open();
                                              EXPECT_EQ(March(), before) << step.toStdString();
                                              EXPECT_EQ(Carried(), QStringList()) << step.toStdString();
                                              Database::CloseConnection();
                                            });
  EXPECT_TRUE(steps.contains(QStringLiteral("carry-forward vouchers written"))) << steps.join(' ').toStdString();
  open();
  EXPECT_EQ(March(), (QStringList{QStringLiteral("1 1"), QStringLiteral("2 0"), QStringLiteral("3 2"),
                                  QStringLiteral("4 2"), QStringLiteral("5 2")}));
}

// A posting that is refused leaves the vouchers saved and reviewed; one whose statement fails
// takes the save back with it, since the vouchers stand posted or not at all. Either way the
// run's own message comes before the posting's.
TEST_F(ProfitLoss, APostingThatCannotRunSpeaksAfterTheRunsOwnMessage) {
  struct Case {
    const char* what;
    QDate today;
    bool failingStatement;
    Outcome outcome;
    QStringList messages;
    QString carriedState;  // the state of the carry-forward vouchers; empty: the old voucher stays
  };
  const std::vector<Case> cases = {
      {"today before the period", QDate(2009, 2, 28), false, Outcome::Saved,
       {QStringLiteral("2009年3期结转损益成功。"),
        QStringLiteral("由于本日在当前会计期间起始日期之前，所以无法进行过账。")},
       QStringLiteral("1")},
      {"the statement fails", QDate(2009, 3, 31), true, Outcome::Failed,
       {QStringLiteral("2009年3期结转损益失败，请重试。"), QStringLiteral("执行数据库操作时程序发生内部错误！"),
        QStringLiteral("数据库错误。")},
       QString()},
  };
  UsualMonth();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster WHERE VCH_Checked = ?"), {kTag});
    Exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse"));
    Voucher(7, 4, QStringLiteral("2009-03-31"), 1, {QStringLiteral("5102:10:0"), QStringLiteral("3131:0:10")}, kTag);
    const QStringList before = March();
    if (c.failingStatement) {
      Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON TBL_BillMaster WHEN NEW.VCH_Status = 2 "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    const QDate today = c.today;
    Platform::SetClock([today] { return QDateTime(today, QTime(9, 0)); });
    prompter.Clear();

    EXPECT_EQ(ModProfitLoss::Run({}), c.outcome);
    EXPECT_EQ(prompter.Texts(), c.messages);
    if (c.carriedState.isEmpty()) {
      EXPECT_EQ(March(), before);
      EXPECT_EQ(Status(7), QStringLiteral("1/")) << "the earlier carry-forward voucher is kept";
    } else {
      EXPECT_EQ(Status(7), QString());
      const QStringList carried = Carried();
      ASSERT_EQ(carried.size(), 2);
      for (const QString& voucher : carried) {
        EXPECT_EQ(voucher.section(QLatin1Char(' '), 2, 2), c.carriedState) << voucher.toStdString();
      }
    }
  }
}

// Runs that save nothing delete nothing and post nothing.
TEST_F(ProfitLoss, RefusalsAndEmptyPeriodsChangeNothing) {
  struct Case {
    const char* what;
    const char* chart;  // a statement that changes the chart first, or nothing
    bool balances;
    Outcome outcome;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no profit account", "DELETE FROM TBL_Account WHERE ACC_Code = '3131'", true, Outcome::Refused,
       "本年利润科目（3131）不存在或不是明细科目，不能结转损益。"},
      {"a profit account with a sub-account",
       "INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_Type, ACC_JD) VALUES ('313101', '本月', 3, 2)", true,
       Outcome::Refused, "本年利润科目（3131）不存在或不是明细科目，不能结转损益。"},
      {"no balance", nullptr, false, Outcome::NothingToCarry, "2009年3期损益类科目没有余额，无需结转损益。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
    Exec(QStringLiteral("DELETE FROM TBL_Account WHERE ACC_Code = '313101'"));
    Exec(QStringLiteral("INSERT OR IGNORE INTO TBL_Account (ACC_Code, ACC_Name, ACC_Type, ACC_JD) "
                        "VALUES ('3131', '本年利润', 3, 2)"));
    if (c.chart) Exec(QString::fromUtf8(c.chart));
    Voucher(1, 1, QStringLiteral("2009-03-05"), 1,
            {c.balances ? QStringLiteral("550201:300:0") : QStringLiteral("1002:300:0"), QStringLiteral("1001:0:300")});
    // An earlier carry-forward of the period, which stays.
    Voucher(2, 2, QStringLiteral("2009-03-31"), 1, {QStringLiteral("3131:10:0"), QStringLiteral("5102:0:10")}, kTag);
    prompter.Clear();

    EXPECT_EQ(ModProfitLoss::Run({}), c.outcome);
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(Status(1), QStringLiteral("1/"));
    EXPECT_EQ(Status(2), QStringLiteral("1/"));
    EXPECT_EQ(Carried().size(), 1);
  }
}

TEST_F(ProfitLoss, TheStartMonthCountsFromTheStartDate) {
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ = '2009-03-15'"));
  Voucher(1, 1, QStringLiteral("2009-03-14"), 1, {QStringLiteral("5401:500:0"), QStringLiteral("1001:0:500")});
  Voucher(2, 2, QStringLiteral("2009-03-15"), 1, {QStringLiteral("5401:20:0"), QStringLiteral("1001:0:20")});
  const auto balances = ModProfitLoss::Balances(3);
  ASSERT_TRUE(balances);
  const auto expense = std::find_if(balances->begin(), balances->end(),
                                    [](const auto& balance) { return balance.code == QLatin1String("5401"); });
  ASSERT_NE(expense, balances->end());
  EXPECT_DOUBLE_EQ(expense->amount, 20) << "the lines before the 15th are in the opening";
}


// The balance sheet of the month says what the carry-forward leaves to do: before it the whole
// difference is the profit the profit-and-loss leaves hold (a parent and its child counted once,
// an unreviewed voucher with the others, as the carry-forward counts it); after it, nothing.
TEST_F(ProfitLoss, TheBalanceSheetsDifferenceIsTheProfitTheCarryForwardTakes) {
  const auto said = [] {
    const auto sheet = Statements::ComputeBalanceSheet(3);
    return sheet ? (sheet->IsBalance ? QStringLiteral("平") : Statements::UnbalancedText(*sheet)) : QString();
  };
  Voucher(1, 1, QStringLiteral("2009-03-05"), 2, {QStringLiteral("1001:1000:0"), QStringLiteral("5101:0:1000")});
  Voucher(2, 2, QStringLiteral("2009-03-09"), 2, {QStringLiteral("550201:300:0"), QStringLiteral("1001:0:300")});
  Voucher(3, 3, QStringLiteral("2009-03-20"), 0, {QStringLiteral("1001:500:0"), QStringLiteral("5101:0:500")});
  EXPECT_EQ(said().toStdString(), QStringLiteral("资产负债表不平！\n期末数：资产总计1,200.00，负债和所有者权益总计0.00，相差1,200.00。\n"
                                                 "本期损益还未结转（损益类科目余额：利润1,200.00），请先结转损益。")
                                      .toStdString());
  ASSERT_EQ(ModProfitLoss::Run(ModProfitLoss::Options{}), Outcome::Saved);
  EXPECT_EQ(said(), QStringLiteral("平"));
  PostAll();
  EXPECT_EQ(said(), QStringLiteral("平"));
}

}  // namespace
