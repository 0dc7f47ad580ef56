// 备份与恢复 as the accountant meets it: opened from 系统管理 and from the system panel, a backup
// of the open set, a restore refused for a file that is no backup of it, and the backup-only
// opening of the month's work.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

#include "accountsets/AccountWrap.h"
#include "admin/Backup.h"
#include "admin/BackupNote.h"
#include "admin/ui/frmBackup.h"
#include "data/DbConnection.h"
#include "app/ui/frmSystem.h"
#include "platform/StepPoints.h"
#include "platform/ui/QtPrompter.h"
#include "report/DesktopPorts.h"
#include "support/DamagedFiles.h"
#include "support/LoopDrives.h"
#include "support/TmpfsDrives.h"
#include "support/Unremovable.h"
#include "vouchers/ui/BillEditorFixture.h"
#include <QListWidget>
#include "accountsets/ui/frmSelectWrap.h"

namespace {

class BackupWindow : public BillEditorFixture {
 protected:
  void TearDown() override {
    DesktopPorts::SetOpenFileChooser({});
    DesktopPorts::SetSaveFileChooser({});
    BillEditorFixture::TearDown();
  }

  // The dialog as its opener makes it, not shown.
  static std::unique_ptr<frmBackup> Made(const QString& mode = QString()) {
    QWidget* made = ModWindows::Create(QStringLiteral("frmBackup"), nullptr);
    auto* dialog = qobject_cast<frmBackup*>(made);
    EXPECT_NE(dialog, nullptr);
    if (dialog) {
      ModWindows::Unregister(dialog);
      dialog->setProperty("Mode", mode);
    }
    return std::unique_ptr<frmBackup>(dialog);
  }

  static QStringList Tabs(frmBackup* dialog) {
    auto* tabs = Child<QTabWidget>(dialog, "TabStripMain");
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    return texts;
  }
};

TEST_F(BackupWindow, TheMenuItemAndThePanelLabelOpenIt) {
  QString seen;
  QStringList tabs;
  WhenModal([&](QWidget* modal) {
    seen = modal->objectName();
    if (auto* dialog = qobject_cast<frmBackup*>(modal)) tabs = Tabs(dialog);
    modal->close();
  });
  QAction* action = main->MenuAction(QStringLiteral("MenuSystemBackupRestore"));
  ASSERT_TRUE(action && action->isEnabled());
  EXPECT_EQ(action->text(), QStringLiteral("备份与恢复(&B)"));
  action->trigger();
  QApplication::processEvents();
  EXPECT_EQ(seen, QStringLiteral("frmBackup"));
  EXPECT_EQ(tabs, (QStringList{QStringLiteral("备份"), QStringLiteral("恢复")}));

  seen.clear();
  frmSystem page;
  page.SetMenu();
  page.show();
  auto* label = page.findChild<QLabel*>(QStringLiteral("lblBackRestore"));
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(label->isEnabled());
  WhenModal([&](QWidget* modal) {
    seen = modal->objectName();
    modal->close();
  });
  QTest::mouseClick(label, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(seen, QStringLiteral("frmBackup"));
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
}

TEST_F(BackupWindow, ABackupOfTheOpenSetIntoTheProposedPath) {
  auto dialog = Made();
  dialog->show();
  QApplication::processEvents();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("备份与恢复"));
  EXPECT_EQ(Child<QLineEdit>(dialog.get(), "txtOpenPath")->text(), ModCommon::CurrentWrap()->FullPath());
  auto* local = Child<QCheckBox>(dialog.get(), "chkLocal");
  auto* backup = Child<QPushButton>(dialog.get(), "cmdBackup");
  auto* path = Child<QLineEdit>(dialog.get(), "txtSavePath");
  EXPECT_FALSE(backup->isEnabled());

  local->click();
  const QString proposed = PathOf(QStringLiteral("Back/星光/[20090331102030]星光.bak"));
  EXPECT_EQ(path->text(), proposed);
  EXPECT_TRUE(backup->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(dialog.get(), "cmdSave")->isVisible());

  // Cancel at "开始本地备份。" copies nothing.
  prompter.Answer(Msg::Cancel);
  backup->click();
  EXPECT_FALSE(QFileInfo::exists(proposed));
  prompter.Clear();
  prompter.Answer(Msg::OK);
  backup->click();
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("开始本地备份。"), QStringLiteral("备份完成。")}));
  EXPECT_TRUE(Child<QLabel>(dialog.get(), "lblstate")->isVisible());
  EXPECT_TRUE(QFileInfo::exists(proposed));
  // The window stays open with the set, ready for another.
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(backup->isEnabled());
  EXPECT_TRUE(Database::Connection().IsOpen());

  local->click();
  EXPECT_TRUE(path->text().isEmpty());
  EXPECT_FALSE(backup->isEnabled());
}

