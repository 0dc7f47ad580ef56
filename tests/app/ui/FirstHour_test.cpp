// A newcomer's first logon on a fresh installation, with the keys: the chooser says whom to log on
// as to make a set, and after a new set is made the chooser has the keys again.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

#include "AppWindows.h"
#include "RealMessages.h"
#include "accountsets/AccountWrap.h"
#include "accountsets/ui/WrapInfoForm.h"
#include "accountsets/ui/frmCreateWrap.h"
#include "app/StartChecks.h"
#include "app/ui/Skin.h"
#include "app/ui/WindowCatalog.h"
#include "data/User.h"
#include "support/AppTestFolder.h"

namespace {

class FirstHour : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    ModWindowCatalog::RegisterAll();
    frmLogon::Reset();
    ModSkin::EnsureSkinFiles();
  }
  void TearDown() override {
    AppWindows::CloseAll();
    AppTestFolder::TearDown();
  }

  // Once a modal window of that name is up (over the logon, the chooser, ...), `act` on it, once.
  static void WhenModalUp(const char* name, std::function<void(QWidget* window)> act) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, act = std::move(act)] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal->objectName() != QLatin1String(name)) return;
      poll->stop();
      poll->deleteLater();
      static_cast<void>(AppWindows::Activate(modal));
      act(modal);
    });
    poll->start();
  }

  // The logon as the program shows it at its start, the user picked and Enter, Enter on to 确 定.
  static void LogOnWithKeys(const QString& user) {
    frmLogon* logon = frmLogon::Instance({ModStartup::MinimumSqliteVersion, QStringLiteral("testhost")});
    if (!logon->isVisible()) logon->ShowForm();
    ASSERT_TRUE(AppWindows::Activate(logon));
    auto* users = logon->findChild<QComboBox*>(QStringLiteral("ComboUserName"));
    users->setCurrentIndex(users->findText(user));
    logon->findChild<QLineEdit*>(QStringLiteral("txtUserPwd"))->setFocus();
    for (int i = 0; i < 2; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(FirstHour, TheChooserSaysWhoMayMakeASet) {
  struct Case {
    const char* user;
    bool told;
  };
  // 管理员 is the user the first logon proposes.
  const Case cases[] = {{"管理员", true}, {"审核员", true}, {"输入员", false}, {"主管", false}};
  for (const Case& c : cases) {
    const QString user = QString::fromUtf8(c.user);
    bool up = false;
    bool shown = false;
    bool mayCreate = false;
    QString said;
    WhenModalUp("frmSelectWrap", [&](QWidget* chooser) {
      up = true;
      const auto* note = chooser->findChild<QLabel*>(QStringLiteral("lblCreateNote"));
      shown = note && note->isVisible();
      said = note ? note->text() : QString();
      mayCreate = chooser->findChild<QPushButton*>(QStringLiteral("CmdCreate"))->isEnabled();
      AppWindows::Screenshot(chooser, QStringLiteral("frmSelectWrap-first-logon-") + user);
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : chooser, Qt::Key_Escape);
    });
    LogOnWithKeys(user);
    ASSERT_TRUE(up) << c.user;
    EXPECT_EQ(shown, c.told) << c.user;
    EXPECT_EQ(mayCreate, !c.told) << c.user;
    if (c.told) {
      EXPECT_EQ(said, QStringLiteral("您的角色不能新建账套：请以“输入员”或“主管”登录后新建。")) << c.user;
    }
  }
}

TEST_F(FirstHour, AfterANewSetTheChooserHasTheKeys) {
  RealMessages messages;
  bool backInChooser = false;
  QString listed;
  WhenModalUp("frmSelectWrap", [&](QWidget* chooser) {
    WhenModalUp("frmCreateWrap", [](QWidget* dialog) {
      const WrapInfoForm& form = static_cast<frmCreateWrap*>(dialog)->Form();
      form.txtWrapName->setText(QStringLiteral("新公司"));
      QTest::mouseClick(form.cmdDone, Qt::LeftButton);
    });
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);  // 新建账套(&A)
    messages.Settle();
    const auto* sets = chooser->findChild<QListWidget*>(QStringLiteral("LstWrap"));
    listed = sets->currentItem() ? sets->currentItem()->text() : QString();
    // The new-set dialog and its message gone, the keys are the chooser's: Alt+N opens the set.
    backInChooser = QTest::qWaitFor([chooser] { return QApplication::activeWindow() == chooser; }, 2000);
    QWidget* keys = QApplication::focusWidget();
    if (!backInChooser || !keys || keys->window() != chooser) {
      QTest::keyClick(chooser, Qt::Key_Escape);
      return;
    }
    QTest::keyClick(keys, Qt::Key_N, Qt::AltModifier);  // 确 定(&N)
  });
  LogOnWithKeys(QStringLiteral("输入员"));
  EXPECT_EQ(messages.Texts(),
            (QStringList{QStringLiteral("当前默认日期是否为建帐日期？"), QStringLiteral("新建账套成功。")}));
  EXPECT_EQ(listed, QStringLiteral("新公司"));
  EXPECT_TRUE(backInChooser) << "no window of the program has the keys";
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(ModCommon::CurrentWrap()->Named, QStringLiteral("新公司"));
  EXPECT_NE(frmMain::Instance(), nullptr);
}

// Two sets made one after the other from the chooser: each is the one chosen once made, though the
// first sorts before the second in any order of names, and 确 定 opens the last made.
TEST_F(FirstHour, EachNewSetIsTheOneChosen) {
  RealMessages messages;
  QStringList chosen;
  WhenModalUp("frmSelectWrap", [&](QWidget* chooser) {
    const auto* sets = chooser->findChild<QListWidget*>(QStringLiteral("LstWrap"));
    for (const QString& name : {QStringLiteral("甲公司"), QStringLiteral("甲公司二")}) {
      WhenModalUp("frmCreateWrap", [name](QWidget* dialog) {
        const WrapInfoForm& form = static_cast<frmCreateWrap*>(dialog)->Form();
        form.txtWrapName->setText(name);
        QTest::mouseClick(form.cmdDone, Qt::LeftButton);
      });
      static_cast<void>(AppWindows::Activate(chooser));
      QWidget* keys = QApplication::focusWidget();
      QTest::keyClick(keys && keys->window() == chooser ? keys : chooser, Qt::Key_A, Qt::AltModifier);  // 新建账套(&A)
      messages.Settle();
      chosen << (sets->currentItem() ? sets->currentItem()->text() : QString());
    }
    static_cast<void>(AppWindows::Activate(chooser));
    QWidget* keys = QApplication::focusWidget();
    QTest::keyClick(keys && keys->window() == chooser ? keys : chooser, Qt::Key_N, Qt::AltModifier);  // 确 定(&N)
  });
  LogOnWithKeys(QStringLiteral("主管"));
  EXPECT_EQ(chosen, (QStringList{QStringLiteral("甲公司"), QStringLiteral("甲公司二")}));
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(ModCommon::CurrentWrap()->Named, QStringLiteral("甲公司二"));
}

}  // namespace
