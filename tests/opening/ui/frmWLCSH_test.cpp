// The opening item dialog over the 往来初始化 sheet: 新增(F2) and 修改(&E) open it, its right-click
// pickers fill the row, 确定 checks, stores and has the sheet rebuilt, and a refused write keeps
// the dialog open with what was typed.

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "OpeningWindowFixture.h"
#include "accounts/ui/frmAccountSelect.h"
#include "auxiliary/ui/frmBehoveBill.h"
#include "auxiliary/ui/frmWLCSH.h"
#include "masterdata/ui/frmCustomerSelect.h"
#include "support/DamagedFiles.h"
#include "support/PristineYear.h"
#include "support/UnreadRows.h"

namespace {

class InitialItemDialog : public OpeningWindowFixture {
 protected:
  // 1131 is followed by business number and kept by party; the sheet is on show.
  frmInitialData* OpenSheet() {
    Start(QStringLiteral("2009-04-01"));
    Exec(QStringLiteral("UPDATE TBL_Account SET DTL_No = 1, ACC_FZHS = '1000' WHERE ACC_Code = '1131'"));
    Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C1', '甲公司')"));
    frmInitialData* window = OpenFromPage();
    if (window) Choose(window, QStringLiteral("往来初始化"));
    return window;
  }
  // An opening item of 1131, verified.
  static void AddVerifiedItem() {
    Exec(QStringLiteral(
        "INSERT INTO TBL_Business (DTL_DetailId, DTL_MasterId, DTL_AccountCode, DTL_No, DTL_Explanation, DTL_Date, "
        "DTL_CustomerID, DTL_DepartmentID, DTL_ClerkID, DTL_ProjectID, DTL_DebitAmount, DTL_CreditAmount, DTL_Status) "
        "VALUES (5, NULL, '1131', 'B-5', '期初', '2009-03-01', 'C1', '', '', '', 300, 0, 1)"));
  }
  static QString Stored() {
    return Value(QStringLiteral(
        "SELECT group_concat(r, ' / ') FROM (SELECT DTL_DetailId || ':' || DTL_AccountCode || '|' || DTL_No || '|' || "
        "ifnull(DTL_CustomerID, '<null>') || '|' || ifnull(DTL_DepartmentID, '<null>') || '|' || DTL_Date || '|' || "
        "DTL_Explanation || '|' || printf('%.2f|%.2f', DTL_DebitAmount, DTL_CreditAmount) || '|' || DTL_Status AS r "
        "FROM TBL_Business ORDER BY DTL_DetailId)"));
  }

  // Runs `step` on the next modal window of that kind, once it is up (the dialog opens its pickers
  // after the click that asks for them); a window the step left open is cancelled, so that a
  // failed step cannot hang the test.
  template <typename T>
  static void WhenModal(std::function<void(T*)> step, int tries = 100) {
    QTimer::singleShot(tries == 100 ? 0 : 10, qApp, [step = std::move(step), tries]() mutable {
      QPointer<QWidget> modal = QApplication::activeModalWidget();
      auto* window = qobject_cast<T*>(modal.data());
      if (!window && tries > 0) return WhenModal<T>(std::move(step), tries - 1);
      EXPECT_NE(window, nullptr) << (modal ? modal->objectName().toStdString() : "no modal window");
      if (window) step(window);
      if (modal && modal->isVisible()) QMetaObject::invokeMethod(modal, "reject");
    });
  }
  // The account picker takes the leaf of that code.
  static void WhenAccountPicker(const char* code) {
    WhenModal<frmAccountSelect>([code](frmAccountSelect* picker) {
      auto* tree = picker->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
      ASSERT_NE(tree, nullptr);
      QTreeWidgetItem* item =
          tree->findItems(QString::fromLatin1(code), Qt::MatchStartsWith | Qt::MatchRecursive).value(0);
      ASSERT_NE(item, nullptr) << code;
      tree->setCurrentItem(item);
      picker->Submit();
    });
  }
  static void RightClick(SpreadGrid* grid, int row, int col) {
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col - 1));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
  }
  static void LeftClick(SpreadGrid* grid, int row, int col) {
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col - 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
  }
  // Types into a cell and commits it.
  static void Enter(SpreadGrid* grid, int col, const QString& text) {
    Cursor(grid, 1, col);
    Type(text);
    Key(Qt::Key_Return);
    QApplication::processEvents();
  }
  static void Click(QWidget* window, const char* button) {
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
    QApplication::processEvents();
  }
  static QStringList Row(const GridModel& cells, int row) {
    QStringList texts;
    for (int c = 1; c <= cells.ColumnCount(); ++c) texts << cells.Text(row, c);
    return texts;
  }
};