TEST_F(BackupWindow, ARestoreOfAFileThatIsNoBackupOfTheSetIsRefused) {
  const QString text = PathOf(QStringLiteral("note.bak"));
  {
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database");
  }
  const QString yearFile = ModCommon::CurrentWrap()->FullPath();
  QString chosen = PathOf(QStringLiteral("missing.bak"));
  DesktopPorts::SetOpenFileChooser([&chosen](const QString&, const QString&, const QString&) { return chosen; });

  auto dialog = Made();
  dialog->show();
  auto* tabs = Child<QTabWidget>(dialog.get(), "TabStripMain");
  tabs->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_TRUE(Child<QWidget>(dialog.get(), "picComeback")->isEnabled());
  EXPECT_FALSE(Child<QWidget>(dialog.get(), "picBackup")->isEnabled());
  Child<QCheckBox>(dialog.get(), "chkLocalCB")->click();
  auto* open = Child<QPushButton>(dialog.get(), "cmdCBOpen");
  auto* restore = Child<QPushButton>(dialog.get(), "cmdComeBack");
  auto* path = Child<QLineEdit>(dialog.get(), "txtCBPath");

  // A name that is not there: said, and nothing to restore.
  open->click();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("您选择的文件并不存在,请重新选择!")});
  EXPECT_TRUE(path->text().isEmpty());
  EXPECT_FALSE(restore->isEnabled());

  prompter.Clear();
  chosen = text;
  open->click();
  EXPECT_EQ(path->text(), text);
  ASSERT_TRUE(restore->isEnabled());
  restore->click();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("不能用所选文件恢复。\n所选文件不是本程序的年度文件。\n请选择账套【星光】2009年度的其它备份。")})
      << prompter.Texts().join('|').toStdString();
  // The set is still open, and the window too, for another choice.
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(ModCommon::CurrentWrap()->FullPath(), yearFile);
  EXPECT_TRUE(Database::Connection().IsOpen());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), 0);
}

TEST_F(BackupWindow, ARestoreOfTheSetsOwnBackupSendsTheUserBackToTheLogon) {
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName = '星光'"));
  const QString backup = PathOf(QStringLiteral("own.bak"));
  ASSERT_TRUE(ModBackup::CopyChecked(Database::Connection(), backup));
  DesktopPorts::SetOpenFileChooser([backup](const QString&, const QString&, const QString&) { return backup; });
  prompter.Answer(Msg::OK);
  bool restored = false;
  WhenModal([&restored](QWidget* modal) {
    Child<QTabWidget>(modal, "TabStripMain")->setCurrentIndex(1);
    Child<QCheckBox>(modal, "chkLocalCB")->click();
    Child<QPushButton>(modal, "cmdCBOpen")->click();
    Child<QPushButton>(modal, "cmdComeBack")->click();
    restored = !modal->isVisible();
    if (modal->isVisible()) modal->close();
  });
  main->MenuAction(QStringLiteral("MenuSystemBackupRestore"))->trigger();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_TRUE(restored);
  EXPECT_EQ(prompter.Texts(),
            (QStringList{QStringLiteral("恢复成备份文件后，在当前账套内所作的更改将不被保存。确定要执行恢复吗？"),
                         QStringLiteral("恢复成功，请重新登录。")}));
  // The set is closed, the main window gone and the logon shown for a new start.
  EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
  EXPECT_FALSE(main->isVisible());
  ASSERT_NE(frmLogon::Instance(), nullptr);
  EXPECT_TRUE(frmLogon::Instance()->isVisible());
}

// Two backups in one window: each gets a file of its own and a line of its own, the second
// proposed afresh once the first is written, where it used to overwrite the first and list it twice.
TEST_F(BackupWindow, TwoBackupsInOneWindowMakeTwoFilesAndTwoLines) {
  auto dialog = Made();
  dialog->show();
  QApplication::processEvents();
  auto* path = Child<QLineEdit>(dialog.get(), "txtSavePath");
  auto* backup = Child<QPushButton>(dialog.get(), "cmdBackup");
  QTest::mouseClick(Child<QCheckBox>(dialog.get(), "chkLocal"), Qt::LeftButton);
  const QString first = PathOf(QStringLiteral("Back/星光/[20090331102030]星光.bak"));
  const QString second = PathOf(QStringLiteral("Back/星光/[20090331102030]星光-2.bak"));
  ASSERT_EQ(path->text(), first);
  for (const QString& written : {first, second}) {
    SCOPED_TRACE(written.toStdString());
    prompter.Clear();
    prompter.Answer(Msg::OK);
    QTest::mouseClick(backup, Qt::LeftButton);
    EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("开始本地备份。"), QStringLiteral("备份完成。")}));
    EXPECT_TRUE(QFileInfo::exists(written));
  }
  EXPECT_EQ(path->text(), PathOf(QStringLiteral("Back/星光/[20090331102030]星光-3.bak")));
  EXPECT_EQ(ReadLines(QStringLiteral("Back/星光/DB_Back.txt")),
            (QStringList{QStringLiteral("Back/星光/[20090331102030]星光.bak\r"),
                         QStringLiteral("Back/星光/[20090331102030]星光-2.bak\r")}));
}

// A year file that fails the check cannot be backed up, however often it is tried: the window says
// so, and names the last backup of the year as the remedy.
TEST_F(BackupWindow, ABackupOfADamagedYearIsToldAsSuch) {
  const QString earlier = PathOf(QStringLiteral("Back/星光/earlier.bak"));
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName = '星光'"));
  ASSERT_TRUE(ModBackup::Backup(earlier));
  const QString yearFile = ModCommon::CurrentWrap()->FullPath();
  DamageKindIndex(yearFile);
  prompter.Clear();
  auto dialog = Made();
  dialog->show();
  QTest::mouseClick(Child<QCheckBox>(dialog.get(), "chkLocal"), Qt::LeftButton);
  const QString target = Child<QLineEdit>(dialog.get(), "txtSavePath")->text();
  prompter.Answer(Msg::OK);
  QTest::mouseClick(Child<QPushButton>(dialog.get(), "cmdBackup"), Qt::LeftButton);
  const QString told = QStringLiteral("年度文件已损坏，无法备份：") + yearFile +
                       QStringLiteral("\n请在“恢复”页恢复最近的备份：") + earlier;
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("开始本地备份。"), told}));
  EXPECT_EQ(Child<QLabel>(dialog.get(), "lblstate")->text(), told);
  EXPECT_FALSE(QFileInfo::exists(target));
}

