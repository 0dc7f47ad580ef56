// The 固定资产 sheet's core: cards by category with their subtotals and one total, a category that
// is gone, the card sums in the amount sheet's 1501 and 1502 rows, and the card delete.

#include <gtest/gtest.h>

#include "data/Database.h"
#include "opening/AssetSheet.h"
#include "opening/OpeningSheets.h"
#include "report/GridModel.h"
#include "support/OpeningSet.h"
#include "support/TwoLineVoucher.h"

namespace {

using namespace Opening;

// Makes an unsaved card whose eight figures follow from two. Card(..., 1000, 200) has cost 1000,
// 100 added, 10 removed and 1090 left, and depreciation 200, 20 added, 2 removed and 218 left. A
// depreciation of 0 makes that whole group zero, which the sheet shows as empty cells.
ModGLInfo::CardPtr Card(const char* id, int type, const QString& assetAcc, const QString& depAcc, double cost,
                        double depreciation) {
  auto card = std::make_shared<ClsGLInfo>();
  card->GDZCId = QString::fromLatin1(id);
  card->GDZCName = QStringLiteral("设备") + card->GDZCId;
  // Must equal the number of a category in Categories() for the card to show a category name.
  card->GDZCType = type;
  card->GDZCAccCode = assetAcc;
  card->LJZJAccCode = depAcc;
  // Lies before the start date 2009-04-01 used by the fixture below, so such a card was on file
  // before the set began.
  card->GDZCInDate = QStringLiteral("2008-03-15");
  // Four distinct figures per group, so that a column swapped or summed twice shows.
  card->GDZCAmountNC = cost;
  card->GDZCAmountAdd = cost / 10;
  card->GDZCAmountCut = cost / 100;
  card->GDZCAmountQC = cost + cost / 10 - cost / 100;
  card->LJZJAmountNC = depreciation;
  card->LJZJAmountAdd = depreciation / 10;   // added this year: credit
  card->LJZJAmountCut = depreciation / 100;  // removed this year: debit
  card->LJZJAmountQC = depreciation + depreciation / 10 - depreciation / 100;
  return card;
}

// The last argument of Create is the number that a card's type refers to: type 1 shows 机器设备, type
// 2 shows 运输设备, and another number finds no category.
ModCommonKind::KindList Categories() {
  ClsCommonKind machines;
  machines.Create(ClsCommonKind::AssetCategories, QStringLiteral("机器设备"), QStringLiteral("5"), QStringLiteral("10"), 1);
  ClsCommonKind vehicles;
  vehicles.Create(ClsCommonKind::AssetCategories, QStringLiteral("运输设备"), QStringLiteral("5"), QStringLiteral("4"), 2);
  return {machines, vehicles};
}

// A row as "类别|编号|名称|c4|...|c11", the cells as shown.
QString RowText(const GridModel& grid, int row) {
  // Columns count from 1, and an empty cell leaves nothing between its bars, so "||||" at the end
  // of a row is a depreciation group without figures.
  QStringList cells;
  for (int c = 1; c <= AssetCol::Count; ++c) cells << grid.Text(row, c);
  return cells.join(QLatin1Char('|'));
}

// The columns are laid out before the rows are filled in. Header rows are counted apart from
// RowCount, so the result holds only cards, subtotals and the total.
QStringList SheetText(const ModGLInfo::CardList& cards) {
  GridModel grid(0, 0);
  LayOutAssetSheet(grid);
  FillAssetSheet(grid, cards, Categories());
  QStringList rows;
  for (int r = 1; r <= grid.RowCount(); ++r) rows << RowText(grid, r);
  return rows;
}

TEST(AssetSheet, CardsAreGroupedByCategoryWithASubtotalEachAndOneTotal) {
  const ModGLInfo::CardList cards = {Card("A1", 1, "1501", "1502", 1000, 200), Card("A2", 1, "1501", "1502", 2000, 400),
                                     Card("B1", 2, "1501", "1502", 500, 0)};
  // The total adds each card once and leaves the subtotals out: 1,000 + 2,000 + 500 = 3,500. In
  // the depreciation group the debit column, the removals, comes before the credit column, so A1
  // reads 2.00 and then 20.00. B1 has no depreciation and its cells stay empty in its subtotal
  // too.
  const QStringList expected = {
      "机器设备|A1|设备A1|1,000.00|100.00|10.00|1,090.00|200.00|2.00|20.00|218.00",
      "机器设备|A2|设备A2|2,000.00|200.00|20.00|2,180.00|400.00|4.00|40.00|436.00",
      "||小  计|3,000.00|300.00|30.00|3,270.00|600.00|6.00|60.00|654.00",
      "运输设备|B1|设备B1|500.00|50.00|5.00|545.00||||",
      "||小  计|500.00|50.00|5.00|545.00||||",
      "||合  计|3,500.00|350.00|35.00|3,815.00|600.00|6.00|60.00|654.00"};
  EXPECT_EQ(SheetText(cards), expected);
}

TEST(AssetSheet, EdgeCasesOfTheRowsAndTheEmptyCells) {
  // A cost of 1 gives 1 + 0.1 - 0.01 = 1.09. The tiny cost 0.00000005 is below 1e-7, so even its
  // subtotal and total show nothing. Type 9 is in no category, yet its card keeps a group and a
  // subtotal of its own and counts in the total: 10 + 20 = 30.
  const struct {
    const char* name;
    ModGLInfo::CardList cards;
    QStringList rows;
  } cases[] = {
      {"no card: the total alone, empty", {}, {"||合  计||||||||"}},
      {"one card: card, subtotal, total",
       {Card("A1", 1, "1501", "1502", 1, 0)},
       {"机器设备|A1|设备A1|1.00|0.10|0.01|1.09||||", "||小  计|1.00|0.10|0.01|1.09||||",
        "||合  计|1.00|0.10|0.01|1.09||||"}},
      {"a figure of at most 1e-7 stays empty, in the totals too",
       {Card("A1", 1, "1501", "1502", 0.00000005, 0)},
       {"机器设备|A1|设备A1||||||||", "||小  计||||||||", "||合  计||||||||"}},
      // A category deleted from its list: the card shows no category and the sheet is whole.
      {"a category that is gone",
       {Card("X1", 9, "1501", "1502", 10, 0), Card("B1", 2, "1501", "1502", 20, 0)},
       {"|X1|设备X1|10.00|1.00|0.10|10.90||||", "||小  计|10.00|1.00|0.10|10.90||||",
        "运输设备|B1|设备B1|20.00|2.00|0.20|21.80||||", "||小  计|20.00|2.00|0.20|21.80||||",
        "||合  计|30.00|3.00|0.30|32.70||||"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SheetText(c.cards), c.rows) << c.name;
}

TEST(AssetSheet, TotalRowsHaveNoCodeAndEveryCellIsLocked) {
  GridModel grid(0, 0);
  LayOutAssetSheet(grid);
  // The second code has blanks around it on purpose; it must be read back from its row as "B1".
  FillAssetSheet(grid, {Card("A1", 1, "1501", "1502", 1, 0), Card(" B1 ", 2, "1501", "1502", 1, 0)}, Categories());
  // Two cards in two categories make five rows: card, subtotal, card, subtotal, total.
  ASSERT_EQ(grid.RowCount(), 5);
  const QString codes[] = {"A1", "", "B1", "", ""};
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(AssetCodeOfRow(grid, r), codes[r - 1]) << r;
  // Rows 0 and 6 lie just outside the filled rows 1 to 5 and must give an empty code, as the
  // subtotal rows do.
  EXPECT_EQ(AssetCodeOfRow(grid, 0), "");
  EXPECT_EQ(AssetCodeOfRow(grid, 6), "");
  for (int r = 1; r <= 5; ++r) {
    for (int c = 1; c <= AssetCol::Count; ++c) EXPECT_TRUE(grid.Style(r, c).locked) << r << "," << c;
  }
  EXPECT_EQ(grid.ColumnHeaderRows(), 2);
  // The first header row carries the name of a group of columns, the second the single column's
  // name.
  EXPECT_EQ(grid.HeaderText(1, AssetCol::DepYearOpening), "累计折旧");
  EXPECT_EQ(grid.HeaderText(2, AssetCol::DepDebit), "借方累计");
}

class AssetAccountsTest : public OpeningSetTest {
 protected:
  void SetUp() override {
    OpeningSetTest::SetUp();
    ASSERT_TRUE(OpenOpeningSet("2009-04-01"));
    // 1501 split in two, 1502 with one sub-account, and a stored 150102 figure the cards replace.
    Exec({QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ, ACC_Quantity, ACC_FZHS) "
                         "VALUES ('150101', '房屋', 2, 1, 'RMB', 0, '0000'), ('150102', '设备', 2, 1, 'RMB', 0, '0000'), "
                         "('1502', '累计折旧', 1, 2, 'RMB', 0, '0000'), ('150201', '房屋折旧', 2, 2, 'RMB', 0, '0000'), "
                         "('150202', '设备折旧', 2, 2, 'RMB', 0, '0000')"),
          QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM) VALUES ('150102', 3, 77)")});
    // Both cards use 150101 and 150201, which leaves 150102 and 150202 as accounts without a card.
    // The cost sums to 4,000 and the depreciation to 300.
    for (const auto& card : {Card("H1", 1, "150101", "150201", 1000, 200), Card("H2", 1, "150101", "150201", 3000, 100)}) {
      ASSERT_TRUE(card->Save(ClsGLInfo::SaveMode::AddNew));
    }
  }
  static QStringList Figures(const GridModel& grid, const QString& code) {
    for (int r = 1; r <= grid.RowCount(); ++r) {
      // The code is trimmed before it is compared, so blanks around it in the grid do not hide the
      // row.
      if (grid.Text(r, AmountCol::Code).trimmed() != code) continue;
      return {grid.Text(r, AmountCol::YearOpening), grid.Text(r, AmountCol::DebitMove), grid.Text(r, AmountCol::CreditMove),
              grid.Text(r, AmountCol::Opening)};
    }
    // A text of its own keeps a missing row apart from a listed row whose four cells are empty.
    return {QStringLiteral("not listed")};
  }
};

TEST_F(AssetAccountsTest, AmountSheetAssetRowsShowTheCardSumsOfTheirCode) {
  GridModel grid(0, 0);
  ASSERT_TRUE(FillSheet(grid, SheetKind::Amount, QStringLiteral("RMB")));
  // Runs after FillSheet because it replaces figures already in the grid, such as the stored 77 of
  // 150102.
  ASSERT_TRUE(SetGDZCAccountRows(grid));
  // For 150101 the additions are the debit and the removals the credit: 4,000 + 400 - 40 = 4,360.
  // For 150201 the sides change over: 300 - 3 + 30 = 327. The parents 1501 and 1502 show the same
  // sums, as no other sub-account has cards.
  const struct {
    const char* code;
    QStringList figures;  // year opening, debit, credit, opening
  } cases[] = {
      {"1501", {"4,000.00", "400.00", "40.00", "4,360.00"}},  // the parent: the cards of all its sub-accounts
      {"150101", {"4,000.00", "400.00", "40.00", "4,360.00"}},
      {"150102", {"", "", "", ""}},  // no card: empty, whatever was stored
      // Depreciation: the removals are the debit, the additions the credit.
      {"1502", {"300.00", "3.00", "30.00", "327.00"}},
      {"150201", {"300.00", "3.00", "30.00", "327.00"}},
      {"150202", {"", "", "", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(Figures(grid, QString::fromLatin1(c.code)), c.figures) << c.code;
  // The grid cell of 150102 is empty by now, while the table must still hold its 77.
  EXPECT_EQ(Stored(QStringLiteral("150102"), 3, QStringLiteral("RST_DebitAmountQM")), 77) << "nothing is written";
  // What the sheet stores for the rows is the cards' figures, on the account's side.
  const auto write = RowWriteOf(grid, SheetKind::Amount, [&] {
    // Looks up the grid row of 150201 by its code; 0 is no row of the sheet and stands for not
    // found.
    for (int r = 1; r <= grid.RowCount(); ++r) {
      if (grid.Text(r, 1) == QLatin1String("150201")) return r;
    }
    return 0;
  }());
  // Both the row write and its amount part are optional, so they are checked before the figures
  // are read.
  ASSERT_TRUE(write && write->amount);
  // The 327 left stands on the credit side, and the 3 removed this year is the period's debit.
  EXPECT_EQ(write->amount->qm.credit, 327);
  EXPECT_EQ(write->amount->bq.debit, 3);
}

TEST_F(AssetAccountsTest, DeleteTakesTheCardOfTheListOnlyAndTellsAFailure) {
  // The apostrophe would end a quoted SQL text early, so saving and deleting this card shows that
  // its code reaches the database whole.
  auto quoted = Card("Q'1", 2, "150102", "150202", 5, 0);
  ASSERT_TRUE(quoted->Save(ClsGLInfo::SaveMode::AddNew));
  // The list is read once and not refreshed, so the later calls still work from the three cards
  // loaded here; only count() follows the table.
  const auto cards = ModGLInfo::GetGLInfoColl();
  ASSERT_TRUE(cards);
  const auto count = [] { return Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_GLInfo"))->ToInt(); };
  // H9 is in no card of the list, so the call ends with NoCard and the table keeps its three rows.
  EXPECT_EQ(DeleteAssetCard(QStringLiteral("H9"), *cards), CardDelete::NoCard);
  EXPECT_EQ(DeleteAssetCard(QStringLiteral("h1"), *cards), CardDelete::NoCard) << "a code matches exactly";
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(DeleteAssetCard(QStringLiteral("Q'1"), *cards), CardDelete::Deleted);
  EXPECT_EQ(count(), 2);
  Exec({QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON TBL_GLInfo BEGIN SELECT RAISE(ABORT, 'kept'); END")});
  // H1 is in the list, but the trigger aborts its delete: that is Failed, not NoCard, and the row
  // stays.
  EXPECT_EQ(DeleteAssetCard(QStringLiteral("H1"), *cards), CardDelete::Failed);
  EXPECT_EQ(count(), 2);
}

// A card goes with its acquisition voucher, the voucher's month closing up behind it; a card the
// books still need (disposed of, its acquisition voucher reversed or in a closed month) stays, and
// so do its vouchers.
TEST_F(AssetAccountsTest, DeleteTakesTheAcquisitionVoucherAlongAndKeepsACardTheBooksNeed) {
  const auto text = [](const char* sql) { return Database::GetValue(QString::fromLatin1(sql))->ToString(); };
  // Cards, then vouchers as "id:no", then the count of voucher lines.
  const auto books = [&text]() -> QString {
    // Puts the books into one text. "H2 | 2:1 3:2 | 4" means that only card H2 is left, that
    // vouchers 2 and 3 now bear the numbers 1 and 2, and that they have four lines between them.
    return text("SELECT group_concat(GLI_GDZCId, ' ') FROM (SELECT GLI_GDZCId FROM TBL_GLInfo ORDER BY 1)") + " | " +
           text("SELECT group_concat(t, ' ') FROM (SELECT VCH_MasterId || ':' || VCH_No AS t FROM TBL_BillMaster "
                "ORDER BY VCH_MasterId)") +
           " | " + text("SELECT count(*) FROM TBL_BillDetail");
  };
  // Each refusal must leave all three vouchers with their two lines, six in all. Only the last
  // case deletes: voucher 1 goes with its card and the two behind it move up.
  const struct {
    const char* name;
    int cutId;
    // Set without a disposal voucher in the third case, to show that the mark alone is enough for
    // a refusal.
    int isClean;
    bool reversed;  // voucher 3 reverses H1's acquisition voucher 1
    bool aprilClosed;
    CardDelete outcome;
    const char* left;
  } cases[] = {
      {"acquisition voucher reversed", 0, 0, true, false, CardDelete::Refused, "H1 H2 | 1:1 2:2 3:3 | 6"},
      {"disposed of, its disposal voucher kept", 3, 1, false, false, CardDelete::Refused, "H1 H2 | 1:1 2:2 3:3 | 6"},
      {"marked disposed", 0, 1, false, false, CardDelete::Refused, "H1 H2 | 1:1 2:2 3:3 | 6"},
      {"acquisition voucher in a closed month", 0, 0, false, true, CardDelete::Refused, "H1 H2 | 1:1 2:2 3:3 | 6"},
      {"acquisition voucher that nothing reverses", 0, 0, false, false, CardDelete::Deleted, "H2 | 2:1 3:2 | 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the books back for each case. H1 is removed whether or not the last case deleted it, H2
    // stays from SetUp, and the April flag is written as 0 as well as 1 so that a closed month
    // does not carry over.
    Exec({QStringLiteral("DELETE FROM TBL_BillMaster"), QStringLiteral("DELETE FROM TBL_GLInfo WHERE GLI_GDZCId <> 'H2'"),
          QStringLiteral("UPDATE TBL_Range SET Flag = %1 WHERE Range = 4").arg(c.aprilClosed ? 1 : 0)});
    const auto card = Card("H1", 1, "150101", "150201", 1000, 200);
    ASSERT_TRUE(card->Save(ClsGLInfo::SaveMode::AddNew));
    // Three vouchers in April with equal ids and numbers, so a renumbering shows as a pair that
    // differs, such as 2:1.
    for (qint32 id = 1; id <= 3; ++id) StoreTwoLineVoucher(id, 4, id, QDate(2009, 4, 10), "150101", "1001", 800);
    // H1 came in with voucher 1 in April: a card on file before the start has no voucher of the year.
    Exec({QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCAddBillId = 1, GLI_GDZCCutBillId = %1, GLI_IsClean = %2, "
                         "GLI_GDZCInDate = '2009-04-10' WHERE GLI_GDZCId = 'H1'")
              .arg(c.cutId)
              .arg(c.isClean)});
    if (c.reversed) {
      // Voucher 3 points back to voucher 1 through VCH_RelatedID, which is what makes voucher 1
      // count as reversed.
      Exec({QStringLiteral("UPDATE TBL_BillMaster SET VCH_RelatedID = 1, VCH_RedBlue = 1 WHERE VCH_MasterId = 3")});
    }
    // Loaded after the updates above, so that the cards carry this case's voucher ids and disposal
    // mark.
    const auto cards = ModGLInfo::GetGLInfoColl();
    ASSERT_TRUE(cards);
    // The outcome and the books are both compared, since a refusal that had already removed
    // something would still return Refused.
    EXPECT_EQ(DeleteAssetCard(QStringLiteral("H1"), *cards), c.outcome);
    EXPECT_EQ(books().toStdString(), c.left);
  }
}

TEST_F(AssetAccountsTest, TheSheetListOffersTheAssetSheetAfterTheTrialBalance) {
  const auto list = SheetList();
  ASSERT_TRUE(list);
  QStringList texts;
  for (const SheetEntry& entry : *list) texts << entry.text;
  // Stops the test if the entry is missing: indexOf would then give -1, which as a size_t index
  // lies far outside the list.
  ASSERT_TRUE(texts.contains("固定资产"));
  EXPECT_EQ(texts.indexOf("固定资产"), texts.indexOf("-试算平衡表-") + 1);
  EXPECT_EQ((*list)[size_t(texts.indexOf("固定资产"))].kind, SheetKind::Assets);
}

}  // namespace
