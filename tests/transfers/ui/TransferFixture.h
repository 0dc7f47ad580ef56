#pragma once

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "app/ui/AppWindows.h"
#include "transfers/AutoBillStore.h"
#include "transfers/SchemeChecks.h"
#include "transfers/ui/frmAutoBill.h"
#include "transfers/ui/frmAutoBillEdit.h"
#include "accounts/ui/frmAccountSelect.h"
#include "transfers/ui/FrmFormula.h"
#include "vouchers/ui/BillEditorFixture.h"

// The editor's set (星光 2009, one voucher type 记账, current period 1) with one January voucher:
// 1001 现金 debit 100 / 1002 银行存款 credit 100.
class TransferFixture : public BillEditorFixture {
 protected:
  void SetUp() override {
    BillEditorFixture::SetUp();
    if (HasFatalFailure()) return;
    ModAccount::FillAccountFullNames();
    StoreVoucher(1);
  }

  static QString Text(const char* text) { return QString::fromUtf8(text); }

  static void Click(QWidget* window, const char* button) {
    auto* b = Child<QAbstractButton>(window, button);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << button;
    b->click();
    QApplication::processEvents();
  }

  // The grid's cursor on the cell, the grid holding the focus.
  static void Cell(SpreadGrid* grid, int row, int col) {
    grid->setFocus();
    grid->SetCurrentCell(row, col);
    QApplication::processEvents();
  }
  // Enter, and what the window does with it once the key is handled.
  static void Enter() {
    Key(Qt::Key_Return);
    QApplication::processEvents();
  }
  // Text typed into a cell as the user types it, then Enter.
  static void TypeInCell(SpreadGrid* grid, int row, int col, const QString& text) {
    Cell(grid, row, col);
    Type(text);
    Enter();
  }
  // An item picked from a cell's drop-down list.
  static void Choose(SpreadGrid* grid, int row, int col, const QString& item) {
    Cell(grid, row, col);
    grid->EditCurrentCell();
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr) << "no list in cell " << row << "," << col;
    const int index = combo->findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
    QApplication::processEvents();
  }
  // A left click on a cell (a button cell presses its button).
  static void ClickCell(SpreadGrid* grid, int row, int col) {
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col - 1));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
  }

  // The months ticked in the period chooser and confirmed.
  static void ChooseMonths(frmAutoBillEdit* editor, const QList<int>& months) {
    auto* ranges = Child<QLineEdit>(editor, "txtRanges");
    ranges->setFocus();
    QApplication::processEvents();
    auto* list = Child<QListWidget>(editor, "LstRange");
    ASSERT_TRUE(list->isVisible());
    for (int k = 0; k < list->count(); ++k) list->item(k)->setCheckState(Qt::Unchecked);
    for (const int month : months) list->item(month - 1)->setCheckState(Qt::Checked);
    Click(editor, "CmdOK");
  }

  // Each line as "摘要|科目|借贷|转帐方式|转帐比例|原币公式|数量公式|AccountID|RowState".
  static QStringList Lines(const GridModel& grid) {
    namespace Col = SchemeChecks::Col;
    QStringList lines;
    for (int r = 1; r <= grid.RowCount(); ++r) {
      QStringList cells;
      for (const int col : {Col::kExplanation, Col::kAccount, Col::kSide, Col::kMode, Col::kRatio, Col::kFormula,
                            Col::kQuantityFormula, Col::kAccountCode, Col::kRowState}) {
        cells << grid.Text(r, col);
      }
      lines << cells.join(QLatin1Char('|'));
    }
    return lines;
  }

  // A scheme stored directly: 5502 管理费用's children out by formula, into 3131 本年利润.
  static qint32 StoreScheme(const QString& name = QStringLiteral("结转费用")) {
    ClsAutoBillMaster scheme;
    scheme.Name = name;
    scheme.Ranges = QStringLiteral("1,2,3");
    scheme.BillType = 4;
    ClsAutoBillDetail in;
    in.Explanation = QStringLiteral("结转费用");
    in.AccountCode = QStringLiteral("3131");
    in.Direct = ClsAutoBillDetail::Debit;
    in.Kind = ClsAutoBillDetail::TransferIn;
    in.Present = 100;
    ClsAutoBillDetail out = in;
    out.AccountCode = QStringLiteral("550204");
    out.Direct = ClsAutoBillDetail::Credit;
    out.Kind = ClsAutoBillDetail::OutByFormula;
    out.Present = 0;
    out.BaseStatment = QStringLiteral("<550204.QM>");
    out.QuantityStatment = QStringLiteral("0");
    out.DepartID = QStringLiteral("01");
    scheme.Details = {in, out};
    EXPECT_TRUE(ModAutoBill::InsertAutoBill(scheme));
    return scheme.ID;
  }

  // The list window as the menu opens it, `step` run on it; it is closed afterwards.
  void OnList(std::function<void(frmAutoBill*)> step) {
    bool opened = false;
    WhenModal([&](QWidget* modal) {
      auto* list = qobject_cast<frmAutoBill*>(modal);
      ASSERT_NE(list, nullptr) << modal->objectName().toStdString();
      opened = true;
      // The user's keys reach the list once it is active.
      ASSERT_TRUE(AppWindows::WaitActive(list));
      step(list);
      if (list->isVisible()) list->reject();
    });
    QAction* action = main->MenuAction(QStringLiteral("MenuAutoBill"));
    ASSERT_TRUE(action && action->isEnabled());
    action->trigger();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opened);
  }

  // The editor opened on its own, shown, as the list window opens it.
  static std::unique_ptr<frmAutoBillEdit> Editor(const QString& caption = QStringLiteral("新增自动转账"), qint32 id = 0) {
    auto editor = std::make_unique<frmAutoBillEdit>();
    editor->InitForm(caption, id);
    editor->setWindowModality(Qt::ApplicationModal);
    editor->show();
    editor->activateWindow();
    EXPECT_TRUE(AppWindows::WaitActive(editor.get()));
    return editor;
  }
};
