// 升级模式 from the main window's menu: the stored mode selected, each mode saved with the main
// window's automatic flag, a refused write told with the dialog left open; and 系统升级 in the drive
// mode staging an upgrade from a drive, with a picture of the dialog.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "admin/DriveUpgrade.h"
#include "admin/PendingUpgrade.h"
#include "admin/ui/frmUpdateMethod.h"
#include "admin/UpgradeMode.h"
#include "admin/Version.h"
#include "app/ui/AppWindows.h"
#include "app/ui/MainWindowFixture.h"
#include "data/ProgramFolder.h"
#include "support/FakeVolumes.h"
#include "support/RefusedWrites.h"

namespace {

// Each test writes the mode file directly, works the real dialog through OnDialog() and reads the
// file back, so what is compared is the stored bytes and not the dialog's own idea of the mode.
class UpgradeModeWindow : public MainWindowFixture {
 protected:
  // A network service is set up: every mode is offered.
  void SetUp() override {
    // The base fixture is set up first, then the service address is written.
    // OfflineOnlyTheDriveIsOffered removes this file again to get the offline case.
    MainWindowFixture::SetUp();
    QFile file(ProgramFolder::DbFolder() + QStringLiteral("/Config/config.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("http://127.0.0.1:9/\n");
  }
  // Opening for writing truncates the file, so nothing of a longer earlier content remains.
  // Without text mode the line ends are stored exactly as given.
  static void WriteMode(const QByteArray& content) {
    QFile file(ModUpgradeMode::FilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  // The marker text keeps an absent file apart from an empty one, which is itself one of the
  // stored contents tested.
  static QByteArray ModeFile() {
    QFile file(ModUpgradeMode::FilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  // Records a missing child by name and returns null; ASSERT is not possible in a function that
  // returns a value.
  template <typename T>
  static T* Child(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // 升级模式(&P); `step` runs on the dialog while it is up. Whether the dialog was still open after
  // the step is kept in *stayed.
  void OnDialog(const std::function<void(frmUpdateMethod*)>& step, bool* stayed = nullptr) {
    // Queued before the action is triggered, because the trigger does not return while the modal
    // dialog is up; the timer fires inside the dialog's own event loop. The pointer stayed is
    // copied, so its target must live until then.
    QTimer::singleShot(0, qApp, [step, stayed] {
      auto* dialog = qobject_cast<frmUpdateMethod*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      step(dialog);
      // Read before the reject below, which would otherwise hide whether the step itself closed
      // the dialog. Rejecting is what lets the trigger return when the step left it open.
      if (stayed) *stayed = dialog->isVisible();
      if (dialog->isVisible()) dialog->reject();
    });
    QAction* action = main->MenuAction(QStringLiteral("Menu_UpdateMethod"));
    ASSERT_TRUE(action && action->isEnabled());
    action->trigger();
    // If the action opened no dialog, the queued step runs here at the latest and fails on its
    // null check.
    QApplication::processEvents();
  }
  // An empty string means that none of the three options is checked.
  static QString Checked(frmUpdateMethod* dialog) {
    for (const char* name : {"optManual", "optAuto", "optUdrive"}) {
      if (Child<QRadioButton>(dialog, name)->isChecked()) return QString::fromLatin1(name);
    }
    return QString();
  }
};

TEST_F(UpgradeModeWindow, TheStoredModeIsSelectedAndEscWritesNothing) {
  // An empty file and the unknown value 5 both fall back to optManual, and a mode is read with or
  // without a line end.
  const struct {
    QByteArray content;
    const char* option;
  } cases[] = {{"", "optManual"}, {"1\r\n", "optAuto"}, {"2", "optUdrive"}, {"5\r\n", "optManual"}};
  for (const auto& c : cases) {
    WriteMode(c.content);
    QString seen;
    OnDialog([&seen](frmUpdateMethod* dialog) {
      seen = Checked(dialog);
      // Gives Esc a changed choice to discard, except in the case where the drive was already
      // stored.
      Child<QRadioButton>(dialog, "optUdrive")->setChecked(true);
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(seen, QString::fromLatin1(c.option)) << c.content.constData();
    // Byte for byte: a stored "2" must not come back as "2\r\n", which is how a save would write
    // it.
    EXPECT_EQ(ModeFile(), c.content);
  }
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(UpgradeModeWindow, EachModeIsSavedAndOnlyTheAutomaticOneSetsTheFlag) {
  const struct {
    const char* option;
    QByteArray content;
    bool automatic;
  } cases[] = {{"optAuto", "1\r\n", true}, {"optUdrive", "2\r\n", false}, {"optManual", "0\r\n", false}};
  for (const auto& c : cases) {
    prompter.Clear();
    // Starts from the opposite value, so the save has to change the flag in each case: for optAuto
    // from false to true, for the other two from true to false.
    main->IsAutoUpdate = !c.automatic;
    // The opposite of what is expected, so a step that never ran cannot pass.
    bool stayed = true;
    OnDialog(
        [&c](frmUpdateMethod* dialog) {
          Child<QRadioButton>(dialog, c.option)->setChecked(true);
          QTest::mouseClick(Child<QPushButton>(dialog, "cmdSave"), Qt::LeftButton);
        },
        &stayed);
    EXPECT_EQ(ModeFile(), c.content) << c.option;
    EXPECT_EQ(main->IsAutoUpdate, c.automatic) << c.option;
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存成功！")}) << c.option;
    EXPECT_FALSE(stayed) << c.option;
  }
}

TEST_F(UpgradeModeWindow, ARefusedWriteIsToldAndTheDialogStays) {
  WriteMode("0\r\n");
  main->IsAutoUpdate = false;
  bool stayed = false;
  OnDialog(
      [](frmUpdateMethod* dialog) {
        AppWindows::Screenshot(dialog, QStringLiteral("frmUpdateMethod"));
        Child<QRadioButton>(dialog, "optAuto")->setChecked(true);
        // Created after the choice and just before the save, and in force only until the step
        // ends. It covers the folder that holds the mode file.
        RefusedWrites refused(QFileInfo(ModUpgradeMode::FilePath()).path());
        dialog->cmdSave_Click();
      },
      &stayed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存失败！")});
  EXPECT_TRUE(stayed);
  // The old content survives whole, and the automatic flag does not move ahead of a mode that was
  // never stored.
  EXPECT_EQ(ModeFile(), QByteArray("0\r\n"));
  EXPECT_FALSE(main->IsAutoUpdate);
}

TEST_F(UpgradeModeWindow, SystemUpgradeInTheDriveModeStagesFromTheDrive) {
  QTemporaryDir drive;
  FakeVolumes volumes;
  volumes.Add(drive.path(), FakeVolumes::Kind::RemovablePartition);
  WriteMode("2\r\n");
  // The mode went straight into the file, past the dialog, so the menu is set again before its
  // action is used.
  main->SetMenu();
  QAction* upgrade = main->MenuAction(QStringLiteral("MenuSystemUpgrade"));
  ASSERT_TRUE(upgrade->isEnabled());

  // No drive yet: told, nothing staged, no restart question.
  upgrade->trigger();
  // The fake drive is already attached, but its folder is empty: a removable drive without upgrade
  // files counts as none found.
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_TRUE(prompter.Texts()[0].startsWith(QStringLiteral("没有找到升级U盘。")));
  EXPECT_FALSE(QFile::exists(ProgramFolder::PendingUpgradeMarker()));

  // A drive with a newer version: staged, asked about by drive and version, and put off.
  const QString client = drive.path() + QStringLiteral("/Update/Client");
  ASSERT_TRUE(QDir().mkpath(client));
  QFile program(client + QStringLiteral("/Quorvane"));
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.write("new program");
  program.close();
  QFile version(drive.path() + QStringLiteral("/Update/version.txt"));
  ASSERT_TRUE(version.open(QIODevice::WriteOnly));
  // Far above the program's own version. The line end is part of the file, while the question is
  // checked for the bare 99.0000.0000.
  version.write("99.0000.0000\r\n");
  version.close();
  prompter.Clear();
  prompter.Answer(Msg::No);
  // In this mode the staging and both messages are over when the trigger returns, so nothing has
  // to be waited for.
  upgrade->trigger();
  ASSERT_EQ(prompter.Texts().size(), 2);
  EXPECT_TRUE(prompter.Texts()[0].contains(QStringLiteral("99.0000.0000"))) << prompter.Texts()[0].toStdString();
  EXPECT_TRUE(prompter.Texts()[0].contains(drive.path())) << prompter.Texts()[0].toStdString();
  EXPECT_EQ(prompter.Texts()[1], QStringLiteral("系统将在下次启动时再次询问是否升级。"));
  EXPECT_TRUE(QFile::exists(ProgramFolder::PendingUpgradeMarker()));
  // Stored beside the marker, it records that the upgrade came from a drive.
  EXPECT_TRUE(QFile::exists(ModPendingUpgrade::DriveOriginPath())) << "the next start asks again";
  // The content of Update/Client on the drive lands directly in the program's Update folder, so
  // Update/Client/Quorvane becomes Update/Quorvane.
  QFile staged(PathOf(QStringLiteral("Update/Quorvane")));
  ASSERT_TRUE(staged.open(QIODevice::ReadOnly));
  EXPECT_EQ(staged.readAll(), QByteArray("new program"));
  EXPECT_EQ(endRequests, 0);
}

// Offline only U盘升级 can work: the network's modes are not offered and U盘升级 is proposed,
// whatever mode is stored, which stays until 确定.
TEST_F(UpgradeModeWindow, OfflineOnlyTheDriveIsOffered) {
  // Without the service address the program counts as offline.
  ASSERT_TRUE(QFile::remove(ProgramFolder::DbFolder() + QStringLiteral("/Config/config.txt")));
  WriteMode("1\r\n");
  // The step leaves the dialog open, so OnDialog() rejects it and the proposed drive mode is not
  // saved.
  OnDialog([](frmUpdateMethod* dialog) {
    EXPECT_FALSE(Child<QRadioButton>(dialog, "optManual")->isEnabled());
    EXPECT_FALSE(Child<QRadioButton>(dialog, "optAuto")->isEnabled());
    EXPECT_FALSE(Child<QRadioButton>(dialog, "optAuto")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "optUdrive")->isChecked());
  });
  // The dialog showed optUdrive, yet the stored automatic mode is untouched.
  EXPECT_EQ(ModeFile(), QByteArray("1\r\n"));
}

}  // namespace