TEST_F(InitialItemDialog, ANewItemIsCheckedCellByCellThenStoredAndListed) {
  frmInitialData* window = OpenSheet();
  ASSERT_NE(window, nullptr);
  SpreadGrid* sheet = Grid(window, "fpSpread6");
  QStringList steps;
  WhenModal<frmWLCSH>([&](frmWLCSH* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("新增往来业务"));
    EXPECT_EQ(dialog->Mode(), QStringLiteral("New"));
    SpreadGrid* grid = dialog->Grid();
    const GridModel& cells = grid->Model();
    const auto okGives = [&] {
      prompter.Clear();
      Click(dialog, "btnOk");
      steps << prompter.Texts().join(QLatin1Char(';')) + QStringLiteral(" @") + QString::number(grid->CurrentColumn());
    };
    okGives();

    // Nothing to pick a number or a party for while no account is there.
    RightClick(grid, 1, 3);
    RightClick(grid, 1, 4);
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);

    WhenAccountPicker("1131");
    RightClick(grid, 1, 1);
    EXPECT_EQ(cells.Text(1, 1), "1131");
    EXPECT_EQ(cells.Text(1, 2), "应收账款");
    EXPECT_FALSE(cells.Style(1, 4).locked) << "the party cell opens for 1131";
    EXPECT_TRUE(cells.Style(1, 5).locked);
    okGives();

    Enter(grid, 3, QStringLiteral("B-1"));
    okGives();

    WhenModal<frmCustomerSelect>([](frmCustomerSelect* picker) {
      QTest::keyClick(picker->findChild<QLineEdit*>(QStringLiteral("txtCTM_Id")), Qt::Key_Return);
    });
    RightClick(grid, 1, 4);
    EXPECT_EQ(cells.Text(1, 4), "C1-甲公司");
    okGives();

    // The calendar gives no date after the set's start; a click on the grid puts it away.
    auto* calendar = dialog->findChild<QCalendarWidget*>(QStringLiteral("MonthView1"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_FALSE(calendar->isVisible());
    RightClick(grid, 1, 8);
    EXPECT_TRUE(calendar->isVisible() && calendar->isEnabled());
    Shot(dialog, QStringLiteral("frmWLCSH-calendar"));
    Q_EMIT calendar->clicked(QDate(2009, 5, 3));
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(cells.Text(1, 8), "2009-04-01");
    RightClick(grid, 1, 8);
    Q_EMIT calendar->clicked(QDate(2009, 3, 15));
    EXPECT_EQ(cells.Text(1, 8), "2009-03-15");
    RightClick(grid, 1, 8);
    LeftClick(grid, 1, 9);
    EXPECT_FALSE(calendar->isVisible());
    okGives();

    Enter(grid, 9, QStringLiteral("opening"));
    okGives();

    // One side only: an amount empties the other one.
    Enter(grid, 11, QStringLiteral("20"));
    Enter(grid, 10, QStringLiteral("150"));
    EXPECT_EQ(cells.Text(1, 11), "");
    Enter(grid, 11, QStringLiteral("20"));
    EXPECT_EQ(cells.Text(1, 10), "");
    Enter(grid, 10, QStringLiteral("150"));
    Shot(dialog, QStringLiteral("frmWLCSH"));
    Click(dialog, "btnOk");
  });
  Click(window, "newCmd");

  EXPECT_EQ(steps, (QStringList{QStringLiteral("请选择正确往来核销科目 @1"), QStringLiteral("业务编号不能为空 @3"),
                                QStringLiteral("单位不能为空 @4"), QStringLiteral("日期不能为空 @8"),
                                QStringLiteral("摘要不能为空 @9"), QStringLiteral("请输入借方或者贷方金额！ @10")}));
  EXPECT_EQ(Stored(), "1:1131|B-1|C1||2009-03-15|opening|150.00|0.00|0");
  ASSERT_EQ(sheet->Model().RowCount(), 1);
  EXPECT_EQ(Row(sheet->Model(), 1),
            (QStringList{"1", "1131", "应收账款", "B-1", "opening", "2009-03-15", "C1 - 甲公司", "", "", "", "150.00", ""}));
}

