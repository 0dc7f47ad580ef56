// The asset list: which cards it lists by their entry date, the eight columns of a row, and the
// delete of a card with its voucher as one transaction.

#include <gtest/gtest.h>

#include <QDate>

#include "assets/AssetList.h"
#include "assets/GLInfo.h"
#include "data/Database.h"
#include "report/GridModel.h"
#include "support/AppTestFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/UnreadRows.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"

namespace {

// Tests run against a year file of 2009 that Open makes ready; cards go in through ClsGLInfo::Save
// and vouchers through ModBill::InsertBill, with direct SQL for states those calls are not used
// for here. Rows reads the cards back and has ModAssetList build the list from them, while the
// delete tests call DeleteRefusal and DeleteCardWithBill. Books and Traces turn the stored state
// into one line of text, so a test can compare the file before and after a delete. Open must come
// first in a test, since the other helpers work on the set it opened. The rule and grid tests use
// no set at all.
class AssetListTest : public AppTestFolder {
 protected:
  // The set of 2009 with periods 1..closedThrough closed: the current period is the next one.
  void Open(int closedThrough) {
    SetState state;
    state.closedThrough = closedThrough;
    OpenSet(QStringLiteral("资产"), 2009, state);
    LogOn(QStringLiteral("主管"));
  }

