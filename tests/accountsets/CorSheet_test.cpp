// The entrusting unit's sheet without its window: typing rules, the date check, and the save of
// the facts and the workbook together.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/CorSheet.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapHome.h"
#include "data/DbConnection.h"
#include "data/ProgramFolder.h"
#include "report/GridModel.h"
#include "report/GridTypes.h"
#include "support/AccountSetFolder.h"
#include "support/OpenSet.h"

namespace {

using ModCorSheet::AcceptsChar;
using ModCorSheet::kBackspace;

TEST(CorSheetTyping, EachCellTakesItsCharactersUpToItsLength) {
  const QChar quote = QLatin1Char('\'');
  struct Case {
    int row, col;
    int length;      // characters already in the cell
    char typed;
    bool accepted;
  };
  const Case cases[] = {
      {1, 3, 0, 'x', true},   {1, 3, 0, '\'', false}, {1, 3, 30, 'x', false},  {1, 3, 29, 'x', true},
      {3, 3, 0, '7', true},   {3, 3, 0, '-', true},   {3, 3, 0, 'a', false},   {3, 3, 15, '1', true},
      {3, 3, 16, '1', false}, {9, 3, 0, '.', false},  {14, 3, 3, '-', true},   {19, 3, 16, '2', false},
      {10, 3, 14, '1', true}, {10, 3, 15, '1', false},
      // The post code takes six digits.
      {10, 5, 5, '1', true},  {10, 5, 6, '1', false}, {10, 5, 0, '-', false},
      {5, 3, 11, '.', true},  {5, 3, 12, '1', false}, {5, 3, 0, '-', false},  {7, 5, 0, 'x', false},
      {6, 3, 4, '-', true},   {6, 3, 4, '.', true},   {2, 5, 20, 'a', true},
  };
  for (const Case& c : cases) {
    const QString text(c.length, QLatin1Char('1'));
    EXPECT_EQ(AcceptsChar(c.row, c.col, text, QLatin1Char(c.typed), false), c.accepted)
        << "row " << c.row << " col " << c.col << " length " << c.length << " typed " << c.typed;
  }
  // Backspace always goes through; after Ctrl+V nothing is typed.
  EXPECT_TRUE(AcceptsChar(10, 5, QStringLiteral("1234567"), kBackspace, false));
  EXPECT_TRUE(AcceptsChar(1, 3, QString(40, QLatin1Char('x')), kBackspace, false));
  EXPECT_FALSE(AcceptsChar(1, 3, QString(), QLatin1Char('a'), true));
  EXPECT_FALSE(AcceptsChar(2, 5, QString(), quote, false));
}

TEST(CorSheetTyping, LeavingACellCutsItsText) {
  const QString twenty = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");
  EXPECT_EQ(ModCorSheet::CutText(1, 3, twenty), twenty.left(15));
  EXPECT_EQ(ModCorSheet::CutText(15, 5, QString(60, QLatin1Char('9'))), QString(50, QLatin1Char('9')));
  EXPECT_EQ(ModCorSheet::CutText(6, 3, QString(60, QLatin1Char('9'))), QString(60, QLatin1Char('9')));
  EXPECT_EQ(ModCorSheet::CutText(4, 2, twenty + twenty + twenty), twenty + twenty + twenty);
}

TEST(CorSheetTyping, TheDateMustReadAsADate) {
  EXPECT_TRUE(ModCorSheet::IsDateAccepted(QStringLiteral(" 2009-03-01 "), true));
  EXPECT_TRUE(ModCorSheet::IsDateAccepted(QStringLiteral("2009.3.1"), false));
  EXPECT_FALSE(ModCorSheet::IsDateAccepted(QStringLiteral("2009-13-45"), false));
  EXPECT_TRUE(ModCorSheet::IsDateAccepted(QStringLiteral("  "), false));
  EXPECT_FALSE(ModCorSheet::IsDateAccepted(QString(), true));
}

class CorSheetTest : public AccountSetFolder {
 protected:
  void SetUp() override {
    AccountSetFolder::SetUp();
    path = MakeSetFile(QStringLiteral("abc"), 2009);
    WriteSetState(path, 2009, SetState{});
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009)));
  }
  QString path;
};

TEST_F(CorSheetTest, TheFirstOpeningCopiesTheTemplateAndNeverOverwrites) {
  const QString workbook = ModCorSheet::WorkbookPath();
  EXPECT_EQ(workbook, ProgramFolder::WrapFolder(QStringLiteral("abc")) + QStringLiteral("/abc.xlsx"));
  QFile::remove(workbook);
  ASSERT_TRUE(ModCorSheet::EnsureWorkbook());
  GridModel grid;
  ASSERT_TRUE(ModCorSheet::Load(grid));
  EXPECT_EQ(grid.RowCount(), 24);
  EXPECT_EQ(grid.ColumnCount(), 5);
  EXPECT_EQ(grid.Text(1, 2), QStringLiteral("单位名称："));
  grid.SetText(1, 3, QStringLiteral("甲公司"));
  ASSERT_TRUE(ModCorSheet::Save(grid));
  ASSERT_TRUE(ModCorSheet::EnsureWorkbook());
  GridModel again;
  ASSERT_TRUE(ModCorSheet::Load(again));
  EXPECT_EQ(again.Text(1, 3), QStringLiteral("甲公司"));
}

