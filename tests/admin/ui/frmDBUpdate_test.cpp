// 数据转换器 as the accountant meets it: shown by the chooser for an older year file before that
// file is opened, its upgrade of every listed file with the messages it ends with, the export
// and import through a chosen folder, and its picture.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QLockFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/ui/frmSelectWrap.h"
#include "admin/ui/AdminWindows.h"
#include "admin/ui/frmDBUpdate.h"
#include "app/ui/AppWindows.h"
#include "data/DbConnection.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "data/SqlText.h"
#include "grid/ui/SpreadGrid.h"
#include "app/ui/RealMessages.h"
#include "report/GridModel.h"
#include "support/AccountSetFolder.h"
#include "support/TemplateScripts.h"
#include "support/TmpfsDrives.h"

namespace {

// Asked where the converter is closed before the chooser opens old_2009, older than the program.
const QString kOpenUpgrades =
    QStringLiteral("账套【old】2009年度的数据文件版本低于本系统，要升级后才能打开。\n"
                   "关闭数据转换器后，系统将只升级这一个文件，升级前把它备份到程序目录的 Backup 文件夹中；"
                   "列表中的其他文件不升级。\n是否升级并打开它？选择“否”将不打开这个账套，也不升级任何文件。");

class ConverterWindow : public AccountSetFolder {
 protected:
  void SetUp() override {
    AccountSetFolder::SetUp();
    ModAdminWindows::RegisterAll();
  }
  void TearDown() override {
    ModAccountWrap::SetSchemaUpgradeHandler({});
    frmDBUpdate::SetFolderChooser({});
    AppWindows::CloseAll();
    AccountSetFolder::TearDown();
  }
  template <typename T>
  static T* Find(QWidget* w, const char* name) {
    T* child = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  static QStringList Rows(frmDBUpdate* window) {
    const GridModel& grid = window->Grid()->Model();
    QStringList rows;
    for (int row = 1; row <= grid.RowCount(); ++row) {
      rows << grid.Text(row, frmDBUpdate::kColState) + QLatin1Char(' ') + grid.Text(row, frmDBUpdate::kColStem) +
                  QLatin1Char(' ') + grid.Text(row, frmDBUpdate::kColVersion);
    }
    return rows;
  }
  static int Version(const QString& path) {
    DbConnection db;
    if (!db.Open(path)) return -1;
    const auto rows = db.Query(QStringLiteral("PRAGMA user_version"));
    return rows ? rows->Value(0, 0).ToInt() : -1;
  }
  static void Run(const QString& path, const QString& sql) {
    DbConnection db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_GE(db.Execute(sql), 0) << db.LastError().toStdString();
  }
  // An exported year of `set` in `folder`, as the import finds it there, carrying identity `id`.
  static QString ExportedYear(const QTemporaryDir& folder, const QString& set, int year, const QString& id) {
    const QString path = folder.filePath(set + QLatin1Char('/') + set + QStringLiteral("_%1.qzr").arg(year));
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    EXPECT_TRUE(QFile::copy(ProgramFolder::TemplateDbPath(), path));
    Run(path, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='%1', AWI_KJND='%2', AWI_SetId='%3'")
                  .arg(ModCommon::SqlEncode(set), QString::number(year), ModCommon::SqlEncode(id)));
    return path;
  }
  // Runs a step on the modal dialog the next call opens, and closes it should the step not.
  static void WhenModal(std::function<void(QWidget*)> step) {
    QTimer::singleShot(0, qApp, [step = std::move(step)] {
      if (QWidget* modal = QApplication::activeModalWidget()) step(modal);
    });
    QTimer::singleShot(5000, qApp, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
  }
};

TEST_F(ConverterWindow, TheChooserShowsItForAnOlderFileBeforeOpeningThatFile) {
  const QString old = MakeSetFileAtVersion(QStringLiteral("old"), 2009, 9);
  MakeSetFile(QStringLiteral("new"), 2009);
  QString seen;
  QString caption;
  QStringList rows;
  int versionWhileShown = -1;
  WhenModal([&](QWidget* modal) {
    seen = modal->objectName();
    caption = modal->windowTitle();
    if (auto* window = qobject_cast<frmDBUpdate*>(modal)) rows = Rows(window);
    versionWhileShown = Version(old);
    modal->close();
  });
  frmSelectWrap chooser;
  chooser.Fill();
  Find<QListWidget>(&chooser, "LstWrap")->setCurrentRow(1);
  ASSERT_EQ(Find<QListWidget>(&chooser, "LstWrap")->currentItem()->text(), QStringLiteral("old"));
  prompter.Answer(Msg::Yes);
  QTest::mouseClick(Find<QPushButton>(&chooser, "CmdOK"), Qt::LeftButton);

  EXPECT_EQ(seen, QStringLiteral("frmDBUpdate"));
  EXPECT_EQ(caption, QStringLiteral("数据转换器"));
  EXPECT_EQ(rows, QStringList{QStringLiteral("1 old_2009 1.0")});
  EXPECT_EQ(versionWhileShown, 9);
  // Closed without upgrading, and the user told the open upgrades that year by itself: the chosen
  // set opens, brought up to date on the way.
  EXPECT_EQ(prompter.Texts(), QStringList{kOpenUpgrades});
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(ModCommon::CurrentWrap()->Named, QStringLiteral("old"));
  EXPECT_EQ(Version(old), NewestTemplateVersion());

  // A current file opens without it.
  seen.clear();
  WhenModal([&](QWidget* modal) {
    seen = modal->objectName();
    modal->close();
  });
  Find<QListWidget>(&chooser, "LstWrap")->setCurrentRow(0);
  QTest::mouseClick(Find<QPushButton>(&chooser, "CmdOK"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(seen, QString());
  EXPECT_EQ(ModCommon::CurrentWrap()->Named, QStringLiteral("new"));
}

// Esc on the converter the chooser shows for an older year: the user is asked before the open
// upgrades that year, and "否" opens nothing and upgrades nothing. Once an import has brought the
// year up to date, Esc asks nothing, and the year opens as it was brought.
TEST_F(ConverterWindow, EscAsksBeforeTheOpenUpgradesTheChosenYear) {
  const QString old = MakeSetFileAtVersion(QStringLiteral("old"), 2009, 9);
  frmSelectWrap chooser;
  chooser.Fill();
  ASSERT_EQ(Find<QListWidget>(&chooser, "LstWrap")->currentItem()->text(), QStringLiteral("old"));
  QString seen;
  WhenModal([&](QWidget* modal) {
    seen = modal->objectName();
    QTest::keyClick(modal, Qt::Key_Escape);
  });
  prompter.Answer(Msg::No);
  QTest::mouseClick(Find<QPushButton>(&chooser, "CmdOK"), Qt::LeftButton);
  EXPECT_EQ(seen, QStringLiteral("frmDBUpdate"));
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, kOpenUpgrades);
  EXPECT_EQ(prompter.Messages()[0].buttons, Msg::YesNo);
  EXPECT_EQ(prompter.Messages()[0].style & Msg::DefaultButton2, Msg::DefaultButton2);
  EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(Version(old), 9);
  EXPECT_FALSE(QFileInfo::exists(ProgramFolder::BackupFolder())) << "no safety copy was taken";

  QTemporaryDir out;
  ExportedYear(out, QStringLiteral("old"), 2009, Scalar(old, QStringLiteral("SELECT AWI_SetId FROM TBL_AccountWrapInfo")));
  frmDBUpdate::SetFolderChooser([&](QWidget*, const QString&) { return out.path(); });
  QStringList rows;
  WhenModal([&](QWidget* modal) {
    QTest::mouseClick(Find<QPushButton>(modal, "btnRoset"), Qt::LeftButton);
    if (auto* window = qobject_cast<frmDBUpdate*>(modal)) rows = Rows(window);
    QTest::keyClick(modal, Qt::Key_Escape);
  });
  prompter.Clear();
  QTest::mouseClick(Find<QPushButton>(&chooser, "CmdOK"), Qt::LeftButton);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("导入成功")});
  EXPECT_EQ(rows, QStringList{});
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(ModCommon::CurrentWrap()->Named, QStringLiteral("old"));
  EXPECT_EQ(Version(old), NewestTemplateVersion());
}

TEST_F(ConverterWindow, UpgradeEndsWithItsMessageAndClosesOnlyOnSuccess) {
  const QString backup = ProgramFolder::BackupFolder();
  struct Case {
    const char* what;
    bool damageSecond;
    bool fileAtBackup;  // the safety copy's folder cannot be made
    QStringList texts;
    bool closed;
  };
  const Case cases[] = {
      {"all upgraded", false, false, {QStringLiteral("升级成功")}, true},
      {"the second fails", true, false, {QStringLiteral("b_2009升级失败")}, false},
      {"no safety copy",
       false,
       true,
       {QStringLiteral("升级前的安全备份没有做成，没有升级任何文件。安全备份的文件夹：") + backup +
        QStringLiteral("\n目标位置已有同名的文件：") + backup},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString first = MakeSetFileAtVersion(QStringLiteral("a"), 2009, 5);
    const QString second = MakeSetFileAtVersion(QStringLiteral("b"), 2009, 4);
    if (c.damageSecond) Run(second, QStringLiteral("DROP TABLE TBL_BillDetail"));
    QDir(backup).removeRecursively();
    QFile::remove(backup);
    if (c.fileAtBackup) {
      QFile blocker(backup);
      ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    prompter.Clear();
    frmDBUpdate window;
    EXPECT_EQ(Rows(&window), (QStringList{QStringLiteral("1 a_2009 1.0"), QStringLiteral("1 b_2009 1.0")}));
    auto* upgrade = Find<QPushButton>(&window, "btnUpGrade");
    EXPECT_EQ(upgrade->text(), QStringLiteral("升级(&U)"));
    ASSERT_TRUE(upgrade->isEnabled());
    window.show();
    QTest::mouseClick(upgrade, Qt::LeftButton);
    EXPECT_EQ(prompter.Texts(), c.texts) << prompter.Texts().join(u'|').toStdString();
    EXPECT_EQ(window.result() == QDialog::Accepted, c.closed);
    EXPECT_EQ(window.isVisible(), !c.closed);
    EXPECT_EQ(Version(first), c.closed ? NewestTemplateVersion() : 5);
    EXPECT_EQ(Version(second), c.closed ? NewestTemplateVersion() : 4);
    EXPECT_EQ(Rows(&window).size(), 2);
  }
}

TEST_F(ConverterWindow, WithNothingToListItClosesItselfAtOnce) {
  MakeSetFile(QStringLiteral("new"), 2009);
  frmDBUpdate window;
  EXPECT_FALSE(Find<QPushButton>(&window, "btnUpGrade")->isEnabled());
  QTimer::singleShot(5000, &window, &QDialog::accept);  // should it stay, the test ends all the same
  EXPECT_EQ(window.exec(), QDialog::Rejected);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(ConverterWindow, ExportAndImportGoThroughTheChosenFolder) {
  MakeSetFileAtVersion(QStringLiteral("busy"), 2009, 5);
  QTemporaryDir out;
  QString chosen = out.path();
  QString title;
  frmDBUpdate::SetFolderChooser([&](QWidget*, const QString& t) {
    title = t;
    return chosen;
  });
  frmDBUpdate window;
  QTest::mouseClick(Find<QPushButton>(&window, "btnBack"), Qt::LeftButton);
  EXPECT_EQ(title, QStringLiteral("选择文件夹"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("导出成功")});
  EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("busy/busy_2009.qzr"))));
  EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("Config/Config.qzr"))));

  // A set open elsewhere is not overwritten.
  prompter.Clear();
  QLockFile lock(ProgramFolder::WrapFolder(QStringLiteral("busy")) + QStringLiteral("/busy_2009.ldb"));
  ASSERT_TRUE(lock.tryLock());
  QTest::mouseClick(Find<QPushButton>(&window, "btnRoset"), Qt::LeftButton);
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("[busy_2009.qzr]正在使用中，请重新登录后重试。"),
                                           QStringLiteral("导入失败")}));
  lock.unlock();
  prompter.Clear();
  QTest::mouseClick(Find<QPushButton>(&window, "btnRoset"), Qt::LeftButton);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("导入成功")});

  // A year file carrying what the program never made is refused, and the user reads what it holds.
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(out.filePath(QStringLiteral("busy/busy_2009.qzr"))));
    ASSERT_GE(db.Execute(QStringLiteral("CREATE VIEW V_Lines AS SELECT * FROM TBL_BillDetail")), 0);
  }
  prompter.Clear();
  QTest::mouseClick(Find<QPushButton>(&window, "btnRoset"), Qt::LeftButton);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("导入失败\n年度文件【busy_2009.qzr】含有本程序没有建立的视图 V_Lines。")});

  // A cancelled browser does nothing.
  prompter.Clear();
  chosen.clear();
  QTest::mouseClick(Find<QPushButton>(&window, "btnBack"), Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>(&window, "btnRoset"), Qt::LeftButton);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