// A year file holding a trigger of another program's: no backup is made, and the box and the line
// under the buttons say which file, what differs and what can be done; pictured as the user sees
// them, in the program's own message box.
TEST_F(BackupWindow, ABackupOfAYearHoldingAnotherProgramsTriggerNamesItAndTheWayOut) {
  const QString yearFile = ModCommon::CurrentWrap()->FullPath();
  {
    DbConnection other;
    ASSERT_TRUE(other.Open(yearFile));
    ASSERT_GE(other.Execute(QStringLiteral("CREATE TRIGGER TR_Tenfold AFTER INSERT ON TBL_BillDetail BEGIN UPDATE "
                                           "TBL_BillDetail SET DTL_DebitAmount = DTL_DebitAmount * 10 WHERE "
                                           "DTL_DetailId = new.DTL_DetailId; END")),
              0);
  }
  Platform::QtPrompter boxes;
  Platform::InstallPrompter(&boxes);
  QString seen;
  QTimer answering;
  answering.setInterval(50);
  QObject::connect(&answering, &QTimer::timeout, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    if (box->text() != QStringLiteral("开始本地备份。")) {
      seen = box->text();
      AppWindows::Screenshot(box, QStringLiteral("frmBackupNotOwnYearMessage"));
    }
    box->button(QMessageBox::Ok)->click();
  });
  answering.start();
  auto dialog = Made();
  dialog->show();
  QTest::mouseClick(Child<QCheckBox>(dialog.get(), "chkLocal"), Qt::LeftButton);
  const QString target = Child<QLineEdit>(dialog.get(), "txtSavePath")->text();
  QTest::mouseClick(Child<QPushButton>(dialog.get(), "cmdBackup"), Qt::LeftButton);
  QApplication::processEvents();
  AppWindows::Screenshot(dialog.get(), QStringLiteral("frmBackupNotOwnYear"));
  answering.stop();
  Platform::InstallPrompter(&prompter);
  const QString lines = QStringLiteral("年度文件【星光_2009.qzr】含有本程序没有建立的触发器 TR_Tenfold。\n无法备份：") + yearFile;
  EXPECT_EQ(seen, lines + QStringLiteral("\n用它做成的备份不能用来恢复。请用改动年度文件的程序撤销这些改动后重新备份，"
                                         "或由“管理员”、“审核员”或“主管”在“恢复”页恢复这个年度以前的备份。"));
  EXPECT_EQ(Child<QLabel>(dialog.get(), "lblstate")->text(), lines);
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_TRUE(dialog->isVisible());
}

// Pictures of the messages that lead with their reason: a backup of a damaged year, a restore of a
// file that is no year file, and a backup and a restore that meet a full disk. Each message box is
// the program's own, pictured before it is answered.
TEST_F(BackupWindow, ScreenshotsOfMessagesThatSayWhy) {
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName = '星光'"));
  const QString earlier = PathOf(QStringLiteral("Back/星光/[20090330170000]星光.bak"));
  ASSERT_TRUE(ModBackup::Backup(earlier));
  Platform::QtPrompter boxes;
  Platform::InstallPrompter(&boxes);
  QString picture;
  QTimer answering;
  answering.setInterval(50);
  QObject::connect(&answering, &QTimer::timeout, [&picture] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    if (box->text() != QStringLiteral("开始本地备份。") && !picture.isEmpty()) {
      AppWindows::Screenshot(box, picture);
      picture.clear();
    }
    box->button(QMessageBox::Ok)->click();
  });
  answering.start();

  // A file that is no year file of the program, on the restore page.
  const QString note = PathOf(QStringLiteral("Back/星光/说明.bak"));
  {
    QFile file(note);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database");
  }
  DesktopPorts::SetOpenFileChooser([note](const QString&, const QString&, const QString&) { return note; });
  auto dialog = Made();
  dialog->show();
  Child<QTabWidget>(dialog.get(), "TabStripMain")->setCurrentIndex(1);
  Child<QCheckBox>(dialog.get(), "chkLocalCB")->click();
  Child<QPushButton>(dialog.get(), "cmdCBOpen")->click();
  picture = QStringLiteral("frmBackupNoYearFileMessage");
  Child<QPushButton>(dialog.get(), "cmdComeBack")->click();
  QApplication::processEvents();

  // A backup onto a drive without room, where one can be mounted.
  Child<QTabWidget>(dialog.get(), "TabStripMain")->setCurrentIndex(0);
  Child<QCheckBox>(dialog.get(), "chkLocal")->click();
  {
    const QString folder = PathOf(QStringLiteral("usb"));
    SmallDrive drive(folder);
    if (drive.Ready() && drive.LeaveRoom(QFileInfo(ModCommon::CurrentWrap()->FullPath()).size() / 2)) {
      const QString target = folder + QStringLiteral("/copy.bak");
      Child<QLineEdit>(dialog.get(), "txtSavePath")->setText(target);
      picture = QStringLiteral("frmBackupDiskFullMessage");
      Child<QPushButton>(dialog.get(), "cmdBackup")->click();
      QApplication::processEvents();
      AppWindows::Screenshot(dialog.get(), QStringLiteral("frmBackupDiskFull"));
    }
  }

  // A path typed onto another set's year file: refused, naming it, in the box and under the buttons.
  const QString other = MakeSetFile(QStringLiteral("乙公司"), 2026);
  const QByteArray otherBytes = FileDigest(other);
  Child<QLineEdit>(dialog.get(), "txtSavePath")->setText(other);
  picture = QStringLiteral("frmBackupKeptFileMessage");
  Child<QPushButton>(dialog.get(), "cmdBackup")->click();
  QApplication::processEvents();
  AppWindows::Screenshot(dialog.get(), QStringLiteral("frmBackupKeptFile"));
  EXPECT_EQ(FileDigest(other), otherBytes);

  // The year file damaged: the backup names the last backup as the remedy.
  DamageKindIndex(ModCommon::CurrentWrap()->FullPath());
  Child<QCheckBox>(dialog.get(), "chkLocal")->click();
  Child<QCheckBox>(dialog.get(), "chkLocal")->click();
  picture = QStringLiteral("frmBackupDamagedYearMessage");
  Child<QPushButton>(dialog.get(), "cmdBackup")->click();
  QApplication::processEvents();
  AppWindows::Screenshot(dialog.get(), QStringLiteral("frmBackupDamagedYear"));
  answering.stop();
  Platform::InstallPrompter(&prompter);
  SUCCEED();
}