TEST_F(CorSheetTest, SaveWritesTheFactsQuotedAndTheWorkbook) {
  ASSERT_TRUE(ModCorSheet::EnsureWorkbook());
  GridModel grid;
  ASSERT_TRUE(ModCorSheet::Load(grid));
  // A quote can come with a workbook edited elsewhere: it is stored as it stands.
  grid.SetText(1, 3, QStringLiteral(" O'Neil 商贸 "));
  grid.SetText(3, 3, QStringLiteral("010-12345678"));
  grid.SetText(6, 3, QStringLiteral("2001-05-06"));
  grid.SetText(10, 5, QStringLiteral("100080"));
  grid.SetText(15, 5, QStringLiteral("91110108"));
  grid.SetText(9, 5, QStringLiteral("'); DROP TABLE TBL_Account; --"));
  grid.SetText(14, 3, QStringLiteral("only in the workbook"));
  ASSERT_TRUE(ModCorSheet::Save(grid));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存成功。")});
  EXPECT_EQ(prompter.Messages()[0].icon, 0);
  EXPECT_EQ(Scalar(path, QStringLiteral("SELECT CON_CoName||'|'||CON_CoCorporation||'|'||CON_CoSetUpDate||'|'||"
                                        "CON_CoPostCode||'|'||CON_CoRegNumber||'|'||CON_CoGetAdress FROM TBL_ConCorInfo")),
            QStringLiteral("O'Neil 商贸|010-12345678|2001-05-06|100080|91110108|'); DROP TABLE TBL_Account; --"));
  EXPECT_NE(Scalar(path, QStringLiteral("SELECT count(*) FROM TBL_Account")), QStringLiteral("0"));
  // The captions are locked from now on, the values not.
  EXPECT_TRUE(grid.Style(5, 2).locked);
  EXPECT_TRUE(grid.Style(24, 1).locked);
  EXPECT_FALSE(grid.Style(5, 3).locked);

  GridModel reopened;
  ASSERT_TRUE(ModCorSheet::Load(reopened));
  EXPECT_EQ(reopened.Text(14, 3), QStringLiteral("only in the workbook"));
  EXPECT_EQ(reopened.Text(1, 3), QStringLiteral(" O'Neil 商贸 "));

  // The home page reads the same facts back.
  QStringList values;
  ASSERT_TRUE(ModWrapHome::ReadCorInfo(&values));
  ASSERT_EQ(values.size(), 16);
  EXPECT_EQ(values[0], QStringLiteral("O'Neil 商贸"));
  EXPECT_EQ(values[3], ModWrapHome::kNotFilled);
  EXPECT_EQ(values[12], QStringLiteral("2009-01-01"));  // the set's start date
}

TEST_F(CorSheetTest, AFailedSaveKeepsTheOldFactsAndWorkbook) {
  ASSERT_TRUE(ModCorSheet::EnsureWorkbook());
  GridModel grid;
  ASSERT_TRUE(ModCorSheet::Load(grid));
  grid.SetText(1, 3, QStringLiteral("旧名称"));
  ASSERT_TRUE(ModCorSheet::Save(grid));
  const QByteArray before = [] {
    QFile f(ModCorSheet::WorkbookPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  prompter.Clear();
  // The year file refuses the facts: the workbook is not written either.
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_GE(db.Execute(QStringLiteral("CREATE TRIGGER NoSave BEFORE UPDATE ON TBL_ConCorInfo "
                                        "BEGIN SELECT RAISE(ABORT,'refused'); END")),
              0);
  }
  grid.SetText(1, 3, QStringLiteral("新名称"));
  EXPECT_FALSE(ModCorSheet::Save(grid));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("委托信息保存失败。")});
  QFile f(ModCorSheet::WorkbookPath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
  f.close();

  // The workbook cannot be written: the facts are not saved either.
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_GE(db.Execute(QStringLiteral("DROP TRIGGER NoSave")), 0);
  }
  ASSERT_TRUE(QFile::remove(ModCorSheet::WorkbookPath()));
  ASSERT_TRUE(QDir().mkpath(ModCorSheet::WorkbookPath() + QStringLiteral("/in-the-way")));
  prompter.Clear();
  EXPECT_FALSE(ModCorSheet::Save(grid));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("委托信息保存失败。")});
  EXPECT_EQ(Scalar(path, QStringLiteral("SELECT CON_CoName FROM TBL_ConCorInfo")), QStringLiteral("旧名称"));
}

TEST_F(CorSheetTest, TheHomePageShowsNotFilledForMissingFacts) {
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_ConCorInfo SET CON_CoName=NULL,CON_CoFax='',CON_CoNaturalMoney='USD',"
                                        "CON_CoWrapStartDate='1999-01-01'")),
              1);
  }
  QStringList values;
  ASSERT_TRUE(ModWrapHome::ReadCorInfo(&values));
  EXPECT_EQ(values[0], ModWrapHome::kNotFilled);
  EXPECT_EQ(values[10], ModWrapHome::kNotFilled);
  EXPECT_EQ(values[12], QStringLiteral("2009-01-01"));
  EXPECT_EQ(values[13], QStringLiteral("USD"));

  {
    DbConnection db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_GE(db.Execute(QStringLiteral("DELETE FROM TBL_ConCorInfo")), 1);
  }
  ASSERT_TRUE(ModWrapHome::ReadCorInfo(&values));
  EXPECT_TRUE(values.isEmpty());
}

TEST(WrapHomeCaption, LongTextsAreShortened) {
  EXPECT_EQ(ModWrapHome::GetCaption(QStringLiteral("会计科目管理"), 10), QStringLiteral("会计科目管理"));
  EXPECT_EQ(ModWrapHome::GetCaption(QStringLiteral("会计科目管理"), 5), QStringLiteral("会......"));
  EXPECT_EQ(ModWrapHome::GetCaption(QStringLiteral("会计科目管理"), 6), QStringLiteral("会计科目管理"));
}

}  // namespace
