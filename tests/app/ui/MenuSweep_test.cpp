// The review's sweep: every visible leaf item of every menu of the main window (系统登录 and
// 切换账套 included) and every label of every picture page opened once as a user opens it, a key
// typed, a picture taken and the window closed; the program's own message boxes answered with
// Enter and cut off when one comes back as fast as it goes (a window that traps the user fails).
//
// A tool for the review, not part of the suite (DISABLED_): it takes half a minute offscreen and
// well over a minute on a display, and each window has tests of its own. Run it on a real display
// at the sizes the review asks, e.g.
//   QUORVANE_SCREENSHOTS=/tmp/sweep xvfb-run -s '-screen 0 1440x900x24' sh -c
//     'openbox & sleep 1; build/tests/ui_tests --gtest_also_run_disabled_tests --gtest_filter=MenuSweep.*'
// Each item prints one line "SWEEP <item> ..." saying what came up, where the first key went
// ("NOFOCUS" where it went nowhere), which messages were said and which programs were started;
// the pictures (the whole screen, with each message box) go to the folder.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#include "AppWindows.h"
#include "LogonFixture.h"
#include "RealMessages.h"
#include "widgets/ui/ClickLabel.h"
#include "app/ui/MainMenus.h"
#include "data/ProgramFolder.h"

namespace {

QString Name(const QWidget* w) {
  return w ? w->objectName() + QLatin1Char('[') + w->windowTitle() + QLatin1Char(']') : QStringLiteral("none");
}

// The windows of their own that are up: the main window, dialogs, modeless tools.
QSet<QWidget*> TopWindows() {
  QSet<QWidget*> up;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || qobject_cast<QMenu*>(w) || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup) {
      continue;
    }
    up.insert(w);
  }
  return up;
}

// Types "7" where the keys of the window go, as the user's first key; says where that was.
QString TypeFirstKey(QWidget* window) {
  if (QGuiApplication::platformName() == QLatin1String("xcb")) static_cast<void>(AppWindows::WaitActive(window));
  QWidget* focus = QApplication::focusWidget();
  const bool inside = focus && focus->window() == window->window();
  if (inside) QTest::keyClick(focus, Qt::Key_7);
  return (inside ? QString() : QStringLiteral("NOFOCUS ")) + Name(focus);
}

// The program as the user starts it: the logon, 主管 on 星光 2009 through the chooser.
class MenuSweep : public LogonFixture {
 protected:
  void SetUp() override {
    LogonFixture::SetUp();
    if (HasFatalFailure()) return;
    // 联系我们 is offered once the installation names the maker's page.
    QFile contact(ProgramFolder::DbFolder() + QStringLiteral("/Config/contact.txt"));
    ASSERT_TRUE(contact.open(QIODevice::WriteOnly));
    contact.write("http://127.0.0.1:9/contact\n");
    contact.close();
    Logon()->ShowForm();
    ASSERT_NE(LogOnAs(QStringLiteral("主管"), QStringLiteral("星光"), 2009), nullptr);
    // A started set holds its opening position (the end of initialisation refuses a set without).
    Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES ('1001', 0)"));
  }

  // Runs the item, answers and looks at what it brings up, closes it all again and says what came:
  // child windows, windows of their own and dialogs, each with its focus, and the messages.
  void Open(const QString& item, const std::function<void()>& run, const QString& picture) {
    QStringList windows;
    RealMessages messages(kMessageLimit);
    int boxes = 0;
    messages.OnBox([&boxes, &picture](QMessageBox* box) {
      AppWindows::Screenshot(box, QStringLiteral("%1_message%2").arg(picture).arg(++boxes));
    });
    QSet<QWidget*> handled;
    QTimer poll;
    poll.setInterval(40);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || qobject_cast<QMessageBox*>(modal) || handled.contains(modal)) return;
      handled.insert(modal);
      const QPointer<QWidget> dialog = modal;
      const QString focus = TypeFirstKey(modal);
      if (!dialog) return;
      windows << QStringLiteral("dialog ") + Name(dialog) + QStringLiteral(" focus=") + focus;
      AppWindows::Screenshot(dialog, QStringLiteral("%1_%2").arg(picture, dialog->objectName()));
      if (!dialog || !dialog->isVisible()) return;
      if (auto* d = qobject_cast<QDialog*>(dialog.data())) {
        d->reject();
      } else {
        dialog->close();
      }
    });
    QMdiArea* area = main->MdiArea();
    const QPointer<QWidget> front = area->activeSubWindow() ? area->activeSubWindow()->widget() : nullptr;
    const QSet<QWidget*> before = TopWindows();
    poll.start();
    run();
    QTest::qWait(200);
    poll.stop();

    // A child window in front, or windows of their own, the item left open.
    QList<QPointer<QWidget>> opened;
    if (frmMain::Instance() == main && area->activeSubWindow() && area->activeSubWindow()->widget() != front) {
      opened << area->activeSubWindow()->widget();
    }
    for (QWidget* w : TopWindows()) {
      if (!before.contains(w) && w != frmMain::Instance()) opened << w;
    }
    for (const QPointer<QWidget>& w : opened) {
      if (!w) continue;
      const QString focus = TypeFirstKey(w);
      QTest::qWait(50);
      if (!w) continue;
      windows << (w->isWindow() ? QStringLiteral("window ") : QStringLiteral("child ")) + Name(w) +
                          QStringLiteral(" focus=") + focus;
      AppWindows::Screenshot(w->isWindow() ? w.data() : main, QStringLiteral("%1_%2").arg(picture, w->objectName()));
    }
    if (opened.isEmpty() && frmMain::Instance() == main) AppWindows::Screenshot(main, picture);
    for (const QPointer<QWidget>& w : opened) {
      // Closing the logon ends the program: the sweep logs on again instead.
      if (!w || w == frmLogon::Instance()) continue;
      w->setProperty("IsChanged", false);
      if (!w->isWindow() || ModWindows::IsRegistered(w)) {
        ModWindows::Unload(w);
      } else {
        w->close();
      }
    }
    messages.Settle();
    QStringList programs;
    for (const auto& [program, arguments] : started) programs << program;
    started.clear();
    std::fprintf(stderr, "SWEEP %s %s windows=[%s] messages=[%s] started=[%s]\n", qPrintable(item),
                 qPrintable(picture), qPrintable(windows.join(QStringLiteral("; "))),
                 qPrintable(messages.Texts().join(u'|')), qPrintable(programs.join(u' ')));
    EXPECT_LT(messages.Texts().size(), kMessageLimit) << item.toStdString() << ": a message that keeps coming back";
  }

  // The next item starts from the main window as it opens. 系统登录 left the logon up (its chooser
  // is answered by the tests of its own road): the sweep logs on again as the same user.
  void Afresh() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!frmMain::Instance()) {
      ASSERT_NE(LogOnAs(QStringLiteral("主管"), QStringLiteral("星光"), 2009), nullptr);
    }
    main = frmMain::Instance();
    MainWindowAfresh();
  }

  static constexpr int kMessageLimit = 8;
};

