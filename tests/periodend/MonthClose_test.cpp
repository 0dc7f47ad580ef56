// The month close and reopen on a small year: the rows written for accounts and items, the
// refusals, each step all or nothing, and the checks the close window asks.
#include <gtest/gtest.h>

#include "books/LedgerQueries.h"
#include "entry/ServiceJournalList.h"
#include "periodend/MonthClose.h"
#include "periodend/PeriodRows.h"
#include "periodend/ProvisionalRows.h"
#include "support/PeriodFixture.h"

namespace {

class MonthCloseTest : public PeriodFixture {
 protected:
  // January's vouchers: a sale to K2, a dollar receipt from K1, stock bought in odd quantities,
  // and an unposted voucher of January 2008 that lies in another year.
  void JanuaryVouchers() {
    Voucher(1, QStringLiteral("2009-01-10"), 2, {QStringLiteral("1131:117:0:0:0:0:0:K2"), QStringLiteral("5101:0:117")});
    Voucher(2, QStringLiteral("2009-01-20"), 2,
            {QStringLiteral("100202:68.35:0:10:0"), QStringLiteral("1131:0:68.35:0:0:0:0:K1")});
    Voucher(3, QStringLiteral("2009-01-25"), 2,
            {QStringLiteral("1243:0.1:0:0:0:0.333333"), QStringLiteral("1243:0.2:0:0:0:0.1234567"),
             QStringLiteral("2121:0:0.3")});
    Voucher(4, QStringLiteral("2008-01-15"), 0, {QStringLiteral("1131:999:0:0:0:0:0:K3"), QStringLiteral("5101:0:999")});
  }
  static int RowsOf(int range) {
    return Count(QStringLiteral("SELECT count(*) FROM TBL_Rest WHERE RST_Range = ?"), {range}) * 1000 +
           Count(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest WHERE CSR_Range = ?"), {range});
  }
};

TEST(NetClosing, NetsOnTheNormalSideAndDropsBinaryNoise) {
  using PeriodRows::Pair;
  struct Case {
    int jd;
    Pair qc, bq;
    int digits;
    Pair qm;
  };
  const Case cases[] = {
      {1, {100, 0}, {0, 150}, 2, {0, 50}},             // a debit account turned credit
      {2, {0, 0}, {30, 0}, 2, {30, 0}},                // a credit account turned debit
      {1, {80, 0}, {0, 80}, 2, {0, 0}},                // exactly nothing
      {1, {40, 10}, {0, 0}, 2, {30, 0}},               // both opening sides net
      {1, {0.1, 0}, {0.2, 0.3}, 2, {0, 0}},            // 5.6E-17 of noise is no balance
      {2, {0, 0.1}, {0.3, 0.2}, 2, {0, 0}},
      {1, {1e-13, 0}, {0, 0}, 2, {0, 0}},
      {1, {0.005, 0}, {0, 0}, 2, {0.01, 0}},           // half a cent away from zero
      {1, {2.5, 0}, {0.4567897, 0}, 6, {2.95679, 0}},  // quantities keep six decimals
      {1, {0, 0}, {0, 0.0000004}, 6, {0, 0}},
  };
  for (const Case& c : cases) {
    const Pair qm = PeriodRows::NetClosing(c.jd, c.qc, c.bq, c.digits);
    EXPECT_EQ(qm.Debit, c.qm.Debit) << c.jd << " " << c.qc.Debit << "/" << c.qc.Credit;
    EXPECT_EQ(qm.Credit, c.qm.Credit) << c.jd << " " << c.qc.Debit << "/" << c.qc.Credit;
  }
}

TEST(MonthOf, TheMonthOfTheFiscalYearFromTheStartDate) {
  struct Case {
    int range;
    QString start, from, to;
  };
  const Case cases[] = {
      {1, {}, QStringLiteral("2009-01-01"), QStringLiteral("2009-02-01")},
      {12, {}, QStringLiteral("2009-12-01"), QStringLiteral("2010-01-01")},
      {3, QStringLiteral("2009-03-15"), QStringLiteral("2009-03-15"), QStringLiteral("2009-04-01")},
      {4, QStringLiteral("2009-03-15"), QStringLiteral("2009-04-01"), QStringLiteral("2009-05-01")},
  };
  for (const Case& c : cases) {
    const PeriodRows::MonthDates d = PeriodRows::MonthOf(c.range, 2009, c.start);
    EXPECT_EQ(d.From, c.from);
    EXPECT_EQ(d.To, c.to);
  }
}

// An item id is folded as the item tables compare ids (NOCASE): A-Z lowered and no other
// character, whether from its text or from the engine's UTF-8 bytes. Unicode case folding made the
// full-width "Ａ1" and "ａ1", two customers of the table, one item.
TEST(FoldedId, LowersAToZAloneAsTheItemTablesCompareIds) {
  const struct {
    QString id, folded;
  } cases[] = {
      {QString(), QString()},
      {QStringLiteral("k0001"), QStringLiteral("k0001")},
      {QStringLiteral("K0001"), QStringLiteral("k0001")},
      {QStringLiteral("AZaz@[`{09-_ ."), QStringLiteral("azaz@[`{09-_ .")},  // the letters' neighbours stay
      {QStringLiteral("Ärger-K1"), QStringLiteral("Ärger-k1")},
      {QStringLiteral("ΣΑΣ客户Ⅻ"), QStringLiteral("ΣΑΣ客户Ⅻ")},
      {QStringLiteral("ǅİß"), QStringLiteral("ǅİß")},
      {QStringLiteral("Ａ1"), QStringLiteral("Ａ1")},  // full-width
      {QString::fromUtf8("\xF0\x9D\x90\x80K"), QString::fromUtf8("\xF0\x9D\x90\x80k")},  // beyond the basic plane
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PeriodRows::FoldedId(c.id), c.folded) << c.id.toStdString();
    const QByteArray bytes = c.id.toUtf8();
    EXPECT_EQ(PeriodRows::FoldedId(QByteArrayView(bytes)), c.folded) << c.id.toStdString();
  }
  const QByteArray broken("K\xFF" "1");  // bytes that are no UTF-8 read as the text reads them
  EXPECT_EQ(PeriodRows::FoldedId(QByteArrayView(broken)), PeriodRows::FoldedId(QString::fromUtf8(broken)));
}

// Two customers whose ids differ only in a letter case the item tables do not fold (full-width
// letters) are two parties: each one's row holds its own lines, and the parties add up to the
// account, closed or worked out for the open month. They used to be one item, each row holding
// both customers' lines.
TEST_F(MonthCloseTest, CustomersTheItemTablesKeepApartAreTwoParties) {
  OpenYear();
  ASSERT_TRUE(Database::ExecuteBatch({
      {QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('Ａ1', '全角大'), ('ａ1', '全角小')")},
  }));
  Voucher(1, QStringLiteral("2009-01-10"), 2,
          {QStringLiteral("1131:100:0:0:0:0:0:Ａ1"), QStringLiteral("1131:7:0:0:0:0:0:ａ1"), QStringLiteral("5101:0:107")});
  const auto open = ModClose::ProvisionalRows(1, PeriodRows::ItemRows::Held);
  ASSERT_TRUE(open.has_value());
  QStringList held;
  for (const PeriodRows::ItemRow& r : open->Items)
    held << r.HSId + QLatin1Char('=') + QString::number(r.Amount.QM.Debit - r.Amount.QM.Credit);
  held.sort();
  EXPECT_EQ(held, (QStringList{QStringLiteral("K1=300"), QStringLiteral("Ａ1=100"), QStringLiteral("ａ1=7")}));
  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  EXPECT_EQ(Item(QStringLiteral("1131"), QStringLiteral("Ａ1"), 1), QStringLiteral("0/0 100/0 100/0"));
  EXPECT_EQ(Item(QStringLiteral("1131"), QStringLiteral("ａ1"), 1), QStringLiteral("0/0 7/0 7/0"));
  EXPECT_EQ(Count(QStringLiteral("SELECT round(sum(CSR_DebitAmountQM - CSR_CreditAmountQM) * 100) FROM TBL_FZHSRest "
                                 "WHERE CSR_AccCode = '1131' AND CSR_Range = 1")),
            40700);
}

TEST_F(MonthCloseTest, WritesEveryAccountAndItemRowOfThePeriodAndClosesIt) {
  OpenYear();
  JanuaryVouchers();
  const MonthClose::Result result = MonthClose::Close(1);
  EXPECT_EQ(result.Status, MonthClose::Outcome::Done);
  EXPECT_EQ(result.Message, QStringLiteral("2009年1期结账完成。"));
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_TRUE(Closed(1));
  EXPECT_EQ(RowsOf(1), 8 * 1000 + 3) << "every account, and every party on the one account kept by party";

  const QString t = QStringLiteral("TBL_Rest");
  EXPECT_EQ(Amounts(t, QStringLiteral("1002"), 1), QStringLiteral("1500/0 68.35/0 1568.35/0"));
  EXPECT_EQ(Amounts(t, QStringLiteral("1002"), 1, QStringLiteral("Currency")), QStringLiteral("100/0 10/0 110/0"));
  EXPECT_EQ(Amounts(t, QStringLiteral("100202"), 1), QStringLiteral("683.46/0 68.35/0 751.81/0"));
  EXPECT_EQ(Amounts(t, QStringLiteral("100201"), 1), QStringLiteral("816.54/0 0/0 816.54/0"));
  EXPECT_EQ(Amounts(t, QStringLiteral("1131"), 1), QStringLiteral("300/0 117/68.35 348.65/0"))
      << "the voucher of January 2008 counts for no period of 2009";
  EXPECT_EQ(Amounts(t, QStringLiteral("1243"), 1), QStringLiteral("200/0 0.3/0 200.3/0"));
  EXPECT_EQ(Amounts(t, QStringLiteral("1243"), 1, QStringLiteral("Quantity")), QStringLiteral("2.5/0 0.45679/0 2.95679/0"));
  EXPECT_EQ(Amounts(t, QStringLiteral("2121"), 1), QStringLiteral("0/0 0/0.3 0/0.3"));
  EXPECT_EQ(Amounts(t, QStringLiteral("3101"), 1), QStringLiteral("0/2000 0/0 0/2000"));
  EXPECT_EQ(Amounts(t, QStringLiteral("5101"), 1), QStringLiteral("0/0 0/117 0/117"));
  EXPECT_EQ(Item(QStringLiteral("1131"), QStringLiteral("K1"), 1), QStringLiteral("300/0 0/68.35 231.65/0"));
  EXPECT_EQ(Item(QStringLiteral("1131"), QStringLiteral("K2"), 1), QStringLiteral("0/0 117/0 117/0"));
  EXPECT_EQ(Item(QStringLiteral("1131"), QStringLiteral("K3"), 1), QStringLiteral("0/0 0/0 0/0"));

  // The next period opens with these closings.
  Voucher(5, QStringLiteral("2009-02-03"), 2, {QStringLiteral("1131:0:31.65:0:0:0:0:K1"), QStringLiteral("100201:31.65:0")});
  ASSERT_EQ(MonthClose::Close(2).Status, MonthClose::Outcome::Done);
  EXPECT_EQ(Amounts(t, QStringLiteral("1131"), 2), QStringLiteral("348.65/0 0/31.65 317/0"));
  EXPECT_EQ(Item(QStringLiteral("1131"), QStringLiteral("K1"), 2), QStringLiteral("231.65/0 0/31.65 200/0"));
  EXPECT_EQ(Amounts(t, QStringLiteral("1243"), 2, QStringLiteral("Quantity")), QStringLiteral("2.95679/0 0/0 2.95679/0"));
}

// Every item row a close writes, every column as stored (quote() shows the storage class and the
// exact double), in the order written: accounts kept by two dimensions and by one on the credit
// side, an item whose opening row lies under another letter case, lines naming items in another
// case, an opening row of an item that is gone, items with nothing at all.
TEST_F(MonthCloseTest, ItemRowsStayColumnForColumnWhatTheCloseWrote) {
  OpenYear();
  ASSERT_TRUE(Database::ExecuteBatch({
      {QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1100' WHERE ACC_Code = '1131'")},
      {QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '00010' WHERE ACC_Code = '2121'")},
      {QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D2', '二部'), ('d1', '一部')")},
      {QStringLiteral("INSERT INTO TBL_Project (PRJ_Id, PRJ_Name) VALUES ('P1', '工程')")},
      {QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountQM, "
                      "CSR_CreditAmountQM) VALUES ('1131', 2, 'D1', 0, 300, 0), ('2121', 4, 'P1', 0, 0, 40.1), "
                      "('2121', 4, 'P9', 0, 0, 5)")},
  }));
  JanuaryVouchers();
  Voucher(6, QStringLiteral("2009-01-28"), 2, {QStringLiteral("1131:20.2:0:0:0:0:0:k3"), QStringLiteral("2121:0:20.2")});
  ASSERT_TRUE(Database::ExecuteBatch({
      {QStringLiteral("UPDATE TBL_BillDetail SET DTL_DepartmentID = 'D1' WHERE DTL_AccountCode = '1131' AND "
                      "DTL_MasterId IN (1, 2)")},
      {QStringLiteral("UPDATE TBL_BillDetail SET DTL_DepartmentID = 'd2' WHERE DTL_AccountCode = '1131' AND "
                      "DTL_MasterId = 6")},
      {QStringLiteral("UPDATE TBL_BillDetail SET DTL_ProjectID = 'p1' WHERE DTL_AccountCode = '2121'")},
  }));
  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);

  const auto rows = Database::GetRecordset(QStringLiteral(
      "SELECT quote(CSR_AccCode) || ' ' || quote(CSR_HSId) || ' ' || quote(CSR_HSType) || ' ' || "
      "quote(CSR_DebitAmountQC) || ' ' || quote(CSR_CreditAmountQC) || ' ' || quote(CSR_DebitAmountBQ) || ' ' || "
      "quote(CSR_CreditAmountBQ) || ' ' || quote(CSR_DebitAmountQM) || ' ' || quote(CSR_CreditAmountQM) || ' ' || "
      "quote(CSR_Range) FROM TBL_FZHSRest WHERE CSR_Range = 1 ORDER BY CSR_Serial"));
  ASSERT_TRUE(rows);
  QStringList written;
  for (int i = 0; i < rows->RecordCount(); ++i) written << rows->Value(i, 0).ToString();
  const QStringList expected{
      QStringLiteral("'1131' 'K1' 1 300.0 0.0 0.0 68.35 231.65 0.0 1"),
      QStringLiteral("'1131' 'K2' 1 0.0 0.0 117.0 0.0 117.0 0.0 1"),
      QStringLiteral("'1131' 'K3' 1 0.0 0.0 20.2 0.0 20.2 0.0 1"),
      QStringLiteral("'1131' 'd1' 2 300.0 0.0 117.0 68.35 348.65 0.0 1"),
      QStringLiteral("'1131' 'D2' 2 0.0 0.0 20.2 0.0 20.2 0.0 1"),
      QStringLiteral("'2121' 'P1' 4 0.0 40.1 0.0 20.5 0.0 60.6 1"),
  };
  EXPECT_EQ(written.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// Item ids are one item whatever their letter case: a period's rows that an older file holds
// for one item under two spellings open the next period with their sum.
TEST_F(MonthCloseTest, AnItemsClosingsUnderTwoSpellingsOpenTheNextPeriodTogether) {
  OpenYear();
  ASSERT_TRUE(Database::ExecuteBatch({
      {QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1000' WHERE ACC_Code = '1131'")},
      {QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountQM, "
                      "CSR_CreditAmountQM) VALUES ('1131', 1, 'k2', 0, 40, 0), ('1131', 1, 'K2', 0, 2.5, 0)")},
  }));
  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  EXPECT_EQ(Item(QStringLiteral("1131"), QStringLiteral("K2"), 1), QStringLiteral("42.5/0 0/0 42.5/0"));
}

TEST_F(MonthCloseTest, LinesBeforeTheStartDateCountForNeitherAccountsNorItems) {
  OpenYear(QStringLiteral("2009-03-15"), 2);
  Voucher(1, QStringLiteral("2009-03-10"), 2, {QStringLiteral("1131:50:0:0:0:0:0:K3"), QStringLiteral("5101:0:50")});
  Voucher(2, QStringLiteral("2009-03-15"), 2, {QStringLiteral("1131:10:0:0:0:0:0:K3"), QStringLiteral("5101:0:10")});
  ASSERT_EQ(MonthClose::Close(3).Status, MonthClose::Outcome::Done);
  EXPECT_EQ(Amounts(QStringLiteral("TBL_Rest"), QStringLiteral("1131"), 3), QStringLiteral("300/0 10/0 310/0"));
  EXPECT_EQ(Item(QStringLiteral("1131"), QStringLiteral("K3"), 3), QStringLiteral("0/0 10/0 10/0"));
  EXPECT_EQ(Item(QStringLiteral("1131"), QStringLiteral("K1"), 3), QStringLiteral("300/0 0/0 300/0"));
}

// The vouchers dated before the start date make the opening position: in the start month they
// neither hold the close up (unposted, or with profit and loss not carried) nor go back to
// reviewed when the month is reopened.
TEST_F(MonthCloseTest, VouchersBeforeTheStartDateNeitherBlockTheCloseNorComeBackOnReopen) {
  OpenYear(QStringLiteral("2009-03-15"), 2);
  Voucher(1, QStringLiteral("2009-03-10"), 0, {QStringLiteral("1131:50:0"), QStringLiteral("5101:0:50")});
  Voucher(2, QStringLiteral("2009-03-01"), 2, {QStringLiteral("1131:20:0"), QStringLiteral("5101:0:20")});
  Voucher(3, QStringLiteral("2009-03-15"), 2, {QStringLiteral("100201:10:0"), QStringLiteral("1131:0:10")});
  EXPECT_EQ(MonthClose::IsCertificatePosting(3), true);
  EXPECT_EQ(MonthClose::IsProfitLoss(3), true);
  ASSERT_EQ(MonthClose::Close(3).Status, MonthClose::Outcome::Done);
  ASSERT_EQ(MonthClose::Reopen(3).Status, MonthClose::Outcome::Done);
  const auto states = Database::GetRecordset(
      QStringLiteral("SELECT VCH_MasterId, VCH_Status FROM TBL_BillMaster ORDER BY VCH_MasterId"));
  ASSERT_TRUE(states && states->RecordCount() == 3);
  EXPECT_EQ(states->Value(0, 1).ToInt(), 0);
  EXPECT_EQ(states->Value(1, 1).ToInt(), 2);
  EXPECT_EQ(states->Value(2, 1).ToInt(), 1);
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(MonthCloseTest, RefusesWhileAVoucherOfTheMonthIsNotPostedAndDoesNothingTwice) {
  OpenYear();
  JanuaryVouchers();
  Voucher(9, QStringLiteral("2009-01-31"), 1, {QStringLiteral("100201:5:0"), QStringLiteral("5101:0:5")});
  EXPECT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::NotPosted);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("由于2009年1期尚有未过账的凭证，所以无法进行结账。"));
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  EXPECT_EQ(RowsOf(1), 0);
  EXPECT_FALSE(Closed(1));

  prompter.Clear();
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2 WHERE VCH_MasterId = 9")), 1);
  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  EXPECT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::AlreadyClosed);
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_EQ(RowsOf(1), 8003);
}

TEST_F(MonthCloseTest, AFailureAnywhereInTheCloseLeavesThePeriodOpenWithoutRows) {
  OpenYear();
  JanuaryVouchers();
  // A row an older program's failed close left behind: the close replaces it.
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM) "
                                                "VALUES ('1131', 1, 7)")),
            1);
  struct Case {
    QString trigger;
  };
  const Case cases[] = {
      {QStringLiteral("AFTER INSERT ON main.TBL_Rest WHEN (SELECT count(*) FROM TBL_Rest WHERE RST_Range = 1) >= 1")},
      {QStringLiteral("AFTER INSERT ON main.TBL_Rest WHEN (SELECT count(*) FROM TBL_Rest WHERE RST_Range = 1) >= 5")},
      {QStringLiteral("AFTER INSERT ON main.TBL_Rest WHEN (SELECT count(*) FROM TBL_Rest WHERE RST_Range = 1) >= 8")},
      {QStringLiteral("AFTER INSERT ON main.TBL_FZHSRest WHEN (SELECT count(*) FROM TBL_FZHSRest WHERE CSR_Range = 1) >= 2")},
      {QStringLiteral("BEFORE UPDATE ON main.TBL_Range")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger.toStdString());
    prompter.Clear();
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("CREATE TEMP TRIGGER injected ") + c.trigger +
                                   QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'injected'); END")),
              0);
    EXPECT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Failed);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("数据库错误。"));
    EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("错误信息"));
    EXPECT_FALSE(Closed(1));
    EXPECT_EQ(RowsOf(1), 1000) << "only the row left behind before";
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("DROP TRIGGER temp.injected")), 0);
  }
  prompter.Clear();
  EXPECT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  EXPECT_TRUE(Closed(1));
  EXPECT_EQ(RowsOf(1), 8003);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(DISTINCT RST_AccId) FROM TBL_Rest WHERE RST_Range = 1")), 8);
  EXPECT_EQ(Amounts(QStringLiteral("TBL_Rest"), QStringLiteral("1131"), 1), QStringLiteral("300/0 117/68.35 348.65/0"));
}