// The restore asks before it replaces the set's books: while the question is up no line of the
// window says the restore is under way, and answered 取消 nothing is being restored. Asked through
// the program's own message boxes, as the user sees them.
TEST_F(BackupWindow, TheRestoreWaitLineIsNotDrawnBehindTheQuestion) {
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName = '星光'"));
  const QString backup = PathOf(QStringLiteral("own.bak"));
  ASSERT_TRUE(ModBackup::CopyChecked(Database::Connection(), backup));
  DesktopPorts::SetOpenFileChooser([backup](const QString&, const QString&, const QString&) { return backup; });
  Platform::QtPrompter boxes;
  Platform::InstallPrompter(&boxes);
  auto dialog = Made();
  dialog->show();
  Child<QTabWidget>(dialog.get(), "TabStripMain")->setCurrentIndex(1);
  Child<QCheckBox>(dialog.get(), "chkLocalCB")->click();
  Child<QPushButton>(dialog.get(), "cmdCBOpen")->click();
  auto* line = Child<QLabel>(dialog.get(), "lblState2");
  QString asked;
  bool lineShown = true;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    asked = box->text();
    lineShown = line->isVisible() && !line->text().isEmpty();
    for (QAbstractButton* button : box->buttons()) {
      if (button->text().contains(QStringLiteral("取消"))) button->click();
    }
  });
  Child<QPushButton>(dialog.get(), "cmdComeBack")->click();
  Platform::InstallPrompter(&prompter);
  EXPECT_EQ(asked, QStringLiteral("恢复成备份文件后，在当前账套内所作的更改将不被保存。确定要执行恢复吗？"));
  EXPECT_FALSE(lineShown) << "the wait line stood behind the question";
  EXPECT_TRUE(line->text().isEmpty()) << line->text().toStdString();
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
}

