// The asset register: cards written with bound values, read back whole, found by exact code and
// summed by account prefix.

#include <gtest/gtest.h>

#include "assets/CardYearStart.h"
#include "assets/GLInfo.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/ProgramFolder.h"
#include "support/OpeningSet.h"
#include "support/TemplateScripts.h"

namespace {

// Checks how asset cards travel between ClsGLInfo objects and TBL_GLInfo. Tests build cards with
// Card(), write them with Save, then look at the outcome either through the ModGLInfo loaders or
// through plain SQL run by Value(), which bypasses the card loader. SetUp opens a set whose
// register starts without cards, so row counts and sums come only from what a test stores itself.
// Raw SQL also puts rows and tables into states that Save would not produce. The last test works
// on its own older year file instead of the open set.
class GLInfoTest : public OpeningSetTest {
 protected:
  void SetUp() override {
    OpeningSetTest::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test here runs against a
    // set that did not open.
    ASSERT_TRUE(OpenOpeningSet("2009-01-01"));
  }

  // The movements tie the year-start figure to the current one. A qc of 100 gives NC 110, and 110
  // + 30 - 40 is 100 again. For depreciation the signs turn round: ljzjQc 10 gives NC 9, and 9 - 2
  // + 3 is 10. RZYZ is left alone, so tests that need a cost set it themselves.
  static ClsGLInfo Card(const QString& id, int type, const QString& assetAcc, const QString& depAcc, double qc,
                        double ljzjQc) {
    ClsGLInfo card;
    card.GDZCId = id;
    card.GDZCName = QStringLiteral("设备") + id;
    card.GDZCType = type;
    card.GDZCAccCode = assetAcc;
    card.LJZJAccCode = depAcc;
    card.GDZCInDate = QStringLiteral("2008-03-15");
    card.GDZCAmountNC = qc + 10;
    card.GDZCAmountAdd = 30;
    card.GDZCAmountCut = 40;
    card.GDZCAmountQC = qc;
    card.LJZJAmountNC = ljzjQc - 1;
    card.LJZJAmountAdd = 2;
    card.LJZJAmountCut = 3;
    card.LJZJAmountQC = ljzjQc;
    return card;
  }

  static QString Value(const QString& sql) {
    // A failed query turns into a text that none of the expected values equals, so the comparison
    // reports it instead of an empty result being dereferenced.
    const auto value = Database::GetValue(sql);
    return value ? value->ToString() : QStringLiteral("<failed>");
  }
};

TEST_F(GLInfoTest, ANewCardReadsBackWholeWithTheRegisterDefaults) {
  ClsGLInfo card = Card(QStringLiteral("G01"), 3, QStringLiteral("1501"), QStringLiteral("1502"), 1234.5, 100);
  card.YJJCZL = QStringLiteral("5");
  card.MonthZJL = QStringLiteral("1.5833");
  card.UseMonth = 60;
  card.UsedMonth = 7;
  card.ZJFYAccCode = QStringLiteral("550101");
  // What the object holds in the columns the save never writes must not reach the row.
  card.GDZCCutDate = QStringLiteral("2009-05-01");
  card.IsClean = 1;
  card.GDZCCutType = 4;
  card.GDZCAddBillId = 99;
  card.GDZCCutBillId = 98;
  ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew));

  const auto cards = ModGLInfo::GetGLInfoColl();
  ASSERT_TRUE(cards);
  ASSERT_EQ(cards->size(), 1u);
  const ClsGLInfo& read = *cards->front();
  EXPECT_EQ(read.GDZCName, QStringLiteral("设备G01"));
  EXPECT_EQ(read.GDZCInDate, QStringLiteral("2008-03-15"));
  EXPECT_EQ(read.MonthZJL, QStringLiteral("1.5833"));
  EXPECT_EQ(read.RZYZ, 0);
  // Exact comparison of doubles works here because 1234.5 has an exact binary form and needs no
  // rounding to cents.
  EXPECT_EQ(read.GDZCAmountQC, 1234.5);
  EXPECT_EQ(read.UseMonth, 60);
  EXPECT_EQ(read.UsedMonth, 7);
  EXPECT_EQ(read.GDZCType, 3);
  // Qt treats a null and an empty QString as equal, so this holds whether the loader yields one or
  // the other for a card without a disposal date.
  EXPECT_EQ(read.GDZCCutDate, QString());
  EXPECT_EQ(read.IsClean, 0);
  EXPECT_EQ(read.GDZCCutType, 0);
  EXPECT_EQ(read.GDZCAddBillId, 0);
  EXPECT_EQ(read.GDZCCutBillId, 0);
}