TEST_F(MonthCloseTest, ReopenUndoesTheLastCloseOnlyAndStepsBackFullyDepreciatedCards) {
  OpenYear();
  JanuaryVouchers();
  Voucher(5, QStringLiteral("2009-02-03"), 2, {QStringLiteral("100201:1:0"), QStringLiteral("5101:0:1")});
  ASSERT_TRUE(Database::ExecuteBatch({
      // A's sixtieth and last month is February 2009; D's life ended in 2006.
      {QStringLiteral("INSERT INTO TBL_GLInfo (GLI_GDZCId, GLI_GDZCInDate, GLI_UseMonth, GLI_UsedMonth) VALUES "
                      "('A', '2004-02-15', 60, 60), ('B', '2004-03-15', 60, 59), ('C', '', 0, 0), "
                      "('D', '2001-01-10', 60, 60)")},
  }));
  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  ASSERT_EQ(MonthClose::Close(2).Status, MonthClose::Outcome::Done);

  EXPECT_EQ(MonthClose::Reopen(1).Status, MonthClose::Outcome::Refused) << "period 2 was closed on its closings";
  EXPECT_EQ(MonthClose::Reopen(3).Status, MonthClose::Outcome::NotClosed);
  EXPECT_TRUE(prompter.Messages().empty());

  const MonthClose::Result result = MonthClose::Reopen(2);
  EXPECT_EQ(result.Status, MonthClose::Outcome::Done);
  EXPECT_EQ(result.Message, QStringLiteral("反结账成功。"));
  EXPECT_FALSE(Closed(2));
  EXPECT_TRUE(Closed(1));
  EXPECT_EQ(RowsOf(2), 0);
  EXPECT_EQ(RowsOf(1), 8003);
  EXPECT_EQ(RowsOf(0), 6001) << "the opening rows stay";
  const auto state = [](int id) {
    return Count(QStringLiteral("SELECT VCH_Status FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {id});
  };
  EXPECT_EQ(state(5), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_MasterId = 5 AND VCH_Post = ''")), 1);
  EXPECT_EQ(state(1), 2) << "January keeps its state";
  const auto used = Database::GetValue(QStringLiteral(
      "SELECT group_concat(GLI_UsedMonth, ',') FROM (SELECT GLI_UsedMonth FROM TBL_GLInfo ORDER BY GLI_GDZCId)"));
  ASSERT_TRUE(used.has_value());
  EXPECT_EQ(used->ToString(), QStringLiteral("59,59,0,60"));

  // A period before the start month holds the opening balances: no reopen reaches it.
  EXPECT_EQ(MonthClose::Reopen(0).Status, MonthClose::Outcome::Refused);
}

// A set started in April 2008 keeps its 2009 books from January: the reopen, the ledgers' months
// and the journal's months all begin there; in the start's own year they begin at April.
class FirstBookMonthTest : public MonthCloseTest, public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(FirstBookMonthTest, TheReopenAndTheMonthListsBeginAtTheYearsFirstMonth) {
  const auto [start, first] = GetParam();
  // The months before the start are closed as the set's creation leaves them.
  OpenYear(QString::fromLatin1(start), first - 1);
  Voucher(1, QStringLiteral("2009-%1-05").arg(first, 2, 10, QLatin1Char('0')), 2,
          {QStringLiteral("100201:10:0"), QStringLiteral("5101:0:10")});
  ASSERT_EQ(MonthClose::Close(first).Status, MonthClose::Outcome::Done);
  const std::vector<int> ledger = Books::LedgerPeriods();
  const std::vector<int> journal = ServiceJournalList::Months();
  ASSERT_FALSE(ledger.empty());
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(ledger.front(), first);
  EXPECT_EQ(journal.front(), first);
  EXPECT_EQ(MonthClose::Reopen(first).Status, MonthClose::Outcome::Done);
  EXPECT_FALSE(Closed(first));
  if (first > 1) {
    EXPECT_EQ(MonthClose::Reopen(first - 1).Status, MonthClose::Outcome::Refused);
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, FirstBookMonthTest,
                         ::testing::Values(std::make_pair("2008-04-01", 1), std::make_pair("2009-04-01", 4)));

TEST_F(MonthCloseTest, AFailedReopenKeepsThePeriodClosedWithItsRowsAndStates) {
  OpenYear();
  JanuaryVouchers();
  // The card's last month is January 2009: the reopen steps it back.
  ASSERT_TRUE(Database::ExecuteBatch({{QStringLiteral("INSERT INTO TBL_GLInfo (GLI_GDZCId, GLI_GDZCInDate, GLI_UseMonth, "
                                                      "GLI_UsedMonth) VALUES ('A', '2004-01-15', 60, 60)")}}));
  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  const QString triggers[] = {
      QStringLiteral("BEFORE UPDATE ON main.TBL_BillMaster"),
      QStringLiteral("BEFORE UPDATE ON main.TBL_Range"),
      QStringLiteral("BEFORE UPDATE ON main.TBL_GLInfo"),
      QStringLiteral("BEFORE DELETE ON main.TBL_FZHSRest"),
  };
  for (const QString& trigger : triggers) {
    SCOPED_TRACE(trigger.toStdString());
    prompter.Clear();
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("CREATE TEMP TRIGGER injected ") + trigger +
                                   QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'injected'); END")),
              0);
    EXPECT_EQ(MonthClose::Reopen(1).Status, MonthClose::Outcome::Failed);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("数据库错误。")});
    EXPECT_TRUE(Closed(1));
    EXPECT_EQ(RowsOf(1), 8003);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_Status = 2")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT GLI_UsedMonth FROM TBL_GLInfo")), 60);
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("DROP TRIGGER temp.injected")), 0);
  }
  EXPECT_EQ(MonthClose::Reopen(1).Status, MonthClose::Outcome::Done);
  EXPECT_EQ(RowsOf(1), 0);
  EXPECT_FALSE(Closed(1));
}