// Both 浏览 open where the set's backups are, with the dialog's title and filters; the backup's
// one proposes the stamped name there, so that a new backup lands beside the others.
TEST_F(BackupWindow, BothPickersOpenInTheSetsBackupFolder) {
  const QString folder = PathOf(QStringLiteral("Back/星光"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString earlier = folder + QStringLiteral("/[20090330090000]星光.bak");
  ASSERT_TRUE(ModBackup::CopyChecked(Database::Connection(), earlier));
  struct Asked {
    QString caption, start, filter;
  } opened, saved;
  DesktopPorts::SetOpenFileChooser([&](const QString& caption, const QString& start, const QString& filter) {
    opened = {caption, start, filter};
    return earlier;
  });
  DesktopPorts::SetSaveFileChooser([&](const QString& caption, const QString& suggested, const QString& filter) {
    saved = {caption, suggested, filter};
    return QString();
  });
  const QString filter = QStringLiteral("备份文件 (*.bak);;数据文件 (*.qzr);;所有文件 (*)");

  auto dialog = Made();
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  QTabBar* tabs = Child<QTabWidget>(dialog.get(), "TabStripMain")->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
  ASSERT_EQ(tabs->currentIndex(), 1);
  auto* local = Child<QCheckBox>(dialog.get(), "chkLocalCB");
  QTest::mouseClick(local, Qt::LeftButton);
  ASSERT_TRUE(local->isChecked());
  QTest::mouseClick(Child<QPushButton>(dialog.get(), "cmdCBOpen"), Qt::LeftButton);
  EXPECT_EQ(opened.start, folder);
  EXPECT_EQ(opened.caption, QStringLiteral("选择路径"));
  EXPECT_EQ(opened.filter, filter);
  EXPECT_EQ(Child<QLineEdit>(dialog.get(), "txtCBPath")->text(), earlier);

  QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
  ASSERT_EQ(tabs->currentIndex(), 0);
  local = Child<QCheckBox>(dialog.get(), "chkLocal");
  QTest::mouseClick(local, Qt::LeftButton);
  ASSERT_TRUE(local->isChecked());
  QTest::mouseClick(Child<QPushButton>(dialog.get(), "cmdSave"), Qt::LeftButton);
  EXPECT_EQ(saved.start, folder + QStringLiteral("/[20090331102030]星光.bak"));
  EXPECT_EQ(saved.caption, QStringLiteral("选择路径"));
  EXPECT_EQ(saved.filter, filter);
  // Cancelled: the proposed path stays.
  EXPECT_EQ(Child<QLineEdit>(dialog.get(), "txtSavePath")->text(), folder + QStringLiteral("/[20090331102030]星光.bak"));
}

// In a set that has no backup yet, the backup's 浏览 opens in the set's backup folder, made for it,
// and a name saved there, as proposed or typed without an extension, is a backup's: the restore's
// 浏览 opens there and its filter lists it.
TEST_F(BackupWindow, ABackupSavedThroughThePickerIsWhereTheRestoresPickerLooks) {
  const QString folder = PathOf(QStringLiteral("Back/星光"));
  const struct {
    const char* name;
    std::function<QString(const QString& suggested)> answer;
    QString expected;
  } cases[] = {
      {"the proposed name saved", [](const QString& suggested) { return suggested; },
       folder + QStringLiteral("/[20090331102030]星光.bak")},
      {"a name typed without an extension", [&](const QString&) -> QString { return folder + QStringLiteral("/月末"); },
       folder + QStringLiteral("/月末.bak")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_FALSE(QFileInfo::exists(folder));
    QString started;
    DesktopPorts::SetSaveFileChooser([&](const QString&, const QString& suggested, const QString&) {
      started = QFileInfo(suggested).absolutePath();
      EXPECT_TRUE(QFileInfo(started).isDir());
      return c.answer(suggested);
    });
    auto dialog = Made();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::mouseClick(Child<QCheckBox>(dialog.get(), "chkLocal"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(dialog.get(), "cmdSave"), Qt::LeftButton);
    EXPECT_EQ(started, folder);
    EXPECT_EQ(Child<QLineEdit>(dialog.get(), "txtSavePath")->text(), c.expected);
    prompter.Clear();
    prompter.Answer(Msg::OK);
    QTest::mouseClick(Child<QPushButton>(dialog.get(), "cmdBackup"), Qt::LeftButton);
    EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("开始本地备份。"), QStringLiteral("备份完成。")}));

    QString opened;
    QStringList offered;
    DesktopPorts::SetOpenFileChooser([&](const QString&, const QString& start, const QString&) {
      opened = start;
      offered = QDir(start).entryList({QStringLiteral("*.bak")}, QDir::Files);
      return QString();
    });
    QTabBar* tabs = Child<QTabWidget>(dialog.get(), "TabStripMain")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    QTest::mouseClick(Child<QCheckBox>(dialog.get(), "chkLocalCB"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(dialog.get(), "cmdCBOpen"), Qt::LeftButton);
    EXPECT_EQ(opened, folder);
    EXPECT_EQ(offered, QStringList{QFileInfo(c.expected).fileName()});
    dialog->close();
  }
}

// A backup refused for a file in the way says which file, under the program's text, and the label
// keeps saying it once the message box is gone.
TEST_F(BackupWindow, ARefusedBackupNamesTheFileInTheWayAndTheLineStays) {
  const QString proposed = PathOf(QStringLiteral("Back/星光/[20090331102030]星光.bak"));
  const QString inTheWay = proposed + QStringLiteral(".earlier");
  ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("Back/星光"))));
  {
    QFile file(inTheWay);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the user's own");
  }
  auto dialog = Made();
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  QTest::mouseClick(Child<QCheckBox>(dialog.get(), "chkLocal"), Qt::LeftButton);
  ASSERT_EQ(Child<QLineEdit>(dialog.get(), "txtSavePath")->text(), proposed);
  prompter.Answer(Msg::OK);
  QTest::mouseClick(Child<QPushButton>(dialog.get(), "cmdBackup"), Qt::LeftButton);
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("开始本地备份。"),
                                           QStringLiteral("备份失败，请重试。\n目标位置已有同名的工作文件：") + inTheWay}));
  auto* state = Child<QLabel>(dialog.get(), "lblstate");
  EXPECT_TRUE(state->isVisible());
  EXPECT_EQ(state->text(), QStringLiteral("目标位置已有同名的工作文件：") + inTheWay);
  EXPECT_FALSE(QFileInfo::exists(proposed));
  EXPECT_TRUE(Child<QPushButton>(dialog.get(), "cmdBackup")->isEnabled());
}

