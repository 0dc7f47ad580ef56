// A year damaged while the program has it open, met by the desk's first reads: 系统登录 again as
// each role, and 切换账套 cancelled on it. The damage is told once, in the program's words, with
// its remedy; no desk shows the set's panels as figures, and never "程序发生内部错误".

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>

#include "LogonFixture.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "support/DamagedFiles.h"

namespace {

class DamagedYearAtLogon : public LogonFixture {
 protected:
  QString YearFile() const { return ProgramFolder::WrapFilePath(QStringLiteral("星光"), 2009); }

  // The page of `object` zeroed under the open year, as a disk may leave it.
  void DamageUnderTheOpenYear(const QString& object) {
    if (pristine_.isEmpty()) {
      Database::CloseConnection();
      pristine_ = ReadBytes(YearFile());
    }
    ZeroRootPage(object);
    prompter.Clear();
  }

  // The year as it was before any damage, for the next case.
  void PutBack() {
    if (pristine_.isEmpty()) return;
    Database::CloseConnection();
    QFile file(YearFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(pristine_), pristine_.size());
  }

  // One message, which tells the year damaged with its remedy, never the program's own fault or
  // the engine's English.
  void ExpectDamageToldOnce() const {
    const QStringList told = prompter.Texts();
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n--\n")).toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("已损坏"))) << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("备份"))) << told.first().toStdString();
    EXPECT_FALSE(told.first().contains(QStringLiteral("程序发生内部错误"))) << told.first().toStdString();
    EXPECT_FALSE(told.first().contains(QStringLiteral("database"))) << told.first().toStdString();
  }

  // LogOnAs, where the chooser may refuse the year and stay up: it is then cancelled.
  frmMain* LogOnToTheYear(const QString& user) {
    frmLogon* logon = Logon();
    Activate(logon);
    auto* users = Child<QComboBox>(logon, "ComboUserName");
    users->setCurrentIndex(users->findText(user));
    auto* password = Child<QLineEdit>(logon, "txtUserPwd");
    password->setFocus();
    password->selectAll();
    QTest::keyClick(password, Qt::Key_Backspace);
    WhenChooser([](QWidget* chooser) {
      QPointer<QWidget> still(chooser);
      const bool picked = Pick(chooser, QStringLiteral("星光"), 2009);
      QTest::mouseClick(Child<QPushButton>(chooser, picked ? "CmdOK" : "CmdCancel"), Qt::LeftButton);
      if (still && still->isVisible()) QTest::mouseClick(Child<QPushButton>(still, "CmdCancel"), Qt::LeftButton);
    });
    for (int i = 0; i < 2; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ForgetChooser();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main = frmMain::Instance();
    return main;
  }

  QString Panel(int i) const {
    auto* label = main ? main->findChild<QLabel*>(QStringLiteral("Panel%1").arg(i)) : nullptr;
    return label ? label->text() : QString();
  }

 private:
  QByteArray pristine_;
};

TEST_F(DamagedYearAtLogon, LoggingOnAgainToTheDamagedYearAsEachRoleTellsItOnceAndShowsNoDesk) {
  for (const char* user : {"管理员", "输入员", "审核员", "主管"}) {
    for (const char* object : {"TBL_AccountWrapInfo", "TBL_BillMaster"}) {
      SCOPED_TRACE(std::string(user) + ", " + object);
      PutBack();
      if (!frmMain::Instance()) {
        Logon()->ShowForm();
        ASSERT_NE(LogOnAs(QStringLiteral("主管"), QStringLiteral("星光"), 2009), nullptr);
      }
      main = frmMain::Instance();
      DamageUnderTheOpenYear(QString::fromUtf8(object));
      LogOnAgain();
      prompter.Clear();
      // A role that may restore is asked whether to, and says no.
      const bool mayRestore = QString::fromUtf8(user) != QLatin1String("输入员");
      if (mayRestore) prompter.Answer(Msg::No);
      frmMain* desk = LogOnToTheYear(QString::fromUtf8(user));
      ExpectDamageToldOnce();
      if (desk) {
        // A desk that came up shows no figures of the damaged year.
        EXPECT_FALSE(Panel(2).contains(QStringLiteral("2009"))) << Panel(2).toStdString();
      }
      if (HasFailure()) return;
      // The next case starts from the logon.
      if (desk) LogOnAgain();
      QApplication::processEvents();
    }
  }
}

TEST_F(DamagedYearAtLogon, ASwitchCancelledOnTheDamagedYearTellsItOnce) {
  Logon()->ShowForm();
  ASSERT_NE(LogOnAs(QStringLiteral("主管"), QStringLiteral("星光"), 2009), nullptr);
  DamageUnderTheOpenYear(QStringLiteral("TBL_AccountWrapInfo"));
  SwitchTo(QString(), 0, true);
  QApplication::processEvents();
  const QStringList told = prompter.Texts();
  EXPECT_LE(told.size(), 1) << told.join(QStringLiteral("\n--\n")).toStdString();
  for (const QString& text : told) {
    EXPECT_FALSE(text.contains(QStringLiteral("程序发生内部错误"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("database"))) << text.toStdString();
  }
}

}  // namespace

namespace {

// The desk's pages opened anew on the year damaged under the desk: each tells the damage once, or
// reads nothing.
TEST_F(DamagedYearAtLogon, EachPageOfTheDeskOpenedOnTheDamagedYearTellsItAtMostOnce) {
  Logon()->ShowForm();
  ASSERT_NE(LogOnAs(QStringLiteral("主管"), QStringLiteral("星光"), 2009), nullptr);
  for (const char* object : {"TBL_AccountWrapInfo", "TBL_Account"}) {
    for (int page = 0; page < 5; ++page) {
      SCOPED_TRACE(std::string(object) + ", page " + std::to_string(page));
      main = frmMain::Instance();
      ASSERT_NE(main, nullptr);
      for (QWidget* loaded : ModWindows::LoadedWindows()) {
        if (ModWindows::IsChild(loaded)) ModWindows::Unload(loaded);
      }
      QApplication::processEvents();
      PutBack();
      DamageUnderTheOpenYear(QString::fromUtf8(object));
      main->ClickMenuButton(page);
      QApplication::processEvents();
      const QStringList told = prompter.Texts();
      EXPECT_LE(told.size(), 1) << told.join(QStringLiteral("\n--\n")).toStdString();
      for (const QString& text : told) {
        EXPECT_TRUE(text.contains(QStringLiteral("已损坏"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("程序发生内部错误"))) << text.toStdString();
      }
    }
  }
}

}  // namespace
