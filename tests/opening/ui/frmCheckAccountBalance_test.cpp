// The per-item window over the opening sheet: a double click on an account kept by items opens it,
// its save writes the items, and closing hands the subtotal (or the imbalance) back to the sheet.

#include <QTimer>

#include "OpeningWindowFixture.h"
#include "opening/ui/frmCheckAccountBalance.h"

namespace {

class PerItemWindow : public OpeningWindowFixture {
 protected:
  // 113101 under 1131, kept by parties and departments.
  void SetUp() override {
    OpeningWindowFixture::SetUp();
    Start(QStringLiteral("2009-04-01"));
    Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ, ACC_FZHS) VALUES "
                        "('113101', '货款', 2, 1, 'RMB', '1100')"));
    Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C1', '甲公司'), ('C2', '乙公司')"));
    Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D1', '销售部')"));
  }
};

TEST_F(PerItemWindow, SaveAndCloseReachTheSheetRowAndItsParent) {
  struct Case {
    const char* name;
    const char* party;
    const char* department;
    QString rowShown;
    QString parentShown;
    QStringList messages;
    QString warning;
  } cases[] = {
      {"agreeing", "300", "300", "300.00", "300.00", {"保存成功。"}, QString()},
      {"disagreeing", "300", "120", "", "", {"保存成功。", "当前科目下设的核算项目数据不平衡!"},
       QStringLiteral("科目113101下设的核算项目数据不平衡!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmInitialData* window = OpenFromPage();
    ASSERT_NE(window, nullptr);
    prompter.Clear();
    OpenItems(window, QStringLiteral("113101"), [&](frmCheckAccountBalance* items) {
      SpreadGrid* sheet = items->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"));
      ASSERT_NE(sheet, nullptr);
      const GridModel& cells = sheet->Model();
      EXPECT_EQ(items->findChild<QLabel*>(QStringLiteral("lblAccount"))->text().trimmed(),
                QStringLiteral("科目:(113101)应收账款 - 货款"));
      // Rows: 往来单位小计, C1, C2, 部门小计, D1.
      ASSERT_EQ(cells.RowCount(), 5);
      TypeAt(sheet, 2, 6, QString::fromLatin1(c.party));
      // Enter went on to the next figure, the next item's debit, ready for typing.
      EXPECT_EQ(sheet->CurrentRow(), 3);
      EXPECT_EQ(sheet->CurrentColumn(), 4);
      EXPECT_TRUE(sheet->IsEditing());
      TypeAt(sheet, 5, 6, QString::fromLatin1(c.department));
      EXPECT_EQ(cells.Text(1, 6), QString::fromLatin1(c.party) + QStringLiteral(".00"));
      EXPECT_EQ(cells.Text(2, 3), QString::fromLatin1(c.party) + QStringLiteral(".00"));
      Shot(items, QStringLiteral("opening-per-item-") + QString::fromLatin1(c.name));
      Key(Qt::Key_F3);
      EXPECT_TRUE(items->IsSaved());
      QTest::mouseClick(items->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
    });
    EXPECT_EQ(prompter.Texts(), c.messages);
    const GridModel& cells = Grid(window, "fpSpread1")->Model();
    EXPECT_EQ(cells.Text(RowOf(cells, QStringLiteral("113101")), 7), c.rowShown);
    EXPECT_EQ(cells.Text(RowOf(cells, QStringLiteral("1131")), 7), c.parentShown);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("LabelInfo"))->text().contains(c.warning.isEmpty() ? "~" : c.warning),
              !c.warning.isEmpty());
    EXPECT_EQ(window->property("StrInfo").toString(), c.warning);
    EXPECT_FALSE(window->property("isfrmcheckAccountBalanceOpen").toBool());
    // The items are stored at the opening period; the sheet row was stored at once.
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DISTINCT CSR_Range) FROM TBL_FZHSRest")), QStringLiteral("3"));
    EXPECT_EQ(Value(QStringLiteral("SELECT CSR_DebitAmountQM FROM TBL_FZHSRest WHERE CSR_HSId = 'C1'")).toDouble(), 300);
    EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("113101"), 3).toDouble(),
              c.rowShown.isEmpty() ? 0 : 300);
    window->close();
    QApplication::processEvents();
    Exec(QStringLiteral("DELETE FROM TBL_FZHSRest"));
    Exec(QStringLiteral("DELETE FROM TBL_Rest"));
  }
}