// A target chosen through 浏览 on a removable drive, the drive pulled out while "开始本地备份。" is
// up: the backup is refused, naming the folder the target names, the line under the buttons keeps
// saying so, and nothing is made under the empty mount point, nor on the drive, nor listed.
TEST_F(BackupWindow, ADrivePulledOutAfterTheChoiceIsNotWrittenUnderItsMountPoint) {
  const QString drive = PathOf(QStringLiteral("usb"));
  TmpfsDrives drives(drive, {PathOf(QStringLiteral("store"))});
  if (!drives.Ready(1) || !drives.PlugIn(0)) GTEST_SKIP() << "mounting needs root";
  const QString folder = drive + QStringLiteral("/bk");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString target = folder + QStringLiteral("/x.bak");
  DesktopPorts::SetSaveFileChooser([&](const QString&, const QString&, const QString&) { return target; });
  auto dialog = Made();
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  QTest::mouseClick(Child<QCheckBox>(dialog.get(), "chkLocal"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(dialog.get(), "cmdSave"), Qt::LeftButton);
  ASSERT_EQ(Child<QLineEdit>(dialog.get(), "txtSavePath")->text(), target);

  prompter.Answer(Msg::OK);
  prompter.OnShow([&drives](const ScriptedPrompter::Shown& shown) {
    if (shown.text == QStringLiteral("开始本地备份。")) drives.PullOut();
  });
  QTest::mouseClick(Child<QPushButton>(dialog.get(), "cmdBackup"), Qt::LeftButton);
  prompter.OnShow({});
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("开始本地备份。"),
                                           QStringLiteral("备份失败，请重试。\n找不到目标文件夹：") + folder}));
  EXPECT_EQ(Child<QLabel>(dialog.get(), "lblstate")->text(), QStringLiteral("找不到目标文件夹：") + folder);
  EXPECT_EQ(QDir(drive).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
  EXPECT_FALSE(QFileInfo::exists(ModBackup::ListPath(QStringLiteral("星光"))));
  ASSERT_TRUE(drives.PlugIn(0));
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

TEST_F(BackupWindow, TheBackupOnlyOpeningHasNoRestorePage) {
  for (const QString& mode : {QStringLiteral("backup"), QString()}) {
    SCOPED_TRACE(mode.toStdString());
    auto dialog = Made(mode);
    dialog->show();
    QApplication::processEvents();
    EXPECT_EQ(Tabs(dialog.get()).size(), mode.isEmpty() ? 2 : 1);
    EXPECT_EQ(Tabs(dialog.get()).first(), QStringLiteral("备份"));
    // Esc is the page's 取消(&C).
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->Mode().isEmpty());
  }
}