// A read that fails is no answer: the close does not call the month's vouchers unposted, and the
// reopen does not take a later period it could not read for an open one.
TEST_F(MonthCloseTest, AFailedReadIsNeitherUnpostedVouchersNorAnOpenLaterPeriod) {
  OpenYear();
  JanuaryVouchers();
  Voucher(5, QStringLiteral("2009-02-03"), 2, {QStringLiteral("100201:1:0"), QStringLiteral("5101:0:1")});
  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  const auto exec = [](const char* sql) { ASSERT_GE(Database::ExecuteSql(QString::fromUtf8(sql)), 0) << sql; };

  exec("ALTER TABLE TBL_BillMaster RENAME TO TBL_BillMasterGone");
  EXPECT_EQ(MonthClose::IsCertificatePosting(2), std::nullopt);
  prompter.Clear();
  EXPECT_EQ(MonthClose::Close(2).Status, MonthClose::Outcome::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
  exec("ALTER TABLE TBL_BillMasterGone RENAME TO TBL_BillMaster");
  EXPECT_FALSE(Closed(2));
  EXPECT_EQ(RowsOf(2), 0);
  ASSERT_EQ(MonthClose::Close(2).Status, MonthClose::Outcome::Done);

  // Period 2's flag alone cannot be read; every write still reaches the real table.
  exec("ALTER TABLE TBL_Range RENAME TO TBL_RangeKept");
  exec("CREATE TEMP VIEW TBL_Range AS SELECT Range, CASE WHEN Range = 2 THEN abs(-9223372036854775807 - 1) "
       "ELSE Flag END AS Flag FROM TBL_RangeKept");
  exec("CREATE TEMP TRIGGER PassOn INSTEAD OF UPDATE ON TBL_Range BEGIN "
       "UPDATE TBL_RangeKept SET Flag = NEW.Flag WHERE Range = OLD.Range; END");
  prompter.Clear();
  const MonthClose::Outcome reopened = MonthClose::Reopen(1).Status;
  const QStringList texts = prompter.Texts();
  exec("DROP VIEW temp.TBL_Range");
  exec("ALTER TABLE TBL_RangeKept RENAME TO TBL_Range");
  EXPECT_EQ(reopened, MonthClose::Outcome::Failed);
  // Told once, by the set's own question about the period.
  EXPECT_EQ(texts, QStringList{QStringLiteral("程序发生内部错误！")});
  EXPECT_TRUE(Closed(1));
  EXPECT_TRUE(Closed(2));
  EXPECT_EQ(RowsOf(1), 8003);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_Status = 2")), 4);
}

// A busy month: eight thousand revenue and eight thousand expense lines in cents, then the
// carry-forward's two lines of their exact totals. The database's running sums drift by a few
// ten-millionths; the month still counts as carried forward.
TEST_F(MonthCloseTest, AMonthOfThousandsOfLinesCarriedForwardCountsAsCarried) {
  OpenYear();
  QStringList revenue, expense;
  qint64 revenueCents = 0, expenseCents = 0;
  for (qint64 i = 0; i < 8000; ++i) {
    const qint64 r = (i * 7919) % 1999901 + 100, e = (i * 104729) % 1999901 + 100;
    revenueCents += r;
    expenseCents += e;
    revenue << QStringLiteral("5101:0:") + QString::number(r / 100.0, 'f', 2);
    expense << QStringLiteral("5101:") + QString::number(e / 100.0, 'f', 2) + QStringLiteral(":0");
  }
  Voucher(1, QStringLiteral("2009-01-10"), 2, revenue);
  Voucher(2, QStringLiteral("2009-01-20"), 2, expense);
  Voucher(3, QStringLiteral("2009-01-31"), 2,
          {QStringLiteral("5101:") + QString::number(revenueCents / 100.0, 'f', 2) + QStringLiteral(":0"),
           QStringLiteral("5101:0:") + QString::number(expenseCents / 100.0, 'f', 2)});
  EXPECT_EQ(MonthClose::IsProfitLoss(1), true);
}

TEST_F(MonthCloseTest, ChecksLookAtTheMonthOfTheFiscalYearOnly) {
  OpenYear();
  struct Case {
    QStringList lines;  // on 5101 in January 2009, one voucher each
    bool profitLoss;
  };
  const Case cases[] = {
      {{}, true},
      {{QStringLiteral("5101:100:0"), QStringLiteral("5101:0:100")}, true},
      {{QStringLiteral("5101:100.00000005:0"), QStringLiteral("5101:0:100")}, true},
      {{QStringLiteral("5101:100.0001:0"), QStringLiteral("5101:0:100")}, false},
      {{QStringLiteral("5101:0:117")}, false},
  };
  int id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.join(QLatin1Char(' ')).toStdString());
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_BillMaster")), 0);
    // Unbalanced lines of other years' Januaries and of February never count.
    Voucher(++id, QStringLiteral("2008-01-20"), 0, {QStringLiteral("5101:0:40")});
    Voucher(++id, QStringLiteral("2010-01-20"), 0, {QStringLiteral("5101:40:0")});
    Voucher(++id, QStringLiteral("2009-02-01"), 1, {QStringLiteral("5101:0:40")});
    if (!c.lines.isEmpty()) Voucher(++id, QStringLiteral("2009-01-31"), 2, c.lines);
    EXPECT_EQ(MonthClose::IsProfitLoss(1), c.profitLoss);
    EXPECT_EQ(MonthClose::IsCertificatePosting(1), true);
    EXPECT_EQ(MonthClose::IsCertificatePosting(2), false);
  }
  EXPECT_TRUE(prompter.Messages().empty());
}

}  // namespace