// The row the cursor is on stands out in bold, at the size of the others: a larger type made it a
// row taller than its neighbours, its figures cut at the cell's edges.
TEST_F(PerItemWindow, TheCurrentRowIsBoldAtTheSizeOfTheOtherRows) {
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  OpenItems(window, QStringLiteral("113101"), [&](frmCheckAccountBalance* items) {
    SpreadGrid* sheet = items->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"));
    ASSERT_NE(sheet, nullptr);
    Cursor(sheet, 2, 6);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    ASSERT_EQ(sheet->CurrentRow(), 4);
    Shot(items, QStringLiteral("opening-per-item-current-row"));
    const GridModel& cells = sheet->Model();
    const Grid::FontSpec current = cells.Style(4, 2).font;
    const Grid::FontSpec other = cells.Style(2, 2).font;
    EXPECT_TRUE(current.bold);
    EXPECT_FALSE(other.bold);
    EXPECT_EQ(current.pointSize, other.pointSize);
    EXPECT_EQ(sheet->rowHeight(3), sheet->rowHeight(1));
    QTest::mouseClick(items->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
  });
}

// A dollar receivable kept by parties is listed on the dollar sheet, not the first one: a double
// click there opens its items, each party's dollars typed beside its base opening (booked at the
// party's own rates, not the sheet's). The window stores both, and hands the dollar sheet the
// account's base figures and its dollars.
TEST_F(PerItemWindow, AForeignAccountsItemsAreTypedOnItsCurrencysSheet) {
  Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ, ACC_WBHS, ACC_FZHS) VALUES "
                      "('113102', '美元货款', 2, 1, 'USD', 2, '1000')"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(RowOf(Grid(window, "fpSpread1")->Model(), QStringLiteral("113102")), 0);
  Choose(window, QStringLiteral("美元"));
  prompter.Clear();
  OpenItems(
      window, QStringLiteral("113102"),
      [&](frmCheckAccountBalance* items) {
        SpreadGrid* sheet = items->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"));
        ASSERT_NE(sheet, nullptr);
        const GridModel& cells = sheet->Model();
        // Rows: 往来单位小计, C1, C2; the dollars beside the base opening.
        ASSERT_EQ(cells.RowCount(), 3);
        EXPECT_EQ(cells.HeaderText(1, 6), QStringLiteral("本位币期初余额"));
        EXPECT_EQ(cells.HeaderText(1, 9), QStringLiteral("原币期初余额"));
        EXPECT_FALSE(cells.IsColumnHidden(9));
        // C1 1,000 dollars booked at 6.86, C2 1,000 at 7.14.
        TypeAt(sheet, 2, 6, QStringLiteral("6860"));
        TypeAt(sheet, 2, 9, QStringLiteral("1000"));
        TypeAt(sheet, 3, 6, QStringLiteral("7140"));
        TypeAt(sheet, 3, 9, QStringLiteral("1000"));
        EXPECT_EQ(cells.Text(1, 6), QStringLiteral("14,000.00"));
        EXPECT_EQ(cells.Text(1, 9), QStringLiteral("2,000.00"));
        Shot(items, QStringLiteral("opening-per-item-foreign"));
        Key(Qt::Key_F3);
        EXPECT_TRUE(items->IsSaved());
        QTest::mouseClick(items->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
      },
      "fpSpread2");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存成功。")});
  const GridModel& dollars = Grid(window, "fpSpread2")->Model();
  const int row = RowOf(dollars, QStringLiteral("113102"));
  // 原币年初余额, 本位币年初余额, 原币期初余额, 本位币期初余额 of the account's row.
  EXPECT_EQ((QStringList{dollars.Text(row, 3), dollars.Text(row, 4), dollars.Text(row, 10), dollars.Text(row, 11)}),
            (QStringList{"2,000.00", "14,000.00", "2,000.00", "14,000.00"}));
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(CSC_HSId || '=' || CSC_CurrencyDebit, ' ') FROM "
                                 "(SELECT * FROM TBL_FZHSCurrency ORDER BY CSC_HSId)")),
            QStringLiteral("C1=1000.0 C2=1000.0"));
  EXPECT_EQ(Stored(QStringLiteral("RST_CurrencyDebitQM || ' ' || RST_DebitAmountQM"), QStringLiteral("113102"), 3),
            QStringLiteral("2000.0 14000.0"));
  Shot(window, QStringLiteral("opening-dollar-sheet-items"));
  window->close();
  QApplication::processEvents();
}