TEST_F(GLInfoTest, QuotesInTextsAreStoredNotExecuted) {
  // The apostrophe sits in the code as well as the name, so both the values written and the key by
  // which Update finds its row are put to the test.
  ClsGLInfo card = Card(QStringLiteral("K'01"), 1, QStringLiteral("1501"), QStringLiteral("1502"), 10, 1);
  card.GDZCName = QStringLiteral("O'Brien's lathe");
  ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew));
  card.GDZCName = QStringLiteral("it's renamed");
  ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::Update));
  // This statement is literal SQL, so the quote must be doubled: 'K''01' matches the stored code
  // K'01.
  EXPECT_EQ(Value(QStringLiteral("SELECT GLI_GDZCName FROM TBL_GLInfo WHERE GLI_GDZCId = 'K''01'")),
            QStringLiteral("it's renamed"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(GLInfoTest, SaveSaysWhetherARowWasWritten) {
  const ClsGLInfo card = Card(QStringLiteral("G01"), 1, QStringLiteral("1501"), QStringLiteral("1502"), 10, 1);
  // An update of a code no row has writes nothing and shows nothing.
  EXPECT_FALSE(card.Save(ClsGLInfo::SaveMode::Update));
  EXPECT_TRUE(prompter.Texts().isEmpty());
  ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew));
  // A second card under a code in use is refused by the register, with the database's message.
  EXPECT_FALSE(card.Save(ClsGLInfo::SaveMode::AddNew));
  EXPECT_FALSE(prompter.Texts().isEmpty());
  // The refused second insert must leave the first row in place, hence a count of 1 and not 0 or
  // 2.
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_GLInfo")), QStringLiteral("1"));
}

TEST_F(GLInfoTest, AmountsAreStoredToTheCent) {
  ClsGLInfo card = Card(QStringLiteral("G01"), 1, QStringLiteral("1501"), QStringLiteral("1502"), 0.1 + 0.2, 1);
  // 1000.005 has no exact binary form; the nearest double lies slightly below the half cent. The
  // expected 1000.01 therefore requires rounding that still treats it as a half, where cutting off
  // or rounding the exact binary value would give 1000.00.
  card.RZYZ = 1000.005;
  card.MonthZJE = 316.666666;
  ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew));
  EXPECT_EQ(Value(QStringLiteral("SELECT GLI_RZYZ || '/' || GLI_MonthZJE || '/' || GLI_GDZCAmountQC FROM TBL_GLInfo")),
            QStringLiteral("1000.01/316.67/0.3"));
}

TEST_F(GLInfoTest, AnUpdateKeepsTheVoucherAndDisposalColumns) {
  ClsGLInfo card = Card(QStringLiteral("G01"), 1, QStringLiteral("1501"), QStringLiteral("1502"), 10, 1);
  ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew));
  // Save leaves these columns out, so only direct SQL can fill them for the test.
  Exec({QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCAddBillId = 7, GLI_IsClean = 1, "
                       "GLI_GDZCCutDate = '2009-02-03' WHERE GLI_GDZCId = 'G01'")});
  // The object was not reloaded after the direct UPDATE and knows nothing of the 7, the 1 or the
  // date. If Update wrote those columns too, it would replace them with what the object holds.
  card.RZYZ = 500;
  ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::Update));
  // The cost comes back as 500.0 because a REAL column keeps its decimal point when joined into
  // text, while the INTEGER columns print as 7 and 1.
  EXPECT_EQ(Value(QStringLiteral("SELECT GLI_RZYZ || '/' || GLI_GDZCAddBillId || '/' || GLI_IsClean || '/' || "
                                 "GLI_GDZCCutDate FROM TBL_GLInfo")),
            QStringLiteral("500.0/7/1/2009-02-03"));
}

