#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTreeWidget>

#include "accounts/ui/frmAccountSelect.h"
#include "widgets/ui/WindowHelpers.h"
#include "entry/Service.h"
#include "entry/ServiceChecks.h"
#include "entry/ui/frmServiceEdit.h"
#include "entry/ui/frmServiceInfo.h"
#include "report/DesktopPorts.h"
#include "vouchers/ui/BillEditorFixture.h"

// The voucher editor's set (星光 2009) with the main window up, for the business definition windows:
// the list opened by name as the smart entry window opens it, its editor, and the file dialogs
// answered by the test.
class ServiceWindowFixture : public BillEditorFixture {
 protected:
  void SetUp() override {
    BillEditorFixture::SetUp();
    if (HasFatalFailure()) return;
    DesktopPorts::SetSaveFileChooser([this](const QString& caption, const QString&, const QString& filter) {
      fileDialogs << caption + QLatin1Char('|') + filter;
      return saveAnswer;
    });
    DesktopPorts::SetOpenFileChooser([this](const QString& caption, const QString&, const QString& filter) {
      fileDialogs << caption + QLatin1Char('|') + filter;
      return openAnswer;
    });
  }
  void TearDown() override {
    DesktopPorts::SetSaveFileChooser({});
    DesktopPorts::SetOpenFileChooser({});
    BillEditorFixture::TearDown();
  }

  static ClsServiceAccount Row(const char* code, int side, int display, const char* front = "", const char* after = "") {
    ClsServiceAccount row;
    row.AccCode = QString::fromUtf8(code);
    row.AccJD = side;
    row.IsDisplay = display;
    row.FrontDes = QString::fromUtf8(front);
    row.AfterDes = QString::fromUtf8(after);
    return row;
  }
  // A definition stored directly.
  static void Store(const char* id, const char* content, int kind, std::vector<ClsServiceAccount> rows) {
    ClsService service;
    service.ID = QString::fromUtf8(id);
    service.Content = QString::fromUtf8(content);
    service.BillType = kind;
    for (ClsServiceAccount& row : rows) {
      row.ID = service.ID;
      service.AddServiceAccount(row);
    }
    ASSERT_TRUE(ModService::InsertService(service)) << id;
  }
  // 0001 收 收到货款 (1001 借 / 1131 贷) and 0002 付 支付'房租' (5502 借 / 1002 贷, the balancing row).
  static void StoreTwo() {
    Store("0001", "收到货款", 1, {Row("1001", 1, 1, "收到"), Row("1131", 2, 1, "", "货款")});
    Store("0002", "支付'房租'", 2, {Row("5502", 1, 1), Row("1002", 2, 2)});
  }

  // Each stored definition as "number|content|kind: front|code|after|side|display; ...".
  static QStringList Stored() {
    QStringList all;
    const auto list = ModService::GetServiceList().value_or(std::vector<ModService::ServiceListRow>{});
    for (const ModService::ServiceListRow& item : list) {
      const std::optional<ClsService> service = ModService::LoadService(item.id);
      if (!service) {
        all << item.id + QStringLiteral(": <unreadable>");
        continue;
      }
      QStringList rows;
      for (const ClsServiceAccount& row : service->ServiceAccount) {
        rows << QStringList{row.FrontDes, row.AccCode, row.AfterDes, QString::number(row.AccJD),
                            QString::number(row.IsDisplay)}
                    .join(QLatin1Char('|'));
      }
      all << service->ID + QLatin1Char('|') + service->Content + QLatin1Char('|') + QString::number(service->BillType) +
                 QStringLiteral(": ") + rows.join(QStringLiteral("; "));
    }
    return all;
  }