// Esc after a figure typed in the next item's editor gives back its figure and the subtotal; the
// items stay as saved, so the second Esc closes the window without asking.
TEST_F(PerItemWindow, EscGivesBackTheTypedFigureAndTheNextEscClosesWithoutAsking) {
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  prompter.Clear();
  OpenItems(window, QStringLiteral("113101"), [&](frmCheckAccountBalance* items) {
    SpreadGrid* sheet = items->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"));
    const GridModel& cells = sheet->Model();
    TypeAt(sheet, 2, 6, QStringLiteral("300"));
    Key(Qt::Key_F3);
    ASSERT_TRUE(items->IsSaved());
    const int row = sheet->CurrentRow();
    const int col = sheet->CurrentColumn();
    const QStringList before{cells.Text(row, col), cells.Text(row, 6), cells.Text(1, col), cells.Text(1, 6)};
    Type(QStringLiteral("9"));
    ASSERT_NE(cells.Text(1, col), before[2]);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(sheet->IsEditing());
    EXPECT_TRUE(items->isVisible());
    EXPECT_EQ((QStringList{cells.Text(row, col), cells.Text(row, 6), cells.Text(1, col), cells.Text(1, 6)}), before);
    EXPECT_TRUE(items->IsSaved());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(items->isVisible());
  });
  // Closing tells of the items as saved (the departments hold nothing yet) and asks nothing.
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("保存成功。"), QStringLiteral("当前科目下设的核算项目数据不平衡!")}));
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(CSR_HSId || '=' || CAST(CSR_DebitAmountQM AS INTEGER)) FROM TBL_FZHSRest "
                                 "WHERE CSR_DebitAmountQM <> 0")),
            QStringLiteral("C1=300"));
}

