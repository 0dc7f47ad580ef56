// The dialogs of fixed size keep the size they show at, so that a window manager frames them as
// dialogs: no maximise button and no empty grip strip below their buttons. Pictures of each are
// saved when QUORVANE_SCREENSHOTS names a folder.

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QWindow>
#include <functional>
#include <memory>

#include "accounts/ui/frmAccountSelect.h"
#include "accountsets/ui/frmSelectWrap.h"
#include "accountsets/ui/frmViewWrapInfo.h"
#include "widgets/ui/WindowRegistry.h"
#include "app/ui/WindowRoadsFixture.h"

namespace {

struct FixedDialogCase {
  const char* caption;
  std::function<QWidget*(QWidget* main)> make;
};

std::vector<FixedDialogCase> FixedDialogCases() {
  return {
      {"账套管理",
       [](QWidget* main) {
         auto* chooser = new frmSelectWrap(main);
         chooser->Fill();
         return chooser;
       }},
      {"科目选择", [](QWidget* main) { return new frmAccountSelect(0, main); }},
      {"备份与恢复", [](QWidget* main) { return ModWindows::Create(QStringLiteral("frmBackup"), main); }},
      {"往来选择", [](QWidget* main) { return ModWindows::Create(QStringLiteral("frmCustomerSelect"), main); }},
      {"备忘录", [](QWidget*) { return ModWindows::Create(QStringLiteral("frmMemory"), nullptr); }},
      {"账套信息查看", [](QWidget* main) { return new frmViewWrapInfo(main); }},
  };
}

class FixedDialogs : public WindowRoadsFixture {
 protected:
  // Each dialog shown as its opener shows it, the step run on it, and the dialog closed.
  void ForEach(const std::function<void(const FixedDialogCase&, QWidget*)>& step) {
    for (const FixedDialogCase& c : FixedDialogCases()) {
      SCOPED_TRACE(c.caption);
      QPointer<QWidget> dialog = c.make(main);
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
      dialog->show();
      QApplication::processEvents();
      step(c, dialog);
      if (!dialog) continue;
      ModWindows::Unregister(dialog);
      delete dialog.data();
      QApplication::processEvents();
    }
  }
};

TEST_F(FixedDialogs, EachKeepsTheSizeItShowsAt) {
  ForEach([](const FixedDialogCase&, QWidget* dialog) {
    const QSize shown = dialog->size();
    EXPECT_EQ(dialog->minimumSize(), shown);
    EXPECT_EQ(dialog->maximumSize(), shown);
    // Its layout still fits: nothing inside is cut by the fixed size.
    if (dialog->layout()) {
      EXPECT_GE(shown.width(), dialog->layout()->minimumSize().width());
      EXPECT_GE(shown.height(), dialog->layout()->minimumSize().height());
    }
  });
}

// Watches a dialog's native window: whether its size was fixed when it was about to go on the
// screen (its show event comes last before the window is handed to the window system).
class FixedAtShow : public QObject {
 public:
  explicit FixedAtShow(QWidget* dialog) : dialog_(dialog) {}
  bool fixed = false;
  bool seen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      seen = true;
      fixed = dialog_->minimumSize() == dialog_->maximumSize() && dialog_->minimumSize() == dialog_->size();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* dialog_;
};

// The window manager frames a window once, as it maps it: fixed only afterwards, it kept the grip
// strip below the buttons (openbox). The size is fixed by the time the window goes on the screen.
TEST_F(FixedDialogs, EachIsFixedBeforeItGoesOnTheScreen) {
  for (const FixedDialogCase& c : FixedDialogCases()) {
    SCOPED_TRACE(c.caption);
    QPointer<QWidget> dialog = c.make(main);
    ASSERT_NE(dialog, nullptr);
    dialog->createWinId();
    FixedAtShow watch(dialog);
    dialog->windowHandle()->installEventFilter(&watch);
    dialog->show();
    QApplication::processEvents();
    EXPECT_TRUE(watch.seen);
    EXPECT_TRUE(watch.fixed);
    dialog->windowHandle()->removeEventFilter(&watch);
    ModWindows::Unregister(dialog);
    delete dialog.data();
    QApplication::processEvents();
  }
}

TEST_F(FixedDialogs, Screenshots) {
  const QString size =
      QString::number(main->screen()->size().width()) + QLatin1Char('x') + QString::number(main->screen()->size().height());
  ForEach([&size](const FixedDialogCase& c, QWidget* dialog) {
    AppWindows::Screenshot(dialog, QStringLiteral("FixedDialog_%1_%2").arg(dialog->objectName(), size));
    SUCCEED() << c.caption;
  });
}

}  // namespace