TEST_F(MenuSweep, DISABLED_EveryMenuItemOnce) {
  const auto& entries = ModMainMenus::MenuBar();
  int opened = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const ModMainMenus::Entry& e = entries[i];
    const bool leaf = e.level >= 1 && (i + 1 == entries.size() || entries[i + 1].level <= e.level);
    const QString control = QString::fromLatin1(e.control);
    if (!leaf || e.hidden) continue;
    QAction* action = main->MenuAction(control);
    ASSERT_NE(action, nullptr) << e.control;
    if (!action->isEnabled()) {
      std::fprintf(stderr, "SWEEP %s disabled\n", e.control);
      continue;
    }
    Open(control, [action] { action->trigger(); }, QStringLiteral("sweep_") + control);
    ++opened;
    Afresh();
  }
  std::fprintf(stderr, "SWEEP opened %d items\n", opened);
}

TEST_F(MenuSweep, DISABLED_EveryPictureLabelOnce) {
  int opened = 0;
  for (int button = 0; button < 5; ++button) {
    const QString picture = QStringLiteral("picMenu%1").arg(button);
    const auto page = [this, &picture]() -> QWidget* {
      auto* bar = main->findChild<ClickLabel*>(picture);
      if (!bar || !bar->isVisibleTo(main) || !bar->isEnabled()) return nullptr;
      QTest::mouseClick(bar, Qt::LeftButton);
      QMdiSubWindow* front = main->MdiArea()->activeSubWindow();
      return front ? front->widget() : nullptr;
    };
    QWidget* shown = page();
    if (!shown) continue;
    QStringList labels;
    for (const ClickLabel* label : shown->findChildren<ClickLabel*>()) {
      if (label->objectName().startsWith(QLatin1String("lbl")) && label->isVisibleTo(shown) && label->isEnabled()) {
        labels << label->objectName();
      }
    }
    const QString form = shown->objectName();
    for (const QString& name : labels) {
      QWidget* again = page();
      ClickLabel* label = again ? again->findChild<ClickLabel*>(name) : nullptr;
      ASSERT_NE(label, nullptr) << name.toStdString();
      // Pressed where it answers: over its icon or its caption, through the window, as the mouse does.
      const QRegion answers = label->mask().isEmpty() ? QRegion(label->rect()) : label->mask();
      // On a page larger than the window's area the user scrolls to reach it: said, not pressed.
      if (!label->visibleRegion().contains(answers.begin()->center())) {
        std::fprintf(stderr, "SWEEP %s.%s out of sight\n", qPrintable(form), qPrintable(name));
        Afresh();
        continue;
      }
      const QPoint at = label->mapTo(label->window(), answers.begin()->center());
      QWindow* window = label->window()->windowHandle();
      Open(form + QLatin1Char('.') + name, [window, at] { QTest::mouseClick(window, Qt::LeftButton, {}, at); },
           QStringLiteral("sweep_%1_%2").arg(form, name));
      ++opened;
      Afresh();
    }
  }
  // The banner's 帮助.
  auto* help = main->findChild<ClickLabel*>(QStringLiteral("lblHelp"));
  ASSERT_NE(help, nullptr);
  Open(QStringLiteral("frmMain.lblHelp"), [help] { QTest::mouseClick(help, Qt::LeftButton); },
       QStringLiteral("sweep_frmMain_lblHelp"));
  ++opened;
  std::fprintf(stderr, "SWEEP opened %d labels\n", opened);
}

}  // namespace