TEST_F(GLInfoTest, CardsLoadByCategoryThenCodeAndAreFoundByExactCode) {
  // Stored out of order on purpose of the check below: by code alone Z09 would come last, but its
  // category 1 puts it before the two cards of category 2, which then sort by code.
  for (const ClsGLInfo& card : {Card(QStringLiteral("B02"), 2, "1501", "1502", 1, 0),
                                Card(QStringLiteral("A01"), 2, "1501", "1502", 1, 0),
                                Card(QStringLiteral("Z09"), 1, "1501", "1502", 1, 0)}) {
    ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew));
  }
  const auto cards = ModGLInfo::GetGLInfoColl();
  ASSERT_TRUE(cards);
  QStringList order;
  for (const auto& card : *cards) order << card->GDZCId;
  EXPECT_EQ(order, QStringList({"Z09", "A01", "B02"}));

  // The list's own card comes back: a change through it is a change in the list.
  const ModGLInfo::CardPtr found = ModGLInfo::FindGLInfo(QStringLiteral("A01"), *cards);
  // Compares pointers, not contents, so an equal copy of the card would fail.
  ASSERT_EQ(found, (*cards)[1]);
  // Neither letter case nor surrounding spaces are forgiven, and an empty code finds nothing.
  for (const char* miss : {"a01", " A01", "A01 ", ""}) {
    EXPECT_EQ(ModGLInfo::FindGLInfo(QString::fromLatin1(miss), *cards), nullptr) << miss;
  }
  EXPECT_EQ(ModGLInfo::FindGLInfo(QStringLiteral("A01"), {}), nullptr);
}

TEST_F(GLInfoTest, AnEmptyRegisterLoadsAnEmptyList) {
  const auto cards = ModGLInfo::GetGLInfoColl();
  // Success with no cards must stay distinguishable from a failed load, which tests false as in
  // the test with the NULL cost.
  ASSERT_TRUE(cards);
  EXPECT_TRUE(cards->empty());
}

TEST_F(GLInfoTest, ARowWithAHoleFailsTheWholeLoad) {
  // Older files may hold a register made without defaults.
  Exec({QStringLiteral("DROP TABLE TBL_GLInfo"), QStringLiteral(
      "CREATE TABLE TBL_GLInfo (GLI_GDZCId TEXT, GLI_GDZCName TEXT, GLI_GDZCType INTEGER, GLI_GDZCAddType INTEGER, "
      "GLI_GDZCUseType INTEGER, GLI_GDZCInDate TEXT, GLI_GDZCEndDate TEXT, GLI_GDZCAccCode TEXT, GLI_LJZJAccCode TEXT, "
      "GLI_RZYZ REAL, GLI_LJZJ REAL, GLI_JZ REAL, GLI_YJJCZL TEXT, GLI_YJJCZ REAL, GLI_UseMonth INTEGER, "
      "GLI_UsedMonth INTEGER, GLI_MonthZJL TEXT, GLI_MonthZJE REAL, GLI_LastMonthZJE REAL, GLI_ZJFYAccCode TEXT, "
      "GLI_GDZCAmountNC REAL, GLI_GDZCAmountAdd REAL, GLI_GDZCAmountCut REAL, GLI_GDZCAmountQC REAL, "
      "GLI_LJZJAmountNC REAL, GLI_LJZJAmountAdd REAL, GLI_LJZJAmountCut REAL, GLI_LJZJAmountQC REAL, "
      "GLI_LJZJOffset REAL, GLI_LJZJTyped INTEGER, GLI_GDZCCutType INTEGER DEFAULT 0, GLI_IsClean INTEGER DEFAULT 0, GLI_GDZCCutDate TEXT, "
      "GLI_GDZCAddBillId INTEGER DEFAULT 0, GLI_GDZCCutBillId INTEGER DEFAULT 0)")});
  // Save supplies the columns that have no default here. Of those it leaves out, the numbers fall
  // back to DEFAULT 0 and only GLI_GDZCCutDate ends up NULL.
  ClsGLInfo card = Card(QStringLiteral("G01"), 1, "1501", "1502", 1, 0);
  ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew));
  // Without a disposal date the card loads; without a cost it does not.
  ASSERT_TRUE(ModGLInfo::GetGLInfoColl());
  Exec({QStringLiteral("UPDATE TBL_GLInfo SET GLI_RZYZ = NULL")});
  // One NULL number fails the load as a whole; the card is neither dropped nor read with a cost of
  // 0, which would make later sums wrong without notice.
  EXPECT_FALSE(ModGLInfo::GetGLInfoColl());
}