namespace {

class ProvisionalTest : public PeriodFixture {};

TEST_F(ProvisionalTest, OpeningsChainThroughTheOpenPeriodsAndEveryStateCounts) {
  OpenYear();
  Voucher(1, QStringLiteral("2009-01-10"), 2, {QStringLiteral("1131:100:0:0:0:0:0:K1"), QStringLiteral("5101:0:100")});
  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  Voucher(2, QStringLiteral("2009-02-10"), 0, {QStringLiteral("1131:20:0"), QStringLiteral("5101:0:20")});
  Voucher(3, QStringLiteral("2009-03-10"), 1, {QStringLiteral("1131:0:5"), QStringLiteral("5101:5:0")});

  // Period 3 while 2 is open: it opens with period 2's provisional closing, not with nothing.
  const auto rows = ModClose::ProvisionalRows(3);
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->Accounts.size(), 8u);
  const auto row = [&](const QString& code) {
    for (const PeriodRows::AccountRow& r : rows->Accounts)
      if (r.Code == code) return r;
    return PeriodRows::AccountRow{};
  };
  EXPECT_EQ(row(QStringLiteral("1131")).Amount.QC.Debit, 420);
  EXPECT_EQ(row(QStringLiteral("1131")).Amount.BQ.Credit, 5);
  EXPECT_EQ(row(QStringLiteral("1131")).Amount.QM.Debit, 415);
  EXPECT_EQ(row(QStringLiteral("5101")).Amount.QM.Credit, 115);