// A figure refused as it is typed and again at F3 saves nothing and says no 保存成功; the next
// figure typed goes into the same cell and is saved.
TEST_F(PerItemWindow, ARefusedFigureIsNotSavedAndTheNextFigureIs) {
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  prompter.Clear();
  OpenItems(window, QStringLiteral("113101"), [&](frmCheckAccountBalance* items) {
    SpreadGrid* sheet = items->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"));
    Cursor(sheet, 2, 6);
    Type(QStringLiteral("1,,2"));
    Key(Qt::Key_F3);
    EXPECT_EQ(prompter.Texts(),
              (QStringList{QStringLiteral("“1,,”中的逗号只能用作千位分隔符（如1,234.50），没有采用。"),
                           QStringLiteral("“1,2”中的逗号只能用作千位分隔符（如1,234.50），没有采用。")}));
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest WHERE CSR_DebitAmountQM <> 0")), QStringLiteral("0"));
    EXPECT_EQ(sheet->CurrentRow() * 10 + sheet->CurrentColumn(), 26);
    prompter.Clear();
    Type(QStringLiteral("7500.5"));
    Key(Qt::Key_F3);
    EXPECT_TRUE(items->IsSaved());
    EXPECT_EQ(prompter.Texts().value(0), QStringLiteral("保存成功。"));
    prompter.Answer(Msg::Yes);
    QTest::mouseClick(items->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
  });
  EXPECT_EQ(Value(QStringLiteral("SELECT CSR_DebitAmountQM FROM TBL_FZHSRest WHERE CSR_HSId = 'C1'")).toDouble(), 7500.5);
}

TEST_F(PerItemWindow, ClosingUnsavedAsksAndNoKeepsTheWindowWithItsFigures) {
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  prompter.Answer(Msg::No);
  prompter.Answer(Msg::Yes);
  OpenItems(window, QStringLiteral("113101"), [&](frmCheckAccountBalance* items) {
    SpreadGrid* sheet = items->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"));
    TypeAt(sheet, 2, 6, QStringLiteral("50"));
    items->close();
    EXPECT_TRUE(items->isVisible());
    EXPECT_EQ(sheet->Model().Text(2, 6), QStringLiteral("50.00"));
    items->close();  // Yes: leaves without saving; the row takes the stored items, none
  });
  const QString question =
      QStringLiteral("输入的数据没有保存,是否要退出?\n注: 选择“是”将强行退出而不保存刚才输入的数据！");
  EXPECT_EQ(prompter.Texts(), (QStringList{question, question}));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest")), QStringLiteral("0"));
  const GridModel& cells = Grid(window, "fpSpread1")->Model();
  EXPECT_EQ(cells.Text(RowOf(cells, QStringLiteral("113101")), 7), QString());
}

// 113301 is kept by departments. D1 800 and D2 500 are saved (F3); then D1 is changed to 900, Esc
// twice and 是 to the question: the items keep 800 and 500, and the row and its parent 1133 show
// and hold what the stored items give, 800 + 500 = 1,300.00, not the figure left unsaved nor nothing.
TEST_F(PerItemWindow, LeavingWithoutSavingLeavesTheRowAsTheStoredItemsGiveIt) {
  Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ, ACC_FZHS) VALUES "
                      "('113301', '备用金', 2, 1, 'RMB', '0100')"));
  Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D2', '行政部')"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  prompter.Clear();
  prompter.Answer(Msg::OK);  // 保存成功。
  prompter.Answer(Msg::Yes);
  // Rows: 部门小计, D1, D2.
  OpenItems(window, QStringLiteral("113301"), [&](frmCheckAccountBalance* items) {
    SpreadGrid* sheet = items->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"));
    ASSERT_EQ(sheet->Model().RowCount(), 3);
    TypeAt(sheet, 2, 6, QStringLiteral("800"));
    TypeAt(sheet, 3, 6, QStringLiteral("500"));
    Key(Qt::Key_F3);
    ASSERT_TRUE(items->IsSaved());
    TypeAt(sheet, 2, 6, QStringLiteral("900"));
    ASSERT_FALSE(items->IsSaved());
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(items->isVisible());
  });
  EXPECT_EQ(prompter.Texts(),
            (QStringList{QStringLiteral("保存成功。"),
                         QStringLiteral("输入的数据没有保存,是否要退出?\n注: 选择“是”将强行退出而不保存刚才输入的数据！")}));
  EXPECT_EQ(Value(QStringLiteral("SELECT sum(CSR_DebitAmountQM) FROM TBL_FZHSRest WHERE CSR_AccCode = '113301'")).toDouble(),
            1300);
  const GridModel& cells = Grid(window, "fpSpread1")->Model();
  EXPECT_EQ(cells.Text(RowOf(cells, QStringLiteral("113301")), 7), QStringLiteral("1,300.00"));
  EXPECT_EQ(cells.Text(RowOf(cells, QStringLiteral("1133")), 7), QStringLiteral("1,300.00"));
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("113301"), 3).toDouble(), 1300);
  window->close();
  QApplication::processEvents();
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("113301"), 3).toDouble(), 1300);
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("1133"), 3).toDouble(), 1300);
}

