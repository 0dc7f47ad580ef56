// Typing into an opening cell that takes no typing says why and where to type instead, each time a
// key reaches it: the year opening (worked out from the balance at the start), the figures of an
// account kept by items (typed per item after a double click), and those of the fixed-asset
// accounts (the sums of their cards).

#include <gtest/gtest.h>

#include "OpeningWindowFixture.h"
#include "opening/LockedCells.h"

namespace {

class LockedCellNotes : public OpeningWindowFixture {};

const QString kLockedNoteJanuary =
    QStringLiteral("年初余额自动生成，不须输入：账套从1月启用，年初余额就是期初余额，请在“期初余额”列输入。");
const QString kLockedNoteLater = QStringLiteral(
    "年初余额自动生成，不须输入：请在“期初余额”列输入启用时的余额，在“累计借方”“累计贷方”列输入启用前本年的发生额，"
    "年初余额由它们算出。");
const QString kLockedNotePerItem =
    QStringLiteral("该科目按核算项目输入期初余额：请双击该行，在“核算项目余额”窗口中逐项输入，合计自动填入本行。");

const QString kLockedNoteAssets = QStringLiteral(
    "固定资产科目的期初余额来自固定资产卡片，不须输入：请在“固定资产”页新增或修改卡片，本行随之显示。");

TEST_F(LockedCellNotes, ASetStartingInJanuarySaysWhereEachFigureGoesEveryTime) {
  Start(QStringLiteral("2009-01-01"));
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '0100' WHERE ACC_Code = '1131'"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  const GridModel& cells = Grid(window, "fpSpread1")->Model();
  prompter.Clear();

  const int bank = TypeInto(window, QStringLiteral("100201"), Opening::AmountCol::YearOpening, QStringLiteral("5"));
  EXPECT_EQ(prompter.Texts(), QStringList{kLockedNoteJanuary});
  EXPECT_TRUE(cells.Text(bank, Opening::AmountCol::YearOpening).isEmpty()) << "the year opening follows the opening";
  // Told again: a key the cell drops without a word is a figure the user believes typed.
  TypeInto(window, QStringLiteral("100201"), Opening::AmountCol::YearOpening, QStringLiteral("6"));
  EXPECT_EQ(prompter.Texts(), (QStringList{kLockedNoteJanuary, kLockedNoteJanuary}));

  prompter.Clear();
  const int items = TypeInto(window, QStringLiteral("1131"), Opening::AmountCol::Opening, QStringLiteral("5"));
  EXPECT_EQ(prompter.Texts(), QStringList{kLockedNotePerItem});
  EXPECT_TRUE(cells.Text(items, Opening::AmountCol::Opening).isEmpty());
  TypeInto(window, QStringLiteral("1131"), Opening::AmountCol::YearOpening, QStringLiteral("7"));
  EXPECT_EQ(prompter.Texts(), (QStringList{kLockedNotePerItem, kLockedNotePerItem}));

  // The fixed-asset rows take their figures from the cards, and say so each time.
  prompter.Clear();
  for (const char* typed : {"5", "6"}) {
    const int asset = TypeInto(window, QStringLiteral("1501"), Opening::AmountCol::Opening, QString::fromLatin1(typed));
    EXPECT_TRUE(cells.Text(asset, Opening::AmountCol::Opening).isEmpty());
  }
  EXPECT_EQ(prompter.Texts(), (QStringList{kLockedNoteAssets, kLockedNoteAssets}));

  // A cell that takes the figure says nothing.
  prompter.Clear();
  TypeInto(window, QStringLiteral("100201"), Opening::AmountCol::Opening, QStringLiteral("8"));
  Key(Qt::Key_Return);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(cells.Text(bank, Opening::AmountCol::Opening), QStringLiteral("8.00"));
}

TEST_F(LockedCellNotes, ALaterStartNamesTheColumnsTheYearOpeningComesFrom) {
  Start(QStringLiteral("2009-04-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  prompter.Clear();
  TypeInto(window, QStringLiteral("100201"), Opening::AmountCol::YearOpening, QStringLiteral("5"));
  EXPECT_EQ(prompter.Texts(), QStringList{kLockedNoteLater});
}

// A profit and loss row looks like any other, its opening empty: a figure typed there says that such
// an account has none, and where its movement before the start goes.
class LockedCellNotesIncome : public OpeningWindowFixture {
 protected:
  void ExpectNote(const QString& start, const QString& note) {
    Start(start);
    frmInitialData* window = OpenFromPage();
    ASSERT_NE(window, nullptr);
    prompter.Clear();
    const int row = TypeInto(window, QStringLiteral("5101"), Opening::AmountCol::Opening, QStringLiteral("5"));
    EXPECT_EQ(prompter.Texts(), QStringList{note});
    EXPECT_TRUE(Grid(window, "fpSpread1")->Model().Text(row, Opening::AmountCol::Opening).isEmpty());
  }
};

TEST_F(LockedCellNotesIncome, InASetStartingInJanuary) {
  ExpectNote(QStringLiteral("2009-01-01"),
             QStringLiteral("损益类科目没有期初余额，不须输入：账套从1月启用，损益类科目不须输入初始数据。"));
}

TEST_F(LockedCellNotesIncome, InASetStartingLater) {
  ExpectNote(QStringLiteral("2009-04-01"),
             QStringLiteral("损益类科目没有期初余额，不须输入：启用前本年的发生额请在“累计借方”“累计贷方”列输入。"));
}

// The quantity sheet shows the amounts read only beside the quantities typed there: an amount typed
// on it is refused with where amounts go, and its year opening names the sheet's own columns.
TEST_F(LockedCellNotes, TheQuantitySheetSaysWhereItsAmountsAndYearOpeningGo) {
  Start(QStringLiteral("2009-04-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  Choose(window, QStringLiteral("-数量-"));
  SpreadGrid* grid = Grid(window, "fpSpread3");
  ASSERT_NE(grid, nullptr);
  const int row = RowOf(grid->Model(), QStringLiteral("1211"));
  ASSERT_GT(row, 0);
  prompter.Clear();
  struct Case {
    int col;
    QString note;
  };
  const Case cases[] = {
      {Opening::QuantityCol::Opening, QStringLiteral("“-数量-”页只输入数量，金额不在此输入：请在该科目所用币种的页中输入"
                                                     "金额，本页随之显示。")},
      {Opening::QuantityCol::QtyYearOpening,
       QStringLiteral("年初余额自动生成，不须输入：请在“期初数量余额”列输入启用时的余额，在“累计借方数量”“累计贷方数量”"
                      "列输入启用前本年的发生额，年初余额由它们算出。")},
  };
  for (const Case& c : cases) {
    Cursor(grid, row, c.col);
    Type(QStringLiteral("5"));
    ASSERT_FALSE(prompter.Texts().isEmpty()) << "typing into column " << c.col << " said nothing";
    EXPECT_EQ(prompter.Texts().last(), c.note) << c.col;
    EXPECT_FALSE(grid->Model().Text(row, c.col).startsWith(QLatin1Char('5'))) << "the cell took the figure";
    prompter.Clear();
  }
}

}  // namespace