// Pictures for looking at, not assertions: the backup page after a backup, the restore page with
// a file chosen, and the backup-only opening.
TEST_F(BackupWindow, Screenshots) {
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName = '星光'"));
  auto dialog = Made();
  dialog->show();
  Child<QCheckBox>(dialog.get(), "chkLocal")->click();
  prompter.Answer(Msg::OK);
  Child<QPushButton>(dialog.get(), "cmdBackup")->click();
  QApplication::processEvents();
  AppWindows::Screenshot(dialog.get(), QStringLiteral("frmBackupBackup"));

  // Refused: a file of the user's under the name the earlier backup steps aside to. The message
  // box is the program's own, pictured before it is answered.
  {
    QFile file(PathOf(QStringLiteral("Back/星光/[20090331102030]星光.bak.earlier")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  Platform::QtPrompter boxes;
  Platform::InstallPrompter(&boxes);
  // Every box answered 确定; a failure's pictured first.
  QTimer answering;
  answering.setInterval(20);
  QObject::connect(&answering, &QTimer::timeout, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    if (box->text().startsWith(QStringLiteral("备份失败"))) {
      AppWindows::Screenshot(box, QStringLiteral("frmBackupRefusedMessage"));
    } else if (box->text().startsWith(QStringLiteral("恢复失败"))) {
      AppWindows::Screenshot(box, QStringLiteral("frmBackupRestoreRefusedMessage"));
    }
    box->button(QMessageBox::Ok)->click();
  });
  answering.start();
  Child<QPushButton>(dialog.get(), "cmdBackup")->click();
  QApplication::processEvents();
  AppWindows::Screenshot(dialog.get(), QStringLiteral("frmBackupRefused"));

  const QString chosen = PathOf(QStringLiteral("Back/星光/[20090331102030]星光.bak"));
  DesktopPorts::SetOpenFileChooser([chosen](const QString&, const QString&, const QString&) { return chosen; });
  Child<QTabWidget>(dialog.get(), "TabStripMain")->setCurrentIndex(1);
  Child<QCheckBox>(dialog.get(), "chkLocalCB")->click();
  Child<QPushButton>(dialog.get(), "cmdCBOpen")->click();
  QApplication::processEvents();
  AppWindows::Screenshot(dialog.get(), QStringLiteral("frmBackupRestore"));

  // Refused: a file of the user's under the name the year file's own copy is built under.
  {
    QFile file(PathOf(QStringLiteral("Back/星光/[20090331102030]星光恢复前.bak.part")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  Child<QPushButton>(dialog.get(), "cmdComeBack")->click();
  QApplication::processEvents();
  answering.stop();
  Platform::InstallPrompter(&prompter);
  AppWindows::Screenshot(dialog.get(), QStringLiteral("frmBackupRestoreRefused"));
  dialog.reset();

  auto only = Made(QStringLiteral("backup"));
  only->show();
  QApplication::processEvents();
  AppWindows::Screenshot(only.get(), QStringLiteral("frmBackupOnly"));
  SUCCEED();
}

// Pictures for looking at: a backup and a restore refused because the set's list takes no change,
// each naming the list, and a backup whose drive was pulled out once the earlier backup of its name
// stepped aside, naming the drive's folder. Each message box is pictured before it is answered.
TEST_F(BackupWindow, ScreenshotsOfRefusalsNamingTheListAndTheDrive) {
  const QString set = QStringLiteral("星光");
  const QString drive = PathOf(QStringLiteral("usb/drive"));
  const QString target = drive + QStringLiteral("/copy.bak");
  ASSERT_TRUE(QDir().mkpath(drive));
  DesktopPorts::SetSaveFileChooser([&](const QString&, const QString&, const QString&) { return target; });
  auto dialog = Made();
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  Child<QCheckBox>(dialog.get(), "chkLocal")->click();
  Child<QPushButton>(dialog.get(), "cmdSave")->click();
  ASSERT_EQ(Child<QLineEdit>(dialog.get(), "txtSavePath")->text(), target);
  prompter.Answer(Msg::OK);
  Child<QPushButton>(dialog.get(), "cmdBackup")->click();
  ASSERT_TRUE(QFileInfo::exists(target));
  // The window proposes a fresh name for the next backup: the user chooses the same name again.
  Child<QPushButton>(dialog.get(), "cmdSave")->click();
  ASSERT_EQ(Child<QLineEdit>(dialog.get(), "txtSavePath")->text(), target);
  DesktopPorts::SetOpenFileChooser([&](const QString&, const QString&, const QString&) { return target; });

  Platform::QtPrompter boxes;
  Platform::InstallPrompter(&boxes);
  QString picture;
  QTimer answering;
  answering.setInterval(20);
  QObject::connect(&answering, &QTimer::timeout, [&picture] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    if (box->text().contains(QStringLiteral("失败"))) AppWindows::Screenshot(box, picture + QStringLiteral("Message"));
    box->button(QMessageBox::Ok)->click();
  });
  answering.start();
  {
    Unremovable list(ModBackup::ListPath(set));
    if (!list.Held()) GTEST_SKIP() << "the immutable flag needs root and a file system that keeps it";
    picture = QStringLiteral("frmBackupListRefused");
    Child<QPushButton>(dialog.get(), "cmdBackup")->click();
    QApplication::processEvents();
    AppWindows::Screenshot(dialog.get(), picture);

    Child<QTabWidget>(dialog.get(), "TabStripMain")->setCurrentIndex(1);
    Child<QCheckBox>(dialog.get(), "chkLocalCB")->click();
    Child<QPushButton>(dialog.get(), "cmdCBOpen")->click();
    picture = QStringLiteral("frmBackupRestoreListRefused");
    Child<QPushButton>(dialog.get(), "cmdComeBack")->click();
    QApplication::processEvents();
    AppWindows::Screenshot(dialog.get(), picture);
  }

  Child<QTabWidget>(dialog.get(), "TabStripMain")->setCurrentIndex(0);
  const QString away = PathOf(QStringLiteral("usb/away"));
  Platform::SetStepObserver([&](const char* step) {
    if (QLatin1String(step) == QLatin1String("backup.earlier aside")) QDir().rename(drive, away);
  });
  picture = QStringLiteral("frmBackupDriveAway");
  Child<QPushButton>(dialog.get(), "cmdBackup")->click();
  QApplication::processEvents();
  Platform::SetStepObserver({});
  answering.stop();
  Platform::InstallPrompter(&prompter);
  AppWindows::Screenshot(dialog.get(), picture);
  EXPECT_EQ(Child<QLabel>(dialog.get(), "lblstate")->text(), QStringLiteral("找不到目标文件夹：") + drive);
  EXPECT_EQ(ModBackup::Notes(set).size(), 1);
}

// Pictures for looking at, with drives as a desktop mounts them (ext4 images with labels on loop
// devices): a target chosen on 备份盘A, the drive pulled out while "开始本地备份。" is up; a backup
// to that name left waiting for 备份盘A, pulled out once the earlier backup stepped aside, and the
// same name chosen on 备份盘B at its mount point; and 备份盘A plugged in again at another mount
// point, the same name chosen there. Each message box is pictured before it is answered.
TEST_F(BackupWindow, ScreenshotsOfRemovableDrives) {
  LoopDrives drives(PathOf(QStringLiteral("images")), {QStringLiteral("备份盘A"), QStringLiteral("备份盘B")});
  const QString usb = PathOf(QStringLiteral("media/usbA"));
  const QString again = PathOf(QStringLiteral("media/usbA1"));
  if (!drives.Ready() || !drives.Mount(0, usb)) GTEST_SKIP() << "needs root, mkfs.ext4 and loop devices";
  ASSERT_TRUE(QDir().mkpath(usb + QStringLiteral("/bk")));
  QString target = usb + QStringLiteral("/bk/copy.bak");
  DesktopPorts::SetSaveFileChooser([&target](const QString&, const QString&, const QString&) { return target; });
  auto dialog = Made();
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  QTest::mouseClick(Child<QCheckBox>(dialog.get(), "chkLocal"), Qt::LeftButton);

  Platform::QtPrompter boxes;
  Platform::InstallPrompter(&boxes);
  QString picture;
  std::function<void()> whileAsked;
  QTimer answering;
  answering.setInterval(20);
  QObject::connect(&answering, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    if (box->text() == QStringLiteral("开始本地备份。")) {
      if (whileAsked) {
        whileAsked();
        whileAsked = {};
        AppWindows::Screenshot(box, picture + QStringLiteral("Question"));
      }
    } else {
      AppWindows::Screenshot(box, picture + QStringLiteral("Message"));
    }
    box->button(QMessageBox::Ok)->click();
  });
  answering.start();
  // The target chosen through 浏览, then backed up: what the line under the buttons says after.
  auto* state = Child<QLabel>(dialog.get(), "lblstate");
  const auto backUp = [&](const QString& name) {
    picture = name;
    QTest::mouseClick(Child<QPushButton>(dialog.get(), "cmdSave"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(dialog.get(), "cmdBackup"), Qt::LeftButton);
    QApplication::processEvents();
    AppWindows::Screenshot(dialog.get(), name);
    return state->text();
  };

  whileAsked = [&] { drives.PullOut(usb); };
  EXPECT_EQ(backUp(QStringLiteral("frmBackupDrivePulledAtStart")), QStringLiteral("找不到目标文件夹：") + usb + QStringLiteral("/bk"));

  ASSERT_TRUE(drives.Mount(0, usb));
  EXPECT_EQ(backUp(QStringLiteral("frmBackupDriveEarlier")), QString());
  Platform::SetStepObserver([&](const char* step) {
    if (QLatin1String(step) == QLatin1String("backup.earlier aside")) drives.PullOut(usb);
  });
  EXPECT_EQ(backUp(QStringLiteral("frmBackupDrivePulledOnTheWay")), QStringLiteral("找不到目标文件夹：") + usb + QStringLiteral("/bk"));
  Platform::SetStepObserver({});

  ASSERT_TRUE(drives.Mount(1, usb));
  ASSERT_TRUE(QDir().mkpath(usb + QStringLiteral("/bk")));
  EXPECT_EQ(backUp(QStringLiteral("frmBackupEarlierWaitsForItsDrive")),
            QStringLiteral("同名的上一次备份正在等待它所在的磁盘（卷标：备份盘A）。\n在此期间可以备份到其他文件名。"));

  ASSERT_TRUE(drives.Mount(0, again));
  target = again + QStringLiteral("/bk/copy.bak");
  EXPECT_EQ(backUp(QStringLiteral("frmBackupDriveAtAnotherMountPoint")), QString());
  EXPECT_EQ(QDir(again + QStringLiteral("/bk")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("copy.bak")});
  EXPECT_EQ(ModBackup::Notes(QStringLiteral("星光")), QStringList{});
  answering.stop();
  Platform::InstallPrompter(&prompter);
}

}  // namespace

// A set restored, renamed in 账套管理, opened under its new name and restored again from the
// backup made under its old name, round after round through the windows: nothing the rename or
// the opening leaves behind may make the restore take the set for one another program holds.

namespace {

class RenamedSetRestore : public BillEditorFixture {
 protected:
  void TearDown() override {
    DesktopPorts::SetOpenFileChooser({});
    BillEditorFixture::TearDown();
  }
};

TEST_F(RenamedSetRestore, TwentyRoundsOfRenameOpenAndRestore) {
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName = '星光'"));
  const QString backup = PathOf(QStringLiteral("Back/星光/old.bak"));
  QDir().mkpath(PathOf(QStringLiteral("Back/星光")));
  ASSERT_TRUE(ModBackup::CopyChecked(Database::Connection(), backup));
  DesktopPorts::SetOpenFileChooser([backup](const QString&, const QString&, const QString&) { return backup; });
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    prompter.Clear();
    prompter.Answer(Msg::OK);
    WhenModal([](QWidget* modal) {
      Child<QTabWidget>(modal, "TabStripMain")->setCurrentIndex(1);
      Child<QCheckBox>(modal, "chkLocalCB")->click();
      Child<QPushButton>(modal, "cmdCBOpen")->click();
      Child<QPushButton>(modal, "cmdComeBack")->click();
      if (modal->isVisible()) modal->close();
    });
    main->MenuAction(QStringLiteral("MenuSystemBackupRestore"))->trigger();
    QApplication::processEvents();
    ASSERT_EQ(ModCommon::CurrentWrap(), nullptr) << prompter.Texts().join(u'|').toStdString();
    // Back at the logon nothing holds the restored year file open, whatever reads on the way.
    EXPECT_FALSE(Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Account")));
    EXPECT_FALSE(Database::Connection().IsOpen());

    // At the logon's chooser: the set renamed, then opened under its new name.
    frmSelectWrap chooser;
    chooser.Fill();
    chooser.show();
    auto* sets = Child<QListWidget>(&chooser, "LstWrap");
    ASSERT_EQ(sets->count(), 1);
    sets->setCurrentRow(0);
    const QString renamed = QStringLiteral("星光") + QString::number(round);
    WhenModal([&renamed](QWidget* modal) {
      Child<QLineEdit>(modal, "TxtWrapName")->setText(renamed);
      QTest::mouseClick(Child<QPushButton>(modal, "CmdOK"), Qt::LeftButton);
      if (modal->isVisible()) modal->close();
    });
    QTest::mouseClick(Child<QPushButton>(&chooser, "CmdEdit"), Qt::LeftButton);
    ASSERT_EQ(sets->currentItem()->text(), renamed) << prompter.Texts().join(u'|').toStdString();
    QTest::mouseClick(Child<QPushButton>(&chooser, "CmdOK"), Qt::LeftButton);
    ASSERT_EQ(chooser.Result(), 0) << prompter.Texts().join(u'|').toStdString();
    main = frmMain::ShowNew();
    QApplication::processEvents();
  }
}

}  // namespace