  // The list's rows as "number|content".
  static QStringList Listed(const frmServiceInfo* list) {
    QStringList rows;
    const GridModel& grid = list->List();
    for (int row = 1; row <= grid.RowCount(); ++row) rows << grid.Text(row, 1) + QLatin1Char('|') + grid.Text(row, 2);
    return rows;
  }
  // Makes the list's row current, as a click on it does.
  static void SelectRow(frmServiceInfo* list, int row) {
    list->Grid()->setFocus();
    list->Grid()->SetCurrentCell(row, 1);
    QApplication::processEvents();
  }
  // The editor's grid as "前描述|科目代码|科目名称|后描述|借贷方向|显示金额" rows.
  static QStringList Cells(frmServiceEdit* editor) {
    QStringList rows;
    const GridModel& grid = editor->Sheet();
    for (int row = 1; row <= grid.RowCount(); ++row) {
      QStringList cells;
      for (int col = 1; col <= ServiceChecks::Col::kCount; ++col) cells << grid.Text(row, col);
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }

  // Runs `step` on the dialog of type T once it is the active modal window (the next command opens
  // it), then closes it if it is still open. A dialog that never comes fails the test, and whatever
  // modal window stands in its place is closed, so that no test waits for a person.
  template <typename T>
  static void WhenShown(std::function<void(T*)> step, int triesLeft = 300) {
    QTimer::singleShot(triesLeft == 300 ? 0 : 10, qApp, [step = std::move(step), triesLeft]() mutable {
      QWidget* modal = QApplication::activeModalWidget();
      auto* dialog = qobject_cast<T*>(modal);
      if (!dialog) {
        if (triesLeft > 0) {
          WhenShown<T>(std::move(step), triesLeft - 1);
          return;
        }
        ADD_FAILURE() << T::staticMetaObject.className() << " did not open";
        if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
        return;
      }
      Reactivate(dialog);
      step(dialog);
      if (dialog->isVisible()) dialog->reject();
    });
  }

  // A dialog that has just opened its own loop may be activated before its owner lets go, and one
  // that a closed picker leaves behind gets the activation back from the window manager.
  static void Reactivate(QWidget* dialog) {
    EXPECT_TRUE(AppWindows::Activate(dialog));
  }

  // The list as the smart entry window opens it (by name, modally over the main window), `step`
  // run on it; it is closed afterwards.
  void OnList(std::function<void(frmServiceInfo*)> step) {
    ASSERT_TRUE(ModWindows::HasFactory(QStringLiteral("frmServiceInfo")));
    bool opened = false;
    WhenShown<frmServiceInfo>([&](frmServiceInfo* list) {
      opened = true;
      step(list);
    });
    ModCommon::ShowModalAndUnload(ModWindows::Create(QStringLiteral("frmServiceInfo"), main));
    QApplication::processEvents();
    EXPECT_TRUE(opened);
  }
  // Runs `step` on the editor that the next command opens.
  static void InEditor(std::function<void(frmServiceEdit*)> step) { WhenShown<frmServiceEdit>(std::move(step)); }

  static void Click(QWidget* window, const char* button) {
    auto* b = Child<QAbstractButton>(window, button);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << button;
    b->click();
    QApplication::processEvents();
  }
  static void SetText(QWidget* window, const char* box, const QString& text) {
    auto* edit = Child<QLineEdit>(window, box);
    ASSERT_NE(edit, nullptr);
    edit->setText(text);
  }
  static void ChooseKind(QWidget* window, const QString& kind) {
    auto* combo = Child<QComboBox>(window, "ComboBillType");
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(kind);
    ASSERT_GE(index, 0) << kind.toStdString();
    combo->setCurrentIndex(index);
  }

  // The grid's cursor on the cell, the grid holding the focus.
  static void Cell(SpreadGrid* grid, int row, int col) {
    grid->setFocus();
    grid->SetCurrentCell(row, col);
    QApplication::processEvents();
  }
  // Text typed into a cell as the user types it, then Enter.
  static void TypeInCell(SpreadGrid* grid, int row, int col, const QString& text) {
    Cell(grid, row, col);
    Type(text);
    Key(Qt::Key_Return);
    QApplication::processEvents();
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
  // A right click on a cell.
  static void RightClick(SpreadGrid* grid, int row, int col) {
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col - 1));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
  }
  // Picks the account in the picker the next command opens.
  static void PickInPicker(const char* code) {
    WhenShown<frmAccountSelect>([code](frmAccountSelect* picker) {
      auto* tree = Child<QTreeWidget>(picker, "TreeView1");
      QTreeWidgetItem* item = tree->findItems(QString::fromLatin1(code), Qt::MatchStartsWith | Qt::MatchRecursive).value(0);
      ASSERT_NE(item, nullptr) << code;
      tree->setCurrentItem(item);
      picker->Submit();
    });
  }

  // The messages shown as "text|icon".
  QStringList Shown() const {
    QStringList shown;
    for (const auto& message : prompter.Messages()) shown << message.text + QLatin1Char('|') + QString::number(message.icon);
    return shown;
  }

  QString saveAnswer;
  QString openAnswer;
  QStringList fileDialogs;
};