// After an import the list shows the years as it left them: a year it brought up to date is no
// longer offered for 升级, and an older year it brought is.
TEST_F(ConverterWindow, AfterAnImportTheListShowsTheYearsAsTheImportLeftThem) {
  const QString here = MakeSetFileAtVersion(QStringLiteral("甲"), 2009, 5);
  const QString id = Scalar(here, QStringLiteral("SELECT AWI_SetId FROM TBL_AccountWrapInfo"));
  QTemporaryDir out;
  ExportedYear(out, QStringLiteral("甲"), 2009, id);
  // An older year of the set, as an older program left it.
  const QString older = MakeSetFileAtVersion(QStringLiteral("甲"), 2008, 5);
  ASSERT_TRUE(QFile::rename(older, out.filePath(QStringLiteral("甲/甲_2008.qzr"))));
  frmDBUpdate::SetFolderChooser([&](QWidget*, const QString&) { return out.path(); });
  frmDBUpdate window;
  window.show();
  ASSERT_EQ(Rows(&window), QStringList{QStringLiteral("1 甲_2009 1.0")});

  QTest::mouseClick(Find<QPushButton>(&window, "btnRoset"), Qt::LeftButton);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("导入成功")});
  EXPECT_EQ(Rows(&window), QStringList{QStringLiteral("1 甲_2008 1.0")});
  EXPECT_TRUE(Find<QPushButton>(&window, "btnUpGrade")->isEnabled());
}

