#pragma once

#include <QAbstractItemModel>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTabBar>

#include "app/ui/AppWindows.h"
#include "entry/TemplateSamples.h"
#include "entry/ui/frmSummary.h"
#include "entry/ui/frmSummaryUpdate.h"
#include "entry/ui/TemplateWindowFixture.h"

// The main window over 星光 2009 (standard chart: 1001 现金, 1002 银行存款, 5502 管理费用 with its
// sub-accounts such as 550204 办公费), with the simple template list and editor at hand.
class SimpleTemplateFixture : public TemplateWindowFixture {
 protected:
  static QString Text(const char* text) { return QString::fromUtf8(text); }

  // A template stored directly; its number.
  static qint64 Store(const QString& content, qint16 type, const QString& debit = QStringLiteral("1001"),
                      const QString& credit = QStringLiteral("1002")) {
    return TemplateSamples::AddSimple(content, type, debit, credit);
  }
  // A stored template as "id|content|type|debit|credit"; "<none>" when none has the content.
  static QString Stored(const QString& content) { return TemplateSamples::StoredSimple(content); }

  // 简易模板 from the menu, as the accountant opens it.
  frmSummary* OpenList() {
    QAction* action = main->MenuAction(QStringLiteral("MenuBasicExpOffen"));
    EXPECT_TRUE(action && action->isEnabled());
    if (!action) return nullptr;
    action->trigger();
    QApplication::processEvents();
    return qobject_cast<frmSummary*>(ModWindows::FindLoaded(QStringLiteral("frmSummary")));
  }
  // The list's rows as "content|type".
  static QStringList Rows(frmSummary* list) {
    const QAbstractItemModel* model = Child<QTableView>(list, "dgSummary")->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
      rows << model->index(r, 0).data().toString() + QLatin1Char('|') + model->index(r, 1).data().toString();
    }
    return rows;
  }
  // The row of that content made current, as a click on it does.
  static void ClickRow(frmSummary* list, const QString& content) {
    auto* grid = Child<QTableView>(list, "dgSummary");
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
      if (grid->model()->index(r, 0).data().toString() != content) continue;
      const QRect cell = grid->visualRect(grid->model()->index(r, 0));
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
      QApplication::processEvents();
      return;
    }
    ADD_FAILURE() << "not listed: " << content.toStdString();
  }
  // Enter, and what the window does with it once the key is handled.
  static void Enter() {
    Key(Qt::Key_Return);
    QApplication::processEvents();
  }
  // A left click on one of the editor's "…" pictures.
  static void ClickPicture(QWidget* editor, const char* name) {
    auto* picture = Child<QLabel>(editor, name);
    ASSERT_NE(picture, nullptr);
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
    QApplication::processEvents();
  }

  // The editor opened on its own and shown, as the list opens it.
  std::unique_ptr<frmSummaryUpdate> Editor(const QString& mode = QStringLiteral("NEW"),
                                           const QString& sendId = QString()) {
    auto editor = std::make_unique<frmSummaryUpdate>(main);
    editor->SetMode(mode);
    editor->SetSendId(sendId);
    editor->setWindowTitle(mode == QStringLiteral("NEW") ? QStringLiteral("新增模板") : QStringLiteral("修改模板"));
    editor->Load();
    editor->setWindowModality(Qt::ApplicationModal);
    editor->show();
    editor->activateWindow();
    EXPECT_TRUE(AppWindows::WaitActive(editor.get()));
    return editor;
  }
  // The cursor put into a control of a window, as a click into it puts it.
  static QWidget* FocusOn(QWidget* window, const char* name) {
    auto* control = Child<QWidget>(window, name);
    if (control) control->setFocus();
    QApplication::processEvents();
    return control;
  }
  static QLineEdit* Into(QWidget* window, const char* box) { return qobject_cast<QLineEdit*>(FocusOn(window, box)); }
};