  // Apart from code, entry date, flag and depreciation account the cards are alike, so a test that
  // needs another difference writes it with SQL afterwards. The ASSERT needs a void function, and
  // when it fails it leaves this helper alone: the test body goes on.
  static void Card(const QString& id, const QString& inDate, int isClean = 0,
                   const QString& depAccount = QStringLiteral("1502")) {
    ClsGLInfo card;
    card.GDZCId = id;
    card.GDZCName = QStringLiteral("设备") + id;
    card.GDZCType = 2;
    card.GDZCInDate = inDate;
    card.GDZCAccCode = QStringLiteral("1501");
    card.LJZJAccCode = depAccount;
    card.RZYZ = 1234.5;
    card.YJJCZL = QStringLiteral("5");
    card.UseMonth = 60;
    ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew)) << id.toStdString();
    // The flag is written past Save, which lets a test store a value such as 7. With 0 nothing is
    // updated and the card keeps what Save stored.
    if (isClean != 0) Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_IsClean = ? WHERE GLI_GDZCId = ?"), {isClean, id});
  }

  // A two-line voucher of the date, with one current-account item row of its own.
  static void Voucher(qint32 id, qint32 no, const QDate& date) {
    // The two lines balance, 800 debit on 1501 against 800 credit on 1002. The bill goes in as a
    // whole through InsertBill, so the lines must be added before that call.
    ClsBillMaster bill;
    bill.MasterId = id;
    bill.BillType = 4;
    bill.no = no;
    bill.EnterDate = date;
    bill.Enter = QStringLiteral("主管");
    for (const auto& [account, debit, credit] : {std::tuple{"1501", 800.0, 0.0}, std::tuple{"1002", 0.0, 800.0}}) {
      auto line = std::make_shared<ClsBillDetail>();
      line->SetMasterId(id);
      line->SetExplanation(QStringLiteral("购入设备"));
      line->SetAccountCode(QString::fromLatin1(account));
      line->SetDebitAmount(debit);
      line->SetCreditAmount(credit);
      bill.AddBillDetail(line);
    }
    ASSERT_TRUE(ModBill::InsertBill(bill)) << Database::LastError().toStdString();
    // The item row is inserted directly and on account 1131, which neither line uses. It gives a
    // voucher exactly one row in TBL_Business to count, tied to it by DTL_MasterId.
    Exec(QStringLiteral("INSERT INTO TBL_Business (DTL_MasterId, DTL_AccountCode, DTL_DebitAmount, DTL_Date) "
                        "VALUES (?, '1131', 800, ?)"),
         {id, DbValue(date)});
  }

  // A negative result is the failure; 0 passes, so a statement that matches no row is accepted, as
  // when a table is cleared that is already empty.
  static void Exec(const QString& sql, const DbParams& params = {}) {
    ASSERT_GE(Database::ExecuteSql(sql, params), 0) << Database::LastError().toStdString() << " " << sql.toStdString();
  }
  // A query that gives no value yields -1, which cannot be mistaken for a count of 0: a failed
  // read in Traces shows up as a mismatch instead of as a deleted row.
  static int Count(const QString& sql, const DbParams& params = {}) {
    const auto value = Database::GetValue(sql, params);
    return value ? value->ToInt() : -1;
  }
  static QString Text(const QString& sql) {
    const auto value = Database::GetValue(sql);
    EXPECT_TRUE(value.has_value()) << Database::LastError().toStdString();
    return value ? value->ToString() : QString();
  }

  // The whole year file as far as a card delete may touch it: every voucher "id:no", every card
  // "code:clean:acquisition:disposal", and the lines and item rows counted.
  static QString Books() {
    return Text(QStringLiteral(
        "SELECT ifnull((SELECT group_concat(v, ' ') FROM (SELECT VCH_MasterId || ':' || VCH_No AS v FROM "
        "TBL_BillMaster ORDER BY VCH_MasterId)), '') || ' | ' || ifnull((SELECT group_concat(c, ' ') FROM (SELECT "
        "GLI_GDZCId || ':' || GLI_IsClean || ':' || GLI_GDZCAddBillId || ':' || GLI_GDZCCutBillId AS c FROM "
        "TBL_GLInfo ORDER BY GLI_GDZCId)), '') || ' | lines ' || (SELECT count(*) FROM TBL_BillDetail) || ' items ' || "
        "(SELECT count(*) FROM TBL_Business)"));
  }

  // Everything a card and its voucher leave in the year file, as one line.
  static QString Traces(const QString& card, qint32 voucher) {
    return QStringLiteral("card %1 header %2 lines %3 items %4")
        .arg(Count(QStringLiteral("SELECT count(*) FROM TBL_GLInfo WHERE GLI_GDZCId = ?"), {card}))
        .arg(Count(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {voucher}))
        .arg(Count(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_MasterId = ?"), {voucher}))
        .arg(Count(QStringLiteral("SELECT count(*) FROM TBL_Business WHERE DTL_MasterId = ?"), {voucher}));
  }

  // The cards are read from the database at each call, which makes a call stand for a reload. If
  // the read or the build fails, the expectation is recorded and an empty list returned, so
  // callers assert the size before they index.
  static std::vector<ModAssetList::Row> Rows(int year, int period) {
    const auto cards = ModGLInfo::GetGLInfoColl();
    EXPECT_TRUE(cards.has_value());
    const auto rows = cards ? ModAssetList::BuildRows(*cards, year, period) : std::nullopt;
    EXPECT_TRUE(rows.has_value());
    return rows.value_or(std::vector<ModAssetList::Row>{});
  }
  static QStringList Codes(const std::vector<ModAssetList::Row>& rows) {
    QStringList codes;
    for (const auto& row : rows) codes << row.code;
    return codes;
  }
};

// --- rows -----------------------------------------------------------------------------------------

TEST(AssetListRules, EntryDatesAgainstThePeriod) {
  struct Case {
    const char* inDate;
    int period;
    bool listed;
    bool inPeriodMonth;
  };
  // The month alone does not decide: 2008-12-31 against period 12 is listed but not in the
  // period's month, because the year differs. Unpadded text rules out comparing strings, since
  // "2009-3-31" sorts after "2009-12-01". An empty date and month 13 answer false to both
  // questions.
  const Case cases[] = {
      {"2008-12-31", 1, true, false},   // an earlier year, whatever its month
      {"2008-12-31", 12, true, false},
      {"2009-03-01", 3, true, true},    // the current period itself
      {"2009-3-31", 3, true, true},     // unpadded texts read the same
      {"2009-02-28", 3, true, false},
      {"2009-04-01", 3, false, false},  // a later period of the year
      {"2010-01-15", 12, false, false}, // a later year
      {"", 3, false, false},
      {"2009-13-01", 3, false, false},
  };
  for (const Case& c : cases) {
    const QString in = QString::fromLatin1(c.inDate);
    EXPECT_EQ(ModAssetList::IsListed(in, 2009, c.period), c.listed) << c.inDate << " period " << c.period;
    EXPECT_EQ(ModAssetList::IsInPeriodMonth(in, 2009, c.period), c.inPeriodMonth) << c.inDate << " period " << c.period;
  }
}

TEST_F(AssetListTest, ListsTheCardsOnTheBooksByTheCurrentPeriodWithTheirEightColumns) {
  Open(2);  // current period 3
  Card(QStringLiteral("A1"), QStringLiteral("2008-11-05"));
  Card(QStringLiteral("A2"), QStringLiteral("2009-03-31"), 1);
  Card(QStringLiteral("A3"), QStringLiteral("2009-04-01"));
  Card(QStringLiteral("A4"), QStringLiteral("2009-02-10"), 7);
  ScriptedPrompter prompter;

  // The year and period are arguments and not taken from the set, which is why the last check can
  // ask for period 12 while the set stands at period 3. A3, dated one day after the end of March,
  // is the card that makes the difference.
  const std::vector<ModAssetList::Row> rows = Rows(2009, 3);
  EXPECT_EQ(Codes(rows), (QStringList{"A1", "A2", "A4"}));
  ASSERT_EQ(rows.size(), 3u);
  const ModAssetList::Row& first = rows[0];
  EXPECT_EQ(first.name, QStringLiteral("设备A1"));
  EXPECT_EQ(first.inDate, QStringLiteral("2008-11-05"));
  EXPECT_EQ(first.useMonth, 60);
  // 1234.5 has an exact binary form, so plain equality is enough here.
  EXPECT_EQ(first.value, 1234.5);
  EXPECT_EQ(first.residualRate, QStringLiteral("5%"));
  // The text joins the code, a dash and the chart's name, and its trailing space is part of what
  // is compared. An account the chart lacks leaves the name out: "9999 - ".
  EXPECT_EQ(first.depAccount, QStringLiteral("1502 - 累计折旧 "));
  EXPECT_EQ(first.clean, QStringLiteral("未清理"));
  EXPECT_EQ(rows[1].clean, QStringLiteral("已清理"));
  EXPECT_EQ(rows[2].clean, QString()) << "a flag other than 0 or 1 shows nothing";
  EXPECT_TRUE(prompter.Texts().isEmpty());

  // With the year closed the last period counts: every card of the year is listed.
  EXPECT_EQ(Codes(Rows(2009, 12)), (QStringList{"A1", "A2", "A3", "A4"}));
}

TEST_F(AssetListTest, ACardOnADepreciationAccountTheChartLacksIsListedAndReportedAtEveryReload) {
  Open(0);
  Card(QStringLiteral("B1"), QStringLiteral("2008-06-01"), 0, QStringLiteral("9999"));
  Card(QStringLiteral("B2"), QStringLiteral("2008-06-01"), 0, QStringLiteral("9999"));
  ScriptedPrompter prompter;
  // Two reloads of two cards must give four messages. Both cards share the account 9999, so the
  // count also shows that the message is given per card, not once per account, and that the first
  // reload does not silence the second.
  for (int reload = 0; reload < 2; ++reload) {
    const std::vector<ModAssetList::Row> rows = Rows(2009, 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].depAccount, QStringLiteral("9999 - "));
  }
  const QString b1 = QStringLiteral("固定资产清单：[设备B1] 的折旧科目：[9999] 设置出错！");
  const QString b2 = QStringLiteral("固定资产清单：[设备B2] 的折旧科目：[9999] 设置出错！");
  EXPECT_EQ(prompter.Texts(), (QStringList{b1, b2, b1, b2}));
}

