#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QTableView>
#include <optional>

#include "app/ui/AppWindows.h"
#include "entry/TemplateSamples.h"
#include "entry/ui/frmSummaryInfo.h"
#include "entry/ui/frmSummarySelect.h"
#include "vouchers/ui/BillEditorFixture.h"

// The voucher editor's set with the main window up, and in place of the voucher template editor a
// stand-in dialog under its name: it records how it was opened and saves only when a test step
// tells it to, through the template store, as the editor does.
class VoucherTemplateFixture : public BillEditorFixture {
 protected:
  // How the editor was opened, read when it shows.
  struct EditorVisit {
    QString mode;
    QString sendId;
    QString caption;
    bool deleteEnabled = true;
  };

  void SetUp() override {
    BillEditorFixture::SetUp();
    if (HasFatalFailure()) return;
    ModWindows::RegisterFactory(QStringLiteral("frmSummaryEdit"), [](QWidget* parent) -> QWidget* {
      auto* editor = new QDialog(parent);
      auto* remove = new QPushButton(QStringLiteral("删除(F4)"), editor);
      remove->setObjectName(QStringLiteral("cmdDelete"));
      return editor;
    });
  }
  void TearDown() override {
    BillEditorFixture::TearDown();
    ModWindows::RemoveFactory(QStringLiteral("frmSummaryEdit"));
  }

  // Runs `step` on the stand-in editor the next command opens; the visit is recorded first.
  void InEditor(std::function<void(QDialog*)> step) {
    WhenModal([this, step = std::move(step)](QWidget* modal) {
      auto* editor = qobject_cast<QDialog*>(modal);
      ASSERT_NE(editor, nullptr);
      ASSERT_EQ(editor->objectName(), QStringLiteral("frmSummaryEdit"));
      visit = {editor->property("Mode").toString(), editor->property("SendId").toString(), editor->windowTitle(),
               editor->findChild<QAbstractButton*>(QStringLiteral("cmdDelete"))->isEnabled()};
      step(editor);
      if (editor->isVisible()) editor->reject();
    });
  }
  // What the editor does when its save succeeds.
  static void SaveIn(QDialog* editor, const QString& id, const QString& content, const QStringList& codes = {}) {
    Store(id, content, codes);
    editor->setProperty("SavedId", id);
    editor->accept();
  }

  // A template stored directly: each account with a debit of 100 on the first row and a credit of
  // 100 on the others.
  static void Store(const QString& id, const QString& content, const QStringList& codes = {}) {
    std::vector<TemplateSamples::Row> rows;
    for (const QString& code : codes) {
      rows.push_back(rows.empty() ? TemplateSamples::Row{code, 100.0, {}} : TemplateSamples::Row{code, {}, 100.0});
    }
    TemplateSamples::AddVoucher(id, content, rows);
  }

  // The texts of a grid's column.
  static QStringList Column(const QTableView* grid, int column = 0) {
    QStringList texts;
    for (int row = 0; row < grid->model()->rowCount(); ++row) texts << grid->model()->index(row, column).data().toString();
    return texts;
  }
  static QPoint RowCentre(const QTableView* grid, int row) {
    return grid->visualRect(grid->model()->index(row, 0)).center();
  }
  static void ClickRow(QTableView* grid, int row) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(grid, row));
    QApplication::processEvents();
  }
  // As the mouse delivers it: a click, then the second press as a double click, then its release.
  static void DoubleClickRow(QTableView* grid, int row) {
    const QPoint at = RowCentre(grid, row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (grid->isVisible()) QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
  }
  // The window active again once a dialog over it has closed, as the user's next key expects.
  static void Activate(QWidget* window) {
    QApplication::processEvents();
    window->activateWindow();
    EXPECT_TRUE(AppWindows::WaitActive(window));
    EXPECT_EQ(QApplication::activeWindow(), window);
  }

  // 凭证模板 from the main menu, as the accountant opens it.
  frmSummaryInfo* OpenList() {
    QAction* action = main->MenuAction(QStringLiteral("MenuBasicExpCommon"));
    EXPECT_TRUE(action && action->isEnabled());
    if (action) action->trigger();
    QApplication::processEvents();
    return qobject_cast<frmSummaryInfo*>(ModWindows::FindLoaded(QStringLiteral("frmSummaryInfo")));
  }

  EditorVisit visit;
};