// A verified item whose amount is changed keeps its id; its verification goes with the amount it
// was verified at.
TEST_F(InitialItemDialog, AChangedItemKeepsItsIdAndOpensItsVerification) {
  frmInitialData* window = OpenSheet();
  ASSERT_NE(window, nullptr);
  AddVerifiedItem();
  window->SetSpread6Data();
  SpreadGrid* sheet = Grid(window, "fpSpread6");
  ASSERT_EQ(sheet->Model().RowCount(), 1);
  QStringList shown;
  Cursor(sheet, 1, 2);
  WhenModal<frmWLCSH>([&](frmWLCSH* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("修改往来业务"));
    EXPECT_EQ(dialog->Mode(), QStringLiteral("UpDate"));
    SpreadGrid* grid = dialog->Grid();
    shown = Row(grid->Model(), 1);
    EXPECT_FALSE(grid->Model().Style(1, 4).locked);
    Enter(grid, 11, QStringLiteral("120"));
    Click(dialog, "btnOk");
  });
  Click(window, "editCmd");

  EXPECT_EQ(shown, (QStringList{"1131", "应收账款", "B-5", "C1 - 甲公司", "", "", "", "2009-03-01", "期初", "300.00", "",
                                "5"}));
  EXPECT_EQ(Stored(), "5:1131|B-5|C1||2009-03-01|期初|0.00|120.00|0");
  EXPECT_EQ(sheet->Model().Text(1, 12), "120.00") << "the sheet is rebuilt";
  EXPECT_EQ(sheet->Model().Text(1, 11), "");
}

// The start date a date is judged on is read as the item is stored: unread, it has been told and
// nothing is stored, rather than an item dated after the start let through.
TEST_F(InitialItemDialog, AnUnreadStartDateStoresNothing) {
  frmInitialData* window = OpenSheet();
  ASSERT_NE(window, nullptr);
  AddVerifiedItem();
  Exec(QStringLiteral("UPDATE TBL_Business SET DTL_Date = '2009-05-01'"));
  window->SetSpread6Data();
  const QString before = Stored();
  QStringList told;
  Cursor(Grid(window, "fpSpread6"), 1, 2);
  {
    const UnreadRows unread(QStringLiteral("TBL_AccountWrapInfo"), QStringLiteral("AWI_ZTQYRQ"), QStringLiteral("1"));
    WhenModal<frmWLCSH>([&](frmWLCSH* dialog) {
      Enter(dialog->Grid(), 10, QStringLiteral("999"));
      prompter.Clear();
      Click(dialog, "btnOk");
      told = prompter.Texts();
      Click(dialog, "btnCancel");
    });
    Click(window, "editCmd");
  }
  EXPECT_EQ(told, QStringList{QStringLiteral("程序发生内部错误！")});
  EXPECT_EQ(Stored(), before);
}

// The item's account cannot be read, the year damaged under the sheet: the damage is told once and
// no dialog offers the item with its cells switched off as an account's without items.
TEST_F(InitialItemDialog, AnItemWhoseAccountCannotBeReadOpensNoDialog) {
  frmInitialData* window = OpenSheet();
  ASSERT_NE(window, nullptr);
  AddVerifiedItem();
  window->SetSpread6Data();
  Cursor(Grid(window, "fpSpread6"), 1, 2);
  PristineYear pristine;
  pristine.Damage(QStringLiteral("TBL_Account"));
  prompter.Clear();
  bool shown = false;
  QTimer::singleShot(0, qApp, [&shown] {
    if (auto* dialog = qobject_cast<frmWLCSH*>(QApplication::activeModalWidget())) {
      shown = true;
      dialog->reject();
    }
  });
  Click(window, "editCmd");
  QApplication::processEvents();
  const QStringList told = prompter.Texts();
  ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n--\n")).toStdString();
  EXPECT_TRUE(told.first().startsWith(QStringLiteral("账套【星光】的年度文件已损坏，无法读取：")))
      << told.first().toStdString();
  EXPECT_TRUE(told.first().endsWith(QStringLiteral("请重新登录，在账套管理中选择这个年度，从备份恢复。")))
      << told.first().toStdString();
  EXPECT_FALSE(shown);
  // The year put back, the sheet closes as ever.
  pristine.Restore();
}