  // Written per period, again and again, beside other periods' rows; all or nothing.
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_RestTemp (RST_AccId, RST_Range) VALUES ('1131', 7)")), 1);
  ASSERT_TRUE(ModClose::BuildRestTemp(3));
  ASSERT_TRUE(ModClose::BuildRestTemp(3));
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_RestTemp WHERE RST_Range = 3")), 8);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_RestTemp WHERE RST_Range = 7")), 1);
  EXPECT_EQ(Amounts(QStringLiteral("TBL_RestTemp"), QStringLiteral("1131"), 3), QStringLiteral("420/0 0/5 415/0"));
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_Rest WHERE RST_Range >= 2")), 0) << "closed rows untouched";

  Voucher(4, QStringLiteral("2009-03-11"), 0, {QStringLiteral("1131:1:0"), QStringLiteral("5101:0:1")});
  ASSERT_GE(Database::ExecuteSql(QStringLiteral(
                "CREATE TEMP TRIGGER injected AFTER INSERT ON main.TBL_RestTemp WHEN "
                "(SELECT count(*) FROM TBL_RestTemp WHERE RST_Range = 3) >= 4 BEGIN SELECT RAISE(ABORT, 'x'); END")),
            0);
  EXPECT_FALSE(ModClose::BuildRestTemp(3));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("数据库错误。")});
  EXPECT_EQ(Amounts(QStringLiteral("TBL_RestTemp"), QStringLiteral("1131"), 3), QStringLiteral("420/0 0/5 415/0"))
      << "the rows of the last build stay whole";
}