// An import that meets a full disk says which and what to do, the reason first as the backup and
// the restore say it; the set's year stays listed as it was.
TEST_F(ConverterWindow, AnImportOntoAFullDiskSaysToMakeRoomFirst) {
  const QString folder = ProgramFolder::WrapFolder(QStringLiteral("甲"));
  SmallDrive drive(folder);
  if (!drive.Ready()) GTEST_SKIP() << "mounting needs root";
  const QString here = MakeSetFileAtVersion(QStringLiteral("甲"), 2009, 5);
  QTemporaryDir out;
  const QString brought =
      ExportedYear(out, QStringLiteral("甲"), 2009, Scalar(here, QStringLiteral("SELECT AWI_SetId FROM TBL_AccountWrapInfo")));
  ASSERT_TRUE(drive.LeaveRoom(QFileInfo(brought).size() / 2));
  frmDBUpdate::SetFolderChooser([&](QWidget*, const QString&) { return out.path(); });
  frmDBUpdate window;
  window.show();

  QTest::mouseClick(Find<QPushButton>(&window, "btnRoset"), Qt::LeftButton);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("磁盘空间不足，无法写入文件夹：") + folder +
                                          QStringLiteral("\n导入失败，请释放磁盘空间后重试。")});
  EXPECT_EQ(Rows(&window), QStringList{QStringLiteral("1 甲_2009 1.0")});
  EXPECT_EQ(Version(here), 5);
}

