#pragma once

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "AppWindows.h"
#include "accountsets/WrapOpen.h"
#include "app/StartChecks.h"
#include "app/ui/WindowRoadsFixture.h"

// The program at its logon, no set open, with the window roads' 星光 2009 on disk; the roads of
// 系统登录 and 切换账套 as the user takes them: the real logon window and the real set chooser,
// answered with the keys and the mouse.
class LogonFixture : public WindowRoadsFixture {
 protected:
  void SetUp() override {
    WindowRoadsFixture::SetUp();
    if (HasFatalFailure()) return;
    AppWindows::CloseAll();
    ModAccountWrap::CloseWrap();
    main = nullptr;
  }

  static void Activate(QWidget* window) {
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(AppWindows::WaitActive(window));
  }

  frmLogon* Logon() { return frmLogon::Instance({ModStartup::MinimumSqliteVersion, QStringLiteral("testhost")}); }

  // Once the chooser is up, what the user does in it.
  void WhenChooser(std::function<void(QWidget* chooser)> act) {
    auto* poll = new QTimer(qApp);
    chooserPoll = poll;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll, act = std::move(act)] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal->objectName() != QLatin1String("frmSelectWrap")) return;
      poll->deleteLater();
      poll->stop();
      chooserOver = modal->parentWidget() ? modal->parentWidget()->objectName() : QString();
      static_cast<void>(AppWindows::WaitActive(modal));
      chooserFocus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
      AppWindows::Screenshot(modal, QStringLiteral("chooser-over-") + chooserOver);
      act(modal);
    });
    poll->start();
  }

  // A click on the set and one on its year; false when the chooser does not offer them.
  static bool Pick(QWidget* chooser, const QString& set, int year) {
    for (const auto& [list, text] : {std::pair{"LstWrap", set}, std::pair{"LstYear", QString::number(year)}}) {
      auto* box = Child<QListWidget>(chooser, list);
      const QList<QListWidgetItem*> found = box->findItems(text, Qt::MatchExactly);
      if (found.isEmpty()) {
        ADD_FAILURE() << "the chooser offers no " << text.toStdString();
        return false;
      }
      QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(found.first()).center());
    }
    return true;
  }

  // The chooser answered: the set and year picked and 确 定, or 取 消.
  void AnswerChooser(const QString& set, int year, bool cancel = false) {
    WhenChooser([set, year, cancel](QWidget* chooser) {
      const bool picked = !cancel && Pick(chooser, set, year);
      QTest::mouseClick(Child<QPushButton>(chooser, picked ? "CmdOK" : "CmdCancel"), Qt::LeftButton);
    });
  }

  // At the logon window: the user chosen, the password box emptied (the users have none), Enter on
  // to 确 定 and Enter there; the chooser answered with the set. The main window the logon hands
  // over to.
  frmMain* LogOnAs(const QString& user, const QString& set, int year) {
    frmLogon* logon = Logon();
    EXPECT_TRUE(logon->isVisible());
    Activate(logon);
    auto* users = Child<QComboBox>(logon, "ComboUserName");
    users->setCurrentIndex(users->findText(user));
    auto* password = Child<QLineEdit>(logon, "txtUserPwd");
    password->setFocus();
    password->selectAll();
    QTest::keyClick(password, Qt::Key_Backspace);
    AnswerChooser(set, year);
    for (int i = 0; i < 2; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ForgetChooser();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main = frmMain::Instance();
    if (main) Activate(main);
    return main;
  }

  // 系统登录 from the menu: the main window goes, the logon comes up.
  void LogOnAgain() {
    ASSERT_NE(main, nullptr);
    QAction* item = main->MenuAction(QStringLiteral("MenuWrapLogin"));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main = frmMain::Instance();
  }

  // 切换账套 from the menu, the chooser answered.
  void SwitchTo(const QString& set, int year, bool cancel = false) {
    AnswerChooser(set, year, cancel);
    Switch();
  }
  // 切换账套 from the menu, the chooser answered by what the test put in place.
  void Switch() {
    ASSERT_NE(main, nullptr);
    main->MenuAction(QStringLiteral("MenuWrapSelect"))->trigger();
    ForgetChooser();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main = frmMain::Instance();
    ASSERT_NE(main, nullptr);
    Activate(main);
  }

  // A chooser the step expected and that did not come: its answer is not left for the next one.
  void ForgetChooser() { delete chooserPoll.data(); }

  QPointer<QTimer> chooserPoll;
  QString chooserOver;
  QString chooserFocus;
};