TEST(AssetListGrid, FillsShadesLocksAndBlanksZeroValues) {
  GridModel grid;
  ModAssetList::LayOutGrid(grid);
  ASSERT_EQ(grid.ColumnCount(), 8);
  EXPECT_EQ(grid.HeaderText(1, 1), QStringLiteral("固定资产编号"));
  EXPECT_EQ(grid.HeaderText(1, 8), QStringLiteral("累计折旧科目"));
  // The three rows differ in their value alone, so a difference in style between them can come
  // just from their position. Grid rows and columns count from 1, the vector from 0: rows[1], with
  // the zero value, is grid row 2.
  std::vector<ModAssetList::Row> rows(3);
  rows[0] = {QStringLiteral("C1"), QStringLiteral("车"), QStringLiteral("2008-01-01"), 48, 1234567.891,
             QStringLiteral("5%"), QStringLiteral("未清理"), QStringLiteral("1502 - 累计折旧 ")};
  rows[1] = rows[0];
  rows[1].value = 0;
  rows[2] = rows[0];
  ModAssetList::FillGrid(grid, rows);

  ASSERT_EQ(grid.RowCount(), 3);
  // The value is rounded to two decimals and grouped by thousands: 1234567.891 shows as
  // 1,234,567.89.
  EXPECT_EQ(grid.Text(1, ModAssetList::Col::Value), QStringLiteral("1,234,567.89"));
  EXPECT_EQ(grid.Text(1, ModAssetList::Col::UseMonth), QStringLiteral("48"));
  EXPECT_EQ(grid.Text(2, ModAssetList::Col::Value).trimmed(), QString()) << "a zero value shows blank";
  // The shading falls on the second row and not on the first or third. Looking at column 8 as well
  // as column 1 shows that it reaches the last column.
  EXPECT_FALSE(grid.Style(1, 1).hasBackColor);
  EXPECT_TRUE(grid.Style(2, 8).hasBackColor);
  EXPECT_EQ(grid.Style(2, 8).backColor, Grid::MakeRgb(249, 244, 251));
  EXPECT_FALSE(grid.Style(3, 8).hasBackColor);
  EXPECT_EQ(grid.Style(1, ModAssetList::Col::Clean).hAlign, Grid::HAlign::Right);
  EXPECT_EQ(grid.Style(1, ModAssetList::Col::InDate).hAlign, Grid::HAlign::Center);
  for (int col = 1; col <= 8; ++col) EXPECT_TRUE(grid.Style(3, col).locked) << col;
  // Column 7 has a line on its left, while the last column has none on its right.
  EXPECT_EQ(grid.Style(1, 7).borders.left.style, Grid::LineStyle::Solid);
  EXPECT_EQ(grid.Style(1, 8).borders.right.style, Grid::LineStyle::None);

  // A reload with fewer rows starts the shading again from row 2.
  ModAssetList::FillGrid(grid, {rows[0]});
  EXPECT_EQ(grid.RowCount(), 1);
}