TEST_F(InitialItemDialog, AWriteThatFailsKeepsTheDialogOpenAndTheSheetAsItWas) {
  frmInitialData* window = OpenSheet();
  ASSERT_NE(window, nullptr);
  AddVerifiedItem();
  window->SetSpread6Data();
  SpreadGrid* sheet = Grid(window, "fpSpread6");
  const QString before = Stored();
  Exec(QStringLiteral("CREATE TRIGGER refuse AFTER UPDATE ON TBL_Business BEGIN SELECT RAISE(ABORT, 'no'); END"));
  QStringList failures;
  QStringList kept;
  QString afterFirst;
  bool stayedOpen = true;
  Cursor(sheet, 1, 2);
  WhenModal<frmWLCSH>([&](frmWLCSH* dialog) {
    SpreadGrid* grid = dialog->Grid();
    Enter(grid, 10, QStringLiteral("999"));
    prompter.Clear();
    Click(dialog, "btnOk");
    failures << prompter.Texts().value(prompter.Texts().size() - 1);
    afterFirst = Stored();
    stayedOpen = stayedOpen && dialog->isVisible();
    // The item went meanwhile: nothing to change.
    Exec(QStringLiteral("DROP TRIGGER refuse"));
    Exec(QStringLiteral("DELETE FROM TBL_Business"));
    prompter.Clear();
    Click(dialog, "btnOk");
    failures << prompter.Texts();
    stayedOpen = stayedOpen && dialog->isVisible();
    kept = Row(grid->Model(), 1);
    Click(dialog, "btnCancel");
  });
  Click(window, "editCmd");

  const QString failed = QStringLiteral("对辅助核算有初始余额的科目生成业务数据出错！");
  EXPECT_EQ(failures, (QStringList{failed, failed}));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(kept.value(9), "999.00") << "what was typed is still there";
  EXPECT_EQ(afterFirst, before);
  EXPECT_EQ(sheet->Model().Text(1, 4), "B-5") << "cancelling leaves the sheet as it was";
}

TEST_F(InitialItemDialog, TheBusinessNumberTakesTwentyFiveCharactersAndComesFromTheOpenItems) {
  frmInitialData* window = OpenSheet();
  ASSERT_NE(window, nullptr);
  AddVerifiedItem();
  Exec(QStringLiteral("INSERT INTO TBL_Business (DTL_MasterId, DTL_AccountCode, DTL_No, DTL_Explanation, DTL_Date, "
                      "DTL_DebitAmount, DTL_CreditAmount) VALUES (NULL, '1131', 'B-7', '另一笔', '2009-03-02', 80, 0)"));
  window->SetSpread6Data();
  SpreadGrid* sheet = Grid(window, "fpSpread6");
  QStringList numbers;
  Cursor(sheet, 1, 2);
  WhenModal<frmWLCSH>([&](frmWLCSH* dialog) {
    SpreadGrid* grid = dialog->Grid();
    const GridModel& cells = grid->Model();
    // Typed: no apostrophe, at most 25 characters, and Backspace always works.
    grid->Model().SetText(1, 3, QString());
    Cursor(grid, 1, 3);
    Type(QStringLiteral("N'") + QString(30, QLatin1Char('7')));
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Return);
    QApplication::processEvents();
    numbers << cells.Text(1, 3);
    WhenModal<frmBehoveBill>([](frmBehoveBill* picker) { picker->reject(); });
    RightClick(grid, 1, 3);
    numbers << cells.Text(1, 3);
    WhenModal<frmBehoveBill>([](frmBehoveBill* picker) {
      picker->Grid()->setFocus();
      picker->Grid()->SetCurrentCell(1, 2);
      picker->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    RightClick(grid, 1, 3);
    numbers << cells.Text(1, 3);

    Click(dialog, "btnCancel");
  });
  Click(window, "editCmd");

  EXPECT_EQ(numbers, (QStringList{QStringLiteral("N") + QString(23, QLatin1Char('7')), "N" + QString(23, QLatin1Char('7')), "B-7"}));
  EXPECT_EQ(Value(QStringLiteral("SELECT DTL_No FROM TBL_Business WHERE DTL_No = 'B-7'")), "B-7");
}

}  // namespace