// Every month of a hostile small year, worked out while open, is to the cent and the quantity
// what its close then stores, every measure of every account row and every item row: ids spelled
// in another case ("k2"), ids the item tables keep apart only by a full-width letter's case, a
// Chinese id, an id no table holds, a parent kept by party with a child kept by party and clerk,
// foreign currency and quantities, January and December, months with no line.
TEST_F(ProvisionalTest, EveryOpenMonthIsWhatItsCloseStores) {
  OpenYear();
  ASSERT_TRUE(Database::ExecuteBatch({
      {QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('Ａ1', '大'), ('ａ1', '小'), ('客户甲', '甲')")},
      {QStringLiteral("INSERT INTO TBL_Clerk (CLK_Id, CLK_Name) VALUES ('Z1', '张')")},
      {QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1000' WHERE ACC_Code = '2121'")},
      {QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD, ACC_FZHS, ACC_Quantity) "
                      "VALUES ('212101', '货款', 2, '1010', 0)")},
  }));
  const QStringList months[] = {
      {QStringLiteral("1131:117.11:0:0:0:0:0:k2"), QStringLiteral("1131:0:30:0:0:0:0:Ａ1"),
       QStringLiteral("1131:12.5:0:0:0:0:0:ａ1"), QStringLiteral("1131:3:0:0:0:0:0:客户甲"),
       QStringLiteral("1131:1:0:0:0:0:0:ZZ9"), QStringLiteral("5101:0:103.61")},
      {QStringLiteral("100202:68.35:0:10:0"), QStringLiteral("1131:0:68.35:0:0:0:0:K1")},
      {QStringLiteral("1243:0.1:0:0:0:0.333333"), QStringLiteral("1243:0.2:0:0:0:0.1234567"),
       QStringLiteral("212101:0:0.3:0:0:0:0:Ａ1")},
      {QStringLiteral("212101:40:0:0:0:0:0:ａ1"), QStringLiteral("100202:0:40:0:6:0:0")},
  };
  const int dates[] = {1, 2, 6, 12};
  int id = 0;
  for (size_t m = 0; m < std::size(months); ++m) {
    Voucher(++id, QStringLiteral("2009-%1-15").arg(dates[m], 2, 10, QLatin1Char('0')), 2, months[m]);
  }
  ASSERT_TRUE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillDetail SET DTL_ClerkID = 'z1' "
                                                  "WHERE DTL_AccountCode = '212101'")) >= 1);
  const auto figures = [](const PeriodRows::Measure& m) {
    return QStringLiteral("%1/%2 %3/%4 %5/%6")
        .arg(m.QC.Debit, 0, 'f', 6).arg(m.QC.Credit, 0, 'f', 6).arg(m.BQ.Debit, 0, 'f', 6)
        .arg(m.BQ.Credit, 0, 'f', 6).arg(m.QM.Debit, 0, 'f', 6).arg(m.QM.Credit, 0, 'f', 6);
  };
  const auto stored = [](const QString& sql, int range) {
    QStringList rows;
    const auto rs = Database::GetRecordset(sql, {range});
    if (!rs) return QStringList{QStringLiteral("<failed>")};
    for (int r = 0; r < rs->RecordCount(); ++r) {
      QString row = rs->Value(r, 0).ToString();
      for (int c = 1; c < rs->FieldCount(); c += 2)
        row += (c % 6 == 1 ? QStringLiteral(" | ") : QStringLiteral(" ")) +
               QStringLiteral("%1/%2").arg(rs->Value(r, c).ToDouble(), 0, 'f', 6).arg(rs->Value(r, c + 1).ToDouble(), 0, 'f', 6);
      rows << row;
    }
    rows.sort();
    return rows;
  };
  for (int p = 1; p <= 12; ++p) {
    SCOPED_TRACE(p);
    const auto open = ModClose::ProvisionalRows(p, PeriodRows::ItemRows::Every);
    ASSERT_TRUE(open.has_value());
    QStringList accounts;
    for (const PeriodRows::AccountRow& r : open->Accounts)
      accounts << r.Code + QStringLiteral(" | ") + figures(r.Amount) + QStringLiteral(" | ") + figures(r.Currency) +
                      QStringLiteral(" | ") + figures(r.Quantity);
    accounts.sort();
    QStringList items;
    for (const PeriodRows::ItemRow& r : open->Items)
      items << QStringLiteral("%1 %2 %3 | ").arg(r.AccCode).arg(r.HSType).arg(r.HSId) + figures(r.Amount);
    items.sort();
    ASSERT_EQ(MonthClose::Close(p).Status, MonthClose::Outcome::Done);
    EXPECT_EQ(accounts, stored(QStringLiteral(
                            "SELECT RST_AccId, RST_DebitAmountQC, RST_CreditAmountQC, RST_DebitAmountBQ, "
                            "RST_CreditAmountBQ, RST_DebitAmountQM, RST_CreditAmountQM, RST_CurrencyDebitQC, "
                            "RST_CurrencyCreditQC, RST_CurrencyDebitBQ, RST_CurrencyCreditBQ, RST_CurrencyDebitQM, "
                            "RST_CurrencyCreditQM, RST_QuantityDebitQC, RST_QuantityCreditQC, RST_QuantityDebitBQ, "
                            "RST_QuantityCreditBQ, RST_QuantityDebitQM, RST_QuantityCreditQM FROM TBL_Rest "
                            "WHERE RST_Range = ?"),
                        p));
    EXPECT_EQ(items, stored(QStringLiteral("SELECT CSR_AccCode || ' ' || CSR_HSType || ' ' || CSR_HSId, "
                                           "CSR_DebitAmountQC, CSR_CreditAmountQC, CSR_DebitAmountBQ, "
                                           "CSR_CreditAmountBQ, CSR_DebitAmountQM, CSR_CreditAmountQM "
                                           "FROM TBL_FZHSRest WHERE CSR_Range = ?"),
                            p));
    if (p == 12) {
      // The parties of the account and its child add up to their rows, full-width ids apart.
      EXPECT_EQ(Item(QStringLiteral("1131"), QStringLiteral("Ａ1"), 12), QStringLiteral("0/30 0/0 0/30"));
      EXPECT_EQ(Item(QStringLiteral("1131"), QStringLiteral("ａ1"), 12), QStringLiteral("12.5/0 0/0 12.5/0"));
      EXPECT_EQ(Item(QStringLiteral("1131"), QStringLiteral("K2"), 12), QStringLiteral("117.11/0 0/0 117.11/0"));
      EXPECT_EQ(Item(QStringLiteral("212101"), QStringLiteral("Ａ1"), 12), QStringLiteral("0/0.3 0/0 0/0.3"));
      EXPECT_EQ(Item(QStringLiteral("212101"), QStringLiteral("ａ1"), 12), QStringLiteral("0/0 40/0 40/0"));
    }
  }
}