TEST(AssetListGrid, ExportHeaderIsOneRowOfEightCells) {
  // The list holds a single string, the whole header row, with its cells parted by commas in the
  // order of the grid's columns. Moving a column in the grid means moving its title here too.
  EXPECT_EQ(ModAssetList::GetExportHeader(),
            QStringList{QStringLiteral(
                "1:固定资产编号,1:固定资产名称,1:入账日期,1:预计使用月份,1:原值,1:残值率,1:是否清理,1:累计折旧科目")});
}

// --- the delete --------------------------------------------------------------------------------------

TEST_F(AssetListTest, DeletesTheCardWithItsVoucherLinesAndItemsAndClosesTheNumberGap) {
  Open(0);
  struct Case {
    const char* name;
    int addId;
    int cutId;
    qint32 voucher;  // the voucher that must go; 0 for none
  };
  // 40000 lies above 32767, so an id squeezed into a signed 16-bit number would become -25536 and
  // miss the voucher.
  const Case cases[] = {
      {"acquisition voucher", 40000, 0, 40000},  // an id past 16 bits
      {"no voucher", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Voucher 7 of the pass before is still on file and would meet its own id again. The card
    // needs no clearing, because the delete under test has removed it. The lines are not cleared
    // by name: the two expected for voucher 7 rely on their going with the header.
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
    Exec(QStringLiteral("DELETE FROM TBL_Business"));
    Card(QStringLiteral("D1"), QStringLiteral("2009-01-10"));
    // There is no WHERE because D1 is the one card on file at this point.
    Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCAddBillId = ?, GLI_GDZCCutBillId = ?"), {c.addId, c.cutId});
    if (c.voucher != 0) Voucher(c.voucher, 1, QDate(2009, 1, 31));
    Voucher(7, 2, QDate(2009, 1, 20));  // another voucher of the month, numbered after it

    EXPECT_EQ(ModAssetList::GetCardBillId(QStringLiteral("D1")), c.voucher);
    // An empty text means the delete is allowed. It is not the same as nullopt, which stands for a
    // read that failed, so this comparison also proves that the reads succeeded.
    EXPECT_EQ(ModAssetList::DeleteRefusal(QStringLiteral("D1")), QString());
    EXPECT_TRUE(ModAssetList::DeleteCardWithBill(QStringLiteral("D1")).Deleted());

    EXPECT_EQ(Traces(QStringLiteral("D1"), c.voucher), QStringLiteral("card 0 header 0 lines 0 items 0"));
    // No card has the code "-", so the card count is 0 and the rest shows that voucher 7 kept its
    // header, two lines and item row.
    EXPECT_EQ(Traces(QStringLiteral("-"), 7), QStringLiteral("card 0 header 1 lines 2 items 1"));
    // With voucher 1 of January gone, number 2 moves down to 1; where no voucher was deleted there
    // is no gap and it stays 2.
    EXPECT_EQ(Count(QStringLiteral("SELECT VCH_No FROM TBL_BillMaster WHERE VCH_MasterId = 7")), c.voucher != 0 ? 1 : 2);
  }
}

// A card stays while the books still need its vouchers: a reversal negates its acquisition
// voucher (deleting that would leave the reversal negating nothing), or the card has been disposed
// of (its disposal voucher, perhaps of a later month, would stay without a card).
TEST_F(AssetListTest, ADisposedCardOrOneWhoseVoucherIsReversedIsNotDeleted) {
  Open(0);
  struct Case {
    const char* name;
    int addId;
    int cutId;
    int isClean;
    bool reversed;  // voucher 10 reverses the acquisition voucher 9
    const char* refusal;
  };
  const char* disposed = "该固定资产已清理，不能删除。";
  // Either sign of a disposal is enough, the flag or a disposal voucher id, and the cases set them
  // singly and together. In the last case both reasons apply, and the disposal is the one told.
  const Case cases[] = {
      {"acquisition voucher reversed", 9, 0, 0, true, "凭证[记账-001]已被冲销，请先删除冲销凭证。"},
      {"disposed later, the acquisition voucher kept on the card", 9, 11, 1, false, disposed},
      {"disposal voucher only", 0, 11, 1, false, disposed},
      {"disposal voucher not yet marked on the card", 9, 11, 0, false, disposed},
      {"marked disposed without a voucher", 9, 0, 1, false, disposed},
      {"disposed, its acquisition voucher reversed", 9, 11, 1, true, disposed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
    Exec(QStringLiteral("DELETE FROM TBL_Business"));
    // The delete is refused in this test, so the card survives a pass and has to be cleared before
    // R1 is saved again.
    Exec(QStringLiteral("DELETE FROM TBL_GLInfo"));
    Card(QStringLiteral("R1"), QStringLiteral("2009-01-10"), c.isClean);
    Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCAddBillId = ?, GLI_GDZCCutBillId = ?"), {c.addId, c.cutId});
    Voucher(9, 1, QDate(2009, 1, 31));
    Voucher(7, 2, QDate(2009, 1, 20));
    if (c.reversed) {
      Voucher(10, 3, QDate(2009, 1, 31));
      // The reversal is entered as an ordinary voucher; these two columns are what make it one,
      // with VCH_RelatedID naming the voucher it negates.
      Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_RelatedID = 9, VCH_RedBlue = 1 WHERE VCH_MasterId = 10"));
    }
    Voucher(11, 1, QDate(2009, 2, 15));
    // The state is taken after the last setup write, so a later difference can come just from the
    // calls under test.
    const QString before = Books();

    // The acquisition voucher goes before the disposal voucher: ids 9 and 11 give 9, while 0 and
    // 11 give 11.
    EXPECT_EQ(ModAssetList::GetCardBillId(QStringLiteral("R1")), c.addId != 0 ? c.addId : c.cutId);
    const std::optional<QString> refusal = ModAssetList::DeleteRefusal(QStringLiteral("R1"));
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->toStdString(), c.refusal);
    // Judged again inside the delete's write, and refused in the same words.
    const ModAssetList::CardDeletion deletion = ModAssetList::DeleteCardWithBill(QStringLiteral("R1"));
    EXPECT_EQ(deletion.step, ModAssetList::CardDeletion::Step::Refused);
    EXPECT_EQ(deletion.refusal.toStdString(), c.refusal);
    EXPECT_EQ(Books().toStdString(), before.toStdString());
  }
}

// A read that fails is no answer: neither "the card has no voucher" nor "nothing reverses it".
TEST_F(AssetListTest, AFailedReadDeletesNothing) {
  Open(0);
  Card(QStringLiteral("F1"), QStringLiteral("2009-01-10"));
  Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCAddBillId = 9"));
  Voucher(9, 1, QDate(2009, 1, 31));
  Voucher(7, 2, QDate(2009, 1, 20));
  const QString before = Books();
  struct Case {
    const char* read;
    const char* table;
    const char* column;  // renamed away for the delete: every read of it fails, the writes still run
  };
  const Case cases[] = {
      {"the card's vouchers", "TBL_GLInfo", "GLI_GDZCAddBillId"},
      {"whether a reversal names the voucher", "TBL_BillMaster", "VCH_RelatedID"},
      {"whether the voucher's month is closed", "TBL_Range", "Flag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read);
    const QString table = QString::fromLatin1(c.table);
    const QString column = QString::fromLatin1(c.column);
    Exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO Unread").arg(table, column));
    // Both results are kept in variables and judged after the column has its name back. Books
    // reads GLI_GDZCAddBillId itself, and the next case needs the table as it was.
    const std::optional<QString> refusal = ModAssetList::DeleteRefusal(QStringLiteral("F1"));
    const ModAssetList::CardDeletion::Step deleted = ModAssetList::DeleteCardWithBill(QStringLiteral("F1")).step;
    Exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN Unread TO %2").arg(table, column));
    EXPECT_EQ(refusal, std::nullopt);
    // Failed is kept apart from Refused: a refusal carries words about the card, while here no
    // judgement could be made.
    EXPECT_EQ(deleted, ModAssetList::CardDeletion::Step::Failed);
    EXPECT_EQ(Books().toStdString(), before.toStdString());
  }
}

// A voucher without a date has its items in the open year's: a year that cannot be read has been
// told, and the delete stops there with nothing deleted.
TEST_F(AssetListTest, AnUndatedVoucherWhoseYearIsUnreadStopsTheDeleteAfterTheOneMessage) {
  Open(0);
  ScriptedPrompter prompter;
  Card(QStringLiteral("U1"), QStringLiteral("2009-01-10"));
  Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCAddBillId = 9"));
  Voucher(9, 1, QDate(2009, 1, 31));
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_EnterDate = NULL WHERE VCH_MasterId = 9"));
  const QString before = Books();
  {
    // The block bounds how long the year stays unreadable. It must end before the second delete,
    // which needs the year.
    const UnreadRows unread(QStringLiteral("TBL_AccountWrapInfo"), QStringLiteral("AWI_KJND"), QStringLiteral("1"));
    EXPECT_EQ(ModAssetList::DeleteCardWithBill(QStringLiteral("U1")).step, ModAssetList::CardDeletion::Step::Told);
  }
  // Told, unlike Failed, means the user has already had the message, and the list of exactly one
  // text checks that the delete adds none of its own.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
  EXPECT_EQ(Books().toStdString(), before.toStdString());
  // The year read, the same delete goes ahead.
  EXPECT_TRUE(ModAssetList::DeleteCardWithBill(QStringLiteral("U1")).Deleted());
}

TEST_F(AssetListTest, AFailureAnywhereInTheDeleteLeavesCardAndVoucherAsTheyWere) {
  Open(0);
  // One trigger is set for each of three tables the delete empties. Whatever order the delete
  // takes, at least one refusal comes after other rows have gone, and those must be brought back.
  const char* triggers[] = {
      "CREATE TRIGGER refuse BEFORE DELETE ON TBL_GLInfo BEGIN SELECT RAISE(ABORT, 'refused'); END",
      "CREATE TRIGGER refuse BEFORE DELETE ON TBL_BillMaster BEGIN SELECT RAISE(ABORT, 'refused'); END",
      "CREATE TRIGGER refuse BEFORE DELETE ON TBL_Business BEGIN SELECT RAISE(ABORT, 'refused'); END",
  };
  // The card and voucher are stored once, before the loop, so each later pass also depends on the
  // one before having left them whole.
  Card(QStringLiteral("E1"), QStringLiteral("2009-01-10"));
  Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCAddBillId = 9"));
  Voucher(9, 1, QDate(2009, 1, 31));
  for (const char* trigger : triggers) {
    SCOPED_TRACE(trigger);
    Exec(QString::fromLatin1(trigger));
    EXPECT_EQ(ModAssetList::DeleteCardWithBill(QStringLiteral("E1")).step, ModAssetList::CardDeletion::Step::Failed);
    EXPECT_EQ(Traces(QStringLiteral("E1"), 9), QStringLiteral("card 1 header 1 lines 2 items 1"));
    // The triggers share one name, so the next could not be created while this one stands.
    Exec(QStringLiteral("DROP TRIGGER refuse"));
  }
}

}  // namespace