TEST_F(PerItemWindow, ASaveTheDatabaseRefusesWritesNoItemAndSaysSo) {
  Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TBL_FZHSRest WHEN NEW.CSR_HSId = 'D1' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  prompter.Clear();
  prompter.Answer(Msg::Yes);
  OpenItems(window, QStringLiteral("113101"), [&](frmCheckAccountBalance* items) {
    SpreadGrid* sheet = items->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"));
    TypeAt(sheet, 2, 6, QStringLiteral("50"));
    EXPECT_FALSE(items->cmdSave_Click());
    EXPECT_FALSE(items->IsSaved());
  });
  ASSERT_FALSE(prompter.Texts().isEmpty());
  EXPECT_EQ(prompter.Texts().first(), QStringLiteral("保存数据出错!"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest")), QStringLiteral("0"));
}

// Items that could not be read are no figures: the window hands nothing back and the account's
// row keeps what it had.
TEST_F(PerItemWindow, ItemsThatCouldNotBeReadLeaveTheAccountsRowAlone) {
  Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQC, RST_DebitAmountQM) "
                      "VALUES ('113101', 3, 300, 300)"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  const GridModel& cells = Grid(window, "fpSpread1")->Model();
  ASSERT_EQ(cells.Text(RowOf(cells, QStringLiteral("113101")), 7), QStringLiteral("300.00"));
  Exec(QStringLiteral("ALTER TABLE TBL_FZHSRest RENAME TO TBL_FZHSRest_gone"));
  prompter.Clear();
  OpenItems(window, QStringLiteral("113101"), [&](frmCheckAccountBalance* items) {
    EXPECT_EQ(items->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"))->Model().RowCount(), 0);
    EXPECT_FALSE(items->findChild<QPushButton*>(QStringLiteral("cmdSave"))->isEnabled());
    // To the window itself: with its save button off, nothing in it need hold the focus.
    QTest::keyClick(items, Qt::Key_F3);
    QTest::mouseClick(items->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
  });
  Exec(QStringLiteral("ALTER TABLE TBL_FZHSRest_gone RENAME TO TBL_FZHSRest"));
  ASSERT_FALSE(prompter.Texts().isEmpty());
  EXPECT_EQ(prompter.Texts().first(), QStringLiteral("核算项目余额程序发生内部错误！"));
  EXPECT_FALSE(prompter.Texts().contains(QStringLiteral("保存成功。")));
  EXPECT_EQ(cells.Text(RowOf(cells, QStringLiteral("113101")), 7), QStringLiteral("300.00"));
  EXPECT_EQ(cells.Text(RowOf(cells, QStringLiteral("1131")), 7), QStringLiteral("300.00"));
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("113101"), 3).toDouble(), 300);
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest")), QStringLiteral("0"));
}

// Totals typed before the accounts were kept by items: 1131 in dollars, 2,000.00 at 14,000.00 on
// the 美元 sheet, then kept by parties; 1133 500.00 on the first sheet, kept in tons too, then kept
// by departments. No item has been typed.
class TypedBeforeItems : public OpeningWindowFixture {
 protected:
  void SetUp() override {
    OpeningWindowFixture::SetUp();
    Start(QStringLiteral("2009-04-01"));
    Exec(QStringLiteral("UPDATE TBL_Account SET ACC_BZ = 'USD', ACC_WBHS = 2, ACC_FZHS = '1000' "
                        "WHERE ACC_Code = '1131'"));
    Exec(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '0100', ACC_Quantity = 1, ACC_Unit = '吨' "
                        "WHERE ACC_Code = '1133'"));
    Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C1', '甲公司'), ('C2', '乙公司')"));
    Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D1', '销售部'), ('D2', '行政部')"));
    TypeTotals();
  }

  // The totals as typed, and no item.
  static void TypeTotals() {
    for (const char* table : {"TBL_Rest", "TBL_FZHSRest", "TBL_FZHSCurrency"}) {
      Exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
    }
    Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQC, RST_DebitAmountQM, "
                        "RST_CurrencyDebitQC, RST_CurrencyDebitQM, RST_QuantityDebitQC, RST_QuantityDebitQM) VALUES "
                        "('1131', 3, 14000, 14000, 2000, 2000, 0, 0), ('1133', 3, 500, 500, 0, 0, 10, 10)"));
  }

  // An account and the grid of the sheet it is typed on: the first sheet's, or the 美元 sheet's.
  struct Road {
    const char* account;
    const char* grid;
  };
  static constexpr Road kFirstSheet{"1133", "fpSpread1"};
  static constexpr Road kDollarSheet{"1131", "fpSpread2"};

  static bool Dollars(const Road& road) { return QLatin1String(road.grid) == QLatin1String("fpSpread2"); }

  // The account's row as shown: year opening and opening, with the dollars before each on the 美元 sheet.
  static QStringList Shown(frmInitialData* window, const Road& road) {
    const GridModel& cells = Grid(window, road.grid)->Model();
    const int row = RowOf(cells, QString::fromLatin1(road.account));
    if (Dollars(road)) return {cells.Text(row, 3), cells.Text(row, 4), cells.Text(row, 10), cells.Text(row, 11)};
    return {cells.Text(row, 3), cells.Text(row, 7)};
  }
  // The account's stored opening: the amount, the dollars and the tons.
  static QList<double> File(const Road& road) {
    const QString code = QString::fromLatin1(road.account);
    return {Stored(QStringLiteral("RST_DebitAmountQM"), code, 3).toDouble(),
            Stored(QStringLiteral("RST_CurrencyDebitQM"), code, 3).toDouble(),
            Stored(QStringLiteral("RST_QuantityDebitQM"), code, 3).toDouble()};
  }

  // Where a key pressed in the window goes: the control with the focus, else the window.
  static QWidget* FocusIn(QWidget* window) {
    QWidget* focus = QApplication::focusWidget();
    return focus && window->isAncestorOf(focus) ? focus : window;
  }

  frmInitialData* OpenOn(const Road& road) {
    frmInitialData* window = OpenFromPage();
    if (window && Dollars(road)) Choose(window, QStringLiteral("美元"));
    return window;
  }
};