// A reader of an open month's balances gets the item rows that hold a figure, as the close would
// store them less its rows at nothing, and a reader of some accounts' parties gets those alone.
// January, open: 1131 kept by party opens with K1 300 and takes 50 from K3 (its line names "k3");
// 1133, kept by party and by clerk, takes 20 from K2 and opens with clerk Z1's 70 (a dimension no
// line of the month names); K2 on 1131 has nothing and no row.
TEST_F(ProvisionalTest, HeldItemRowsAreTheItemsWithAFigureAndNamedAccountsKeepOnlyTheirParties) {
  OpenYear();
  ASSERT_TRUE(Database::ExecuteBatch({
      {QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD, ACC_FZHS, ACC_Quantity) "
                      "VALUES ('1133', '其他应收款', 1, '1010', 0)")},
      {QStringLiteral("INSERT INTO TBL_Clerk (CLK_Id, CLK_Name) VALUES ('Z1', '张')")},
      {QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountQM, "
                      "CSR_CreditAmountQM) VALUES ('1133', 3, 'Z1', 0, 70, 0), ('1131', 1, 'K2', 0, 0, 0)")},
      {QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM) VALUES ('1133', 0, 70)")},
  }));
  Voucher(1, QStringLiteral("2009-01-10"), 1, {QStringLiteral("1131:50:0:0:0:0:0:k3"), QStringLiteral("5101:0:50")});
  Voucher(2, QStringLiteral("2009-01-12"), 0, {QStringLiteral("1133:20:0:0:0:0:0:K2"), QStringLiteral("100201:0:20")});

  const auto text = [](const PeriodRows::PeriodSet& rows) {
    QStringList items;
    for (const PeriodRows::ItemRow& r : rows.Items) {
      if (r.Amount.QC.Debit == 0 && r.Amount.QC.Credit == 0 && r.Amount.BQ.Debit == 0 && r.Amount.BQ.Credit == 0) continue;
      items << QStringLiteral("%1 %2 %3 %4/%5 %6/%7")
                   .arg(r.AccCode)
                   .arg(r.HSType)
                   .arg(r.HSId)
                   .arg(r.Amount.BQ.Debit)
                   .arg(r.Amount.BQ.Credit)
                   .arg(r.Amount.QM.Debit)
                   .arg(r.Amount.QM.Credit);
    }
    return items;
  };
  const auto every = ModClose::ProvisionalRows(1, PeriodRows::ItemRows::Every);
  const auto held = ModClose::ProvisionalRows(1, PeriodRows::ItemRows::Held);
  const auto named = ModClose::ProvisionalRows(1, PeriodRows::ItemRows::Held, {QStringLiteral("113")});
  const auto oneAccount = ModClose::ProvisionalRows(1, PeriodRows::ItemRows::Held, {QStringLiteral("1131")});
  ASSERT_TRUE(every && held && named && oneAccount);
  const QStringList figures{QStringLiteral("1131 1 K1 0/0 300/0"), QStringLiteral("1131 1 K3 50/0 50/0"),
                            QStringLiteral("1133 1 K2 20/0 20/0"), QStringLiteral("1133 3 Z1 0/0 70/0")};
  EXPECT_EQ(text(*every), figures);
  EXPECT_EQ(text(*held), figures);
  EXPECT_EQ(held->Items.size(), figures.size()) << "no row at nothing";
  EXPECT_EQ(text(*named), figures.mid(0, 3)) << "the parties alone";
  EXPECT_EQ(text(*oneAccount), figures.mid(0, 2));
  EXPECT_EQ(oneAccount->Items.size(), 2u);
  // The accounts' own rows are the same whichever items come with them.
  for (const auto* rows : {&*held, &*named, &*oneAccount}) {
    ASSERT_EQ(rows->Accounts.size(), every->Accounts.size());
    for (size_t i = 0; i < rows->Accounts.size(); ++i) {
      EXPECT_EQ(rows->Accounts[i].Code, every->Accounts[i].Code);
      EXPECT_EQ(rows->Accounts[i].Amount.QM.Debit, every->Accounts[i].Amount.QM.Debit);
      EXPECT_EQ(rows->Accounts[i].Amount.QM.Credit, every->Accounts[i].Amount.QM.Credit);
    }
  }
}

}  // namespace
