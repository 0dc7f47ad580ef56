#pragma once

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/ui/frmLogon.h"
#include "app/ui/frmMain.h"
#include "app/ui/AppWindows.h"
#include "app/ui/Skin.h"
#include "app/ui/WindowCatalog.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "opening/ui/frmCheckAccountBalance.h"
#include "opening/ui/frmInitialData.h"
#include "report/GridModel.h"
#include "support/AppTestFolder.h"

// The main window over the set 星光 2009 under preparation, logged on as 主管. Beside the standard
// chart it has 1002 split into 100201 工行 and 100202 美元户 (kept in 美元 at 6.8), and 1211 原材料
// kept in quantities. Rows of period 0 stand for what another road wrote; the window must never
// touch them in an April set.
class OpeningWindowFixture : public AppTestFolder {
 protected:
  void Start(const QString& startDate) {
    ModWindowCatalog::RegisterAll();
    frmLogon::Reset();
    ModSkin::EnsureSkinFiles();
    OpenSet(QStringLiteral("星光"), 2009, SetState{false, startDate, 2, 0});
    LogOn(QStringLiteral("主管"));
    Exec(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) VALUES ('USD', '美元', '2009-01-01', 6.8)"));
    Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ) VALUES "
                        "('100201', '工行', 2, 1, 'RMB'), ('100202', '美元户', 2, 1, 'USD')"));
    Exec(QStringLiteral("UPDATE TBL_Account SET ACC_Quantity = 1, ACC_Unit = '吨' WHERE ACC_Code = '1211'"));
    main = frmMain::ShowNew();
    main->activateWindow();
    ASSERT_TRUE(AppWindows::WaitActive(main));
  }
  void TearDown() override {
    AppWindows::CloseAll();
    AppTestFolder::TearDown();
  }

  static void Exec(const QString& sql) {
    ASSERT_GE(Database::ExecuteSql(sql), 0) << Database::LastError().toStdString() << " " << sql.toStdString();
  }
  static QString Value(const QString& sql) {
    const std::optional<DbValue> value = Database::GetValue(sql);
    return value && value->HasValue() ? value->ToString() : QString();
  }
  // One stored figure of an account's row at a period; "" when the row is missing.
  static QString Stored(const QString& column, const QString& code, int period) {
    return Value(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM TBL_Rest WHERE RST_AccId = '") + code +
                 QStringLiteral("' AND RST_Range = ") + QString::number(period));
  }

  // 1131 kept by business number, with two opening items of 甲公司 in 销售部: a sale of 11,700.00
  // and an advance of 15,000.00.
  static void AddCurrentItems() {
    Exec(QStringLiteral("UPDATE TBL_Account SET DTL_No = 1 WHERE ACC_Code = '1131'"));
    Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C1', '甲公司')"));
    Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D1', '销售部')"));
    Exec(QStringLiteral("INSERT INTO TBL_Business (DTL_MasterId, DTL_AccountCode, DTL_No, DTL_Explanation, DTL_Date, "
                        "DTL_CustomerID, DTL_DepartmentID, DTL_DebitAmount, DTL_CreditAmount) VALUES "
                        "(NULL, '1131', 'XS-0301', '三月销货', '2009-03-01', 'C1', 'D1', 11700, 0), "
                        "(NULL, '1131', 'XS-0315', '预收', '2009-03-15', 'C1', 'D1', 0, 15000)"));
  }

  // 初始余额 on the initialisation page, then 手工录入 in the popup it shows.
  frmInitialData* OpenFromPage() {
    QWidget* page = ModWindows::FindLoaded(QStringLiteral("frmInitial"));
    EXPECT_NE(page, nullptr) << "the page of a set under preparation";
    if (!page) return nullptr;
    auto* balance = page->findChild<QLabel*>(QStringLiteral("lblBalance"));
    EXPECT_TRUE(balance && balance->isEnabled());
    QTest::mouseClick(balance, Qt::LeftButton);
    QMenu* popup = main->PopupMenu(QStringLiteral("mnuInitPop"));
    EXPECT_TRUE(popup && popup->isVisible());
    if (!popup) return nullptr;
    QAction* byHand = popup->findChild<QAction*>(QStringLiteral("numMu"));
    EXPECT_TRUE(byHand && byHand->isEnabled());
    popup->close();
    if (byHand) byHand->trigger();
    QApplication::processEvents();
    return qobject_cast<frmInitialData*>(ModWindows::FindLoaded(QStringLiteral("frmInitialData")));
  }

  static SpreadGrid* Grid(QWidget* window, const char* name) {
    return window->findChild<SpreadGrid*>(QString::fromLatin1(name));
  }
  // The row of the account in the grid; 0 when not listed.
  static int RowOf(const GridModel& cells, const QString& code) {
    for (int row = 1; row <= cells.RowCount(); ++row) {
      if (cells.Text(row, 1).trimmed() == code) return row;
    }
    return 0;
  }
  static void Choose(frmInitialData* window, const QString& sheet) {
    auto* list = window->findChild<QComboBox*>(QStringLiteral("ComboSpreadList"));
    const int index = list->findText(sheet);
    ASSERT_GE(index, 0) << sheet.toStdString();
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
    QApplication::processEvents();
  }
  // Puts the cursor on a cell with the focus in the grid, as a click would.
  static void Cursor(SpreadGrid* grid, int row, int col) {
    // A wait box that came and went may have left no window active.
    if (!grid->window()->isActiveWindow()) {
      grid->window()->activateWindow();
      EXPECT_TRUE(AppWindows::WaitActive(grid->window()));
    }
    grid->setFocus();
    grid->SetCurrentCell(row, col);
    QApplication::processEvents();
  }
  static void Key(Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key);
  }
  // Key by key to whatever has the focus: the first key opens the cell's editor.
  static void Type(const QString& text) {
    for (const QChar ch : text) {
      QWidget* target = QApplication::focusWidget();
      ASSERT_NE(target, nullptr);
      QTest::keyClick(target, ch.toLatin1());
    }
  }
  // Types the text into a column of an account's row of the first sheet; that row.
  static int TypeInto(QWidget* window, const QString& code, int col, const QString& text) {
    SpreadGrid* grid = Grid(window, "fpSpread1");
    const int row = RowOf(grid->Model(), code);
    EXPECT_GT(row, 0) << code.toStdString();
    Cursor(grid, row, col);
    Type(text);
    return row;
  }
  // Types into a grid of a dialog as the user would, Enter after the figure.
  static void TypeAt(SpreadGrid* grid, int row, int col, const QString& text) {
    Cursor(grid, row, col);
    Type(text);
    Key(Qt::Key_Return);
  }

  // Double-clicks the account's row; `inside` runs while the per-item window is up.
  void OpenItems(frmInitialData* window, const QString& code, const std::function<void(frmCheckAccountBalance*)>& inside,
                 const char* gridName = "fpSpread1") {
    SpreadGrid* grid = Grid(window, gridName);
    const int row = RowOf(grid->Model(), code);
    ASSERT_GT(row, 0);
    bool ran = false;
    // The wait box shown while the window loads runs events too: act once the window is up.
    auto* poll = new QTimer(window);
    int tries = 0;
    QObject::connect(poll, &QTimer::timeout, window, [&, poll] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* items = qobject_cast<frmCheckAccountBalance*>(modal);
      if (!items && ++tries < 200) return;
      poll->stop();
      poll->deleteLater();
      ran = true;
      if (items) {
        inside(items);
      } else {
        ADD_FAILURE() << "the per-item window did not open";
      }
      // Whatever a failed check left behind, the modal window must go or the test hangs.
      if (modal && modal->isVisible()) {
        if (items && !items->IsSaved()) prompter.Answer(Msg::Yes);
        modal->close();
      }
    });
    poll->start(10);
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ran) << "the double click opened nothing";
    if (!ran) poll->stop();
  }

  // A picture for looking at, saved when QUORVANE_SCREENSHOTS names a folder.
  static void Shot(QWidget* window, const QString& name) { AppWindows::Screenshot(window, name); }

  frmMain* main = nullptr;
};