// Opening the items and closing again, whichever way the window is closed, changes nothing: the
// totals stay on screen and in the file, and nothing is asked.
TEST_F(TypedBeforeItems, AnUnchangedCloseKeepsTheTypedTotal) {
  enum class Close { Button, F12, Esc, X };
  const struct {
    const char* name;
    Road road;
    Close close;
  } cases[] = {
      {"first sheet, 关闭", kFirstSheet, Close::Button}, {"first sheet, the window's X", kFirstSheet, Close::X},
      {"美元 sheet, F12", kDollarSheet, Close::F12},     {"美元 sheet, Esc", kDollarSheet, Close::Esc},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TypeTotals();
    frmInitialData* window = OpenOn(c.road);
    ASSERT_NE(window, nullptr);
    const QStringList before = Shown(window, c.road);
    ASSERT_EQ(before, (Dollars(c.road) ? QStringList{"2,000.00", "14,000.00", "2,000.00", "14,000.00"}
                                       : QStringList{"500.00", "500.00"}));
    prompter.Clear();
    OpenItems(
        window, QString::fromLatin1(c.road.account),
        [&](frmCheckAccountBalance* items) {
          switch (c.close) {
            case Close::Button:
              QTest::mouseClick(items->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
              break;
            case Close::F12: QTest::keyClick(FocusIn(items), Qt::Key_F12); break;
            case Close::Esc: QTest::keyClick(FocusIn(items), Qt::Key_Escape); break;
            case Close::X: items->close(); break;
          }
          EXPECT_FALSE(items->isVisible());
        },
        c.road.grid);
    EXPECT_EQ(prompter.Texts(), QStringList());
    EXPECT_EQ(Shown(window, c.road), before);
    const QList<double> file{Dollars(c.road) ? 14000.0 : 500.0, Dollars(c.road) ? 2000.0 : 0.0,
                             Dollars(c.road) ? 0.0 : 10.0};
    EXPECT_EQ(File(c.road), file);
    window->close();
    QApplication::processEvents();
    EXPECT_EQ(File(c.road), file) << "after the window's own summarise";
  }
}

// Items typed and saved that add up to another figure than the typed total: closing asks before
// their sums replace it. 是 puts the sums in the row and the file; 否 leaves both as typed. The
// tons of 1133 are no item figure and stay either way.
TEST_F(TypedBeforeItems, ItemsThatWouldReplaceATypedTotalAskFirst) {
  const struct {
    const char* name;
    Road road;
    int answer;
    QStringList shown;
    QList<double> file;
  } cases[] = {
      {"first sheet, 是", kFirstSheet, Msg::Yes, {"450.00", "450.00"}, {450, 0, 10}},
      {"first sheet, 否", kFirstSheet, Msg::No, {"500.00", "500.00"}, {500, 0, 10}},
      {"美元 sheet, 是", kDollarSheet, Msg::Yes, {"2,000.00", "13,800.00", "2,000.00", "13,800.00"}, {13800, 2000, 0}},
      {"美元 sheet, 否", kDollarSheet, Msg::No, {"2,000.00", "14,000.00", "2,000.00", "14,000.00"}, {14000, 2000, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TypeTotals();
    frmInitialData* window = OpenOn(c.road);
    ASSERT_NE(window, nullptr);
    prompter.Clear();
    prompter.Answer(Msg::OK);  // 保存成功。
    prompter.Answer(c.answer);
    OpenItems(
        window, QString::fromLatin1(c.road.account),
        [&](frmCheckAccountBalance* items) {
          SpreadGrid* sheet = items->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"));
          if (Dollars(c.road)) {
            // Rows: 往来单位小计, C1, C2; each party 1,000 dollars booked at 6.90.
            TypeAt(sheet, 2, 6, QStringLiteral("6900"));
            TypeAt(sheet, 2, 9, QStringLiteral("1000"));
            TypeAt(sheet, 3, 6, QStringLiteral("6900"));
            TypeAt(sheet, 3, 9, QStringLiteral("1000"));
          } else {
            // Rows: 部门小计, D1, D2.
            TypeAt(sheet, 2, 6, QStringLiteral("300"));
            TypeAt(sheet, 3, 6, QStringLiteral("150"));
          }
          Key(Qt::Key_F3);
          ASSERT_TRUE(items->IsSaved());
          QTest::mouseClick(items->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
        },
        c.road.grid);
    EXPECT_EQ(prompter.Texts(),
              (QStringList{QStringLiteral("保存成功。"),
                           QStringLiteral("科目") + QString::fromLatin1(c.road.account) +
                               QStringLiteral("的期初余额与下设核算项目的合计不同，是否以核算项目合计替换？")}));
    if (prompter.Messages().size() == 2) {
      EXPECT_EQ(prompter.Messages()[1].buttons, Msg::YesNo);
    }
    EXPECT_EQ(Shown(window, c.road), c.shown);
    EXPECT_EQ(File(c.road), c.file);
    window->close();
    QApplication::processEvents();
    EXPECT_EQ(File(c.road), c.file) << "after the window's own summarise";
  }
}

}  // namespace