// An import over a set of the same name from another company, the user asked whether the set here
// was made anew and saying no, is refused with the file named, and
// one that leaves a later year of the set as it was says so under "导入成功", with what to do.
TEST_F(ConverterWindow, ImportSaysWhatItRefusedAndWhichYearsItLeftApart) {
  MakeSetFileAtVersion(QStringLiteral("甲"), 2009, 5);
  Run(MakeSetFile(QStringLiteral("甲"), 2010), QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_SetId='ours'"));
  QTemporaryDir out;
  const QString brought = ExportedYear(out, QStringLiteral("甲"), 2009, QStringLiteral("theirs"));
  frmDBUpdate::SetFolderChooser([&](QWidget*, const QString&) { return out.path(); });
  frmDBUpdate window;
  window.show();
  ASSERT_EQ(Rows(&window), QStringList{QStringLiteral("1 甲_2009 1.0")});
  auto* import = Find<QPushButton>(&window, "btnRoset");

  // Carried by no set here, it may be this set's own from before it was made anew: the user, asked,
  // says no.
  prompter.Answer(Msg::No);
  QTest::mouseClick(import, Qt::LeftButton);
  ASSERT_EQ(prompter.Texts().size(), 2) << prompter.Texts().join('|').toStdString();
  EXPECT_TRUE(prompter.Texts()[0].startsWith(QStringLiteral("导入的账套【甲】与这里的账套【甲】账套标识不同")));
  EXPECT_EQ(prompter.Texts()[1], QStringLiteral("导入失败\n年度文件【甲_2009.qzr】属于另一个名为【甲】的账套，不是这里的账套【甲】的年度文件：") +
                                     brought + QStringLiteral("\n没有导入这个账套的任何文件。\n请选择账套【甲】自己导出的文件夹。"));
  EXPECT_EQ(Version(ProgramFolder::WrapFilePath(QStringLiteral("甲"), 2009)), 5);

  Run(brought, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_SetId='ours'"));
  prompter.Clear();
  QTest::mouseClick(import, Qt::LeftButton);
  EXPECT_EQ(prompter.Texts(),
            QStringList{QStringLiteral(
                "导入成功\n账套【甲】：2010年度账套已经存在，它的期初余额是生成新年度账套时从当时的2009年度结转的，导入没有改变它们。"
                "如要按导入后的2009年度重新结转，请在2009年度使用结账时的“生成新年度账套”功能，在问到2010年度账套已经存在时选择“是”：只重新结转2010年度的期初余额，它的凭证和结账都保留。")});
  EXPECT_EQ(Version(ProgramFolder::WrapFilePath(QStringLiteral("甲"), 2009)), NewestTemplateVersion());
}

// The import's new messages in the program's own boxes over the window, pictured when
// QUORVANE_SCREENSHOTS names a folder (at the size of the screen the test runs on): for looking at.
TEST_F(ConverterWindow, ImportMessagesPictured) {
  for (const int year : {2008, 2009}) MakeSetFileAtVersion(QStringLiteral("北京华信商贸有限公司"), year, 5);
  Run(MakeSetFile(QStringLiteral("北京华信商贸有限公司"), 2010), QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_SetId='ours'"));
  QTemporaryDir out;
  const QString brought = ExportedYear(out, QStringLiteral("北京华信商贸有限公司"), 2009, QStringLiteral("theirs"));
  frmDBUpdate::SetFolderChooser([&](QWidget*, const QString&) { return out.path(); });
  frmDBUpdate window;
  window.show();
  QStringList pictured;
  {
    // The user who answers the question of the set made anew with Esc: 否.
    RealMessages boxes(8, Qt::Key_Escape);
    boxes.OnBox([&boxes](QMessageBox* box) {
      AppWindows::Screenshot(box, QStringLiteral("frmDBUpdate-import-%1").arg(boxes.Texts().size()));
    });
    auto* import = Find<QPushButton>(&window, "btnRoset");
    // A click before the window is up on the screen may land where the window stood before it
    // was centred, and no import would begin.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(import, Qt::LeftButton);
    ASSERT_EQ(boxes.Texts().size(), 2) << boxes.Texts().join(QStringLiteral("\n--\n")).toStdString();
    Run(brought, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_SetId='ours'"));
    QTest::mouseClick(import, Qt::LeftButton);
    pictured = boxes.Texts();
  }
  ASSERT_EQ(pictured.size(), 3) << pictured.join(QStringLiteral("\n--\n")).toStdString();
  EXPECT_TRUE(pictured[0].startsWith(QStringLiteral("导入的账套【"))) << pictured[0].toStdString();
  EXPECT_TRUE(pictured[1].startsWith(QStringLiteral("导入失败\n年度文件【"))) << pictured[1].toStdString();
  EXPECT_TRUE(pictured[2].startsWith(QStringLiteral("导入成功\n账套【"))) << pictured[2].toStdString();
}

// The converter the chooser shows for an older year, in the program's own boxes: an import that
// meets a full disk (where a small drive can be mounted), then Esc and the question it asks, which
// Enter answers "否". Pictured when QUORVANE_SCREENSHOTS names a folder: for looking at.
TEST_F(ConverterWindow, ClosingQuestionAndFullDiskPictured) {
  SmallDrive drive(ProgramFolder::WrapFolder(QStringLiteral("old")));
  const QString old = MakeSetFileAtVersion(QStringLiteral("old"), 2009, 9);
  QTemporaryDir out;
  const QString brought =
      ExportedYear(out, QStringLiteral("old"), 2009, Scalar(old, QStringLiteral("SELECT AWI_SetId FROM TBL_AccountWrapInfo")));
  const bool full = drive.Ready() && drive.LeaveRoom(QFileInfo(brought).size() / 2);
  frmDBUpdate::SetFolderChooser([&](QWidget*, const QString&) { return out.path(); });
  frmSelectWrap chooser;
  chooser.Fill();
  QStringList pictured;
  {
    RealMessages boxes;
    boxes.OnBox([&boxes](QMessageBox* box) {
      AppWindows::Screenshot(box, QStringLiteral("frmDBUpdate-closing-%1").arg(boxes.Texts().size()));
    });
    WhenModal([&](QWidget* modal) {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(modal));
      if (full) QTest::mouseClick(Find<QPushButton>(modal, "btnRoset"), Qt::LeftButton);
      QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::mouseClick(Find<QPushButton>(&chooser, "CmdOK"), Qt::LeftButton);
    boxes.Settle();
    pictured = boxes.Texts();
  }
  ASSERT_EQ(pictured.size(), full ? 2 : 1) << pictured.join(QStringLiteral("\n--\n")).toStdString();
  if (full) {
    EXPECT_TRUE(pictured[0].endsWith(QStringLiteral("\n导入失败，请释放磁盘空间后重试。"))) << pictured[0].toStdString();
  }
  EXPECT_EQ(pictured.back(), kOpenUpgrades);
  EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(Version(old), 9);
}

// A set imported beside the set it became takes an identity of its own: the message after
// "导入成功" says so, naming that set and whose the earlier backups are.
TEST_F(ConverterWindow, ImportBesideTheSetItBecameSaysWhoseTheEarlierBackupsAre) {
  MakeSetFileAtVersion(QStringLiteral("甲"), 2009, 5);
  Run(MakeSetFile(QStringLiteral("乙"), 2009), QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_SetId='theirs'"));
  QTemporaryDir out;
  ExportedYear(out, QStringLiteral("甲"), 2009, QStringLiteral("theirs"));
  frmDBUpdate::SetFolderChooser([&](QWidget*, const QString&) { return out.path(); });
  frmDBUpdate window;
  window.show();
  prompter.Clear();
  QTest::mouseClick(Find<QPushButton>(&window, "btnRoset"), Qt::LeftButton);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral(
                                  "导入成功\n导入的账套【甲】与账套【乙】原是同一个账套，导入后作为另一个账套；"
                                  "账套【乙】更名前所做的备份属于账套【乙】，不能用来恢复账套【甲】。")});
  DbConnection db;
  ASSERT_TRUE(db.Open(ProgramFolder::WrapFilePath(QStringLiteral("甲"), 2009)));
  const auto row = db.Query(QStringLiteral("SELECT AWI_SetId FROM TBL_AccountWrapInfo"));
  ASSERT_TRUE(row);
  EXPECT_NE(row->Value(0, 0).ToString(), QStringLiteral("theirs"));
  EXPECT_FALSE(row->Value(0, 0).ToString().isEmpty());
}

TEST_F(ConverterWindow, Screenshot) {
  MakeSetFileAtVersion(QStringLiteral("北京华信商贸有限公司"), 2008, 5);
  MakeSetFileAtVersion(QStringLiteral("北京华信商贸有限公司"), 2009, 9);
  MakeSetFileAtVersion(QStringLiteral("abc"), 2009, 12);
  frmDBUpdate window;
  window.show();
  QApplication::processEvents();
  AppWindows::Screenshot(&window, QStringLiteral("frmDBUpdate"));
  EXPECT_EQ(Rows(&window).size(), 3);
}

}  // namespace