TEST_F(GLInfoTest, SumsByAccountPrefix) {
  for (const ClsGLInfo& card : {Card(QStringLiteral("G1"), 1, "150101", "150201", 100, 10),
                                Card(QStringLiteral("G2"), 1, "150102", "150201", 200, 20),
                                Card(QStringLiteral("G3"), 2, "150102", "150202", 400, 40)}) {
    ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew));
  }
  // The expected sums follow from Card(). Prefix 1501 covers all three cards: 100 + 200 + 400 =
  // 700, and at year start 110 + 210 + 410 = 730. Depreciation prefix 150201 covers G1 and G2: 10
  // + 20 = 30, with additions of 2 + 2 = 4. Only the side whose prefix decides is summed; the
  // other side's amounts stay 0. Two empty prefixes select no card rather than all of them.
  struct Case {
    const char* asset;
    const char* depreciation;
    double gdzcQc, gdzcNc, ljzjQc, ljzjAdd;
  } cases[] = {
      {"1501", "", 700, 730, 0, 0},      // every code beneath the prefix
      {"150102", "", 600, 620, 0, 0},
      {"", "150201", 0, 0, 30, 4},       // the depreciation account instead
      {"150101", "150202", 100, 110, 0, 0},  // with both, the asset prefix wins
      {"", "", 0, 0, 0, 0},
      {"1599", "", 0, 0, 0, 0},          // no card: zeros, not nothing
      {"15%", "", 0, 0, 0, 0},           // a prefix is text, not a pattern
  };
  const auto cards = ModGLInfo::CardsAtYearStart();
  ASSERT_TRUE(cards);
  for (const Case& c : cases) {
    const ClsGLInfo sums = ModGLInfo::SumsOf(*cards, QString::fromLatin1(c.asset), QString::fromLatin1(c.depreciation));
    EXPECT_EQ(sums.GDZCAmountQC, c.gdzcQc) << c.asset << "/" << c.depreciation;
    EXPECT_EQ(sums.GDZCAmountNC, c.gdzcNc) << c.asset << "/" << c.depreciation;
    EXPECT_EQ(sums.LJZJAmountQC, c.ljzjQc) << c.asset << "/" << c.depreciation;
    EXPECT_EQ(sums.LJZJAmountAdd, c.ljzjAdd) << c.asset << "/" << c.depreciation;
    EXPECT_EQ(sums.RZYZ, 0);
  }
}

TEST_F(GLInfoTest, AnOlderYearFileGainsTheRegisterWithItsDefaultsAndUniqueCodes) {
  const QString path = MakeSetFileAtVersion(QStringLiteral("旧账"), 2009, 10);
  DbConnection db;
  ASSERT_TRUE(db.Open(path));
  QString why;
  ASSERT_TRUE(ProgramFolder::UpgradeYearFile(db, &why)) << why.toStdString();
  // Only the code is given, so the other columns show what the upgraded table fills in by itself.
  // Execute reports failure as a negative number, hence the comparison with 0.
  ASSERT_GE(db.Execute("INSERT INTO TBL_GLInfo (GLI_GDZCId) VALUES ('a1')"), 0) << db.LastError().toStdString();
  // Codes differing in case only are two cards; the same code twice is refused.
  EXPECT_GE(db.Execute("INSERT INTO TBL_GLInfo (GLI_GDZCId) VALUES ('A1')"), 0);
  EXPECT_LT(db.Execute("INSERT INTO TBL_GLInfo (GLI_GDZCId) VALUES ('a1')"), 0);
  // ifnull turns a missing date into '-', which tells NULL apart from an empty text.
  const auto row = db.Query(QStringLiteral(
      "SELECT GLI_GDZCAmountQC, GLI_LJZJAmountNC, GLI_IsClean, GLI_GDZCAddBillId, GLI_GDZCCutBillId, "
      "GLI_GDZCCutType, ifnull(GLI_GDZCCutDate, '-') FROM TBL_GLInfo WHERE GLI_GDZCId = 'a1'"));
  ASSERT_TRUE(row);
  ASSERT_EQ(row->RecordCount(), 1);
  for (int c = 0; c < 6; ++c) EXPECT_EQ(row->Value(0, c).ToDouble(), 0) << c;
  EXPECT_EQ(row->Value(0, 6).ToString(), QStringLiteral("-"));
}

}  // namespace
