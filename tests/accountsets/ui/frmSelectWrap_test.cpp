// The chooser's main road: it lists sets and years by the user's role and opens the chosen one.

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/ui/frmSelectWrap.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "support/AccountSetFolder.h"
#include "data/FileHelpers.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include "accountsets/WrapOpen.h"
#include <QApplication>
#include "accountsets/FormerNames.h"
#include "accountsets/WrapRename.h"
#include "admin/Backup.h"
#include "app/ui/AppWindows.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "platform/ui/QtPrompter.h"
#include "report/DesktopPorts.h"

namespace {

class ChooserTest : public AccountSetFolder {
 protected:
  template <typename T>
  static T* Find(QWidget& w, const char* name) {
    T* child = w.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  static QStringList Items(QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  }
};

TEST_F(ChooserTest, ListsSetsAndYearsAndOpensTheNewestYear) {
  MakeSetFile(QStringLiteral("zeta"), 2009);
  MakeSetFile(QStringLiteral("alpha"), 2008);
  MakeSetFile(QStringLiteral("alpha"), 2009);
  frmSelectWrap chooser;
  chooser.Fill();
  EXPECT_EQ(chooser.windowTitle(), QStringLiteral("账套管理"));
  EXPECT_EQ(Items(Find<QListWidget>(chooser, "LstWrap")), (QStringList{"alpha", "zeta"}));
  auto* years = Find<QListWidget>(chooser, "LstYear");
  EXPECT_EQ(Items(years), (QStringList{"2008", "2009"}));
  EXPECT_EQ(years->currentItem()->text(), QStringLiteral("2009"));
  for (const char* name : {"CmdCreate", "CmdEdit", "CmdDelete", "CmdOK"}) {
    EXPECT_TRUE(Find<QPushButton>(chooser, name)->isEnabled()) << name;  // role 4 may do all
  }
  years->setCurrentRow(0);
  QTest::mouseClick(Find<QPushButton>(chooser, "CmdOK"), Qt::LeftButton);
  EXPECT_EQ(chooser.Result(), 0);
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(ModCommon::CurrentWrap()->Named, QStringLiteral("alpha"));
  EXPECT_EQ(ModCommon::CurrentWrap()->Yeared, 2008);
  EXPECT_EQ(ModAccountWrap::AccountWrap().GetCurrentRange(false), 1);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(ChooserTest, RolesDecideWhatCanBeDone) {
  struct Case {
    int role;
    bool create, rename, remove;
  };
  const Case cases[] = {{ClsUser::Admin, false, false, false},
                        {ClsUser::Enterer, true, false, false},
                        {ClsUser::Reviewer, false, false, false},
                        {ClsUser::Supervisor, true, true, true}};
  MakeSetFile(QStringLiteral("abc"), 2009);
  for (const Case& c : cases) {
    LogOn(c.role);
    frmSelectWrap chooser;
    chooser.Fill();
    EXPECT_TRUE(Find<QPushButton>(chooser, "CmdOK")->isEnabled());
    EXPECT_EQ(Find<QPushButton>(chooser, "CmdCreate")->isEnabled(), c.create) << c.role;
    EXPECT_EQ(Find<QPushButton>(chooser, "CmdEdit")->isEnabled(), c.rename) << c.role;
    EXPECT_EQ(Find<QPushButton>(chooser, "CmdDelete")->isEnabled(), c.remove) << c.role;
  }
}

// A role that may not make a set is told whom to log on as; where the users cannot be read, the
// note says so rather than send the user to make such users.
TEST_F(ChooserTest, TheCreateNoteOfAnUnreadUserListSaysItCannotBeRead) {
  MakeSetFile(QStringLiteral("abc"), 2009);
  LogOn(ClsUser::Admin);
  ASSERT_TRUE(QFile::remove(ProgramFolder::ConfigDbPath()));
  frmSelectWrap chooser;
  chooser.Fill();
  EXPECT_EQ(Find<QLabel>(chooser, "lblCreateNote")->text(),
            QStringLiteral("您的角色不能新建账套：只有角色为“输入员”或“主管”的用户能新建账套。"
                           "配置数据库中的用户列表无法读取，不能列出这些用户。"));
}

TEST_F(ChooserTest, WithoutSetsOnlyCreatingIsOffered) {
  LogOn(ClsUser::Enterer);
  frmSelectWrap chooser;
  chooser.Fill();
  EXPECT_EQ(Find<QListWidget>(chooser, "LstWrap")->count(), 0);
  EXPECT_FALSE(Find<QPushButton>(chooser, "CmdOK")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(chooser, "CmdCreate")->isEnabled());
  QTest::keyClick(&chooser, Qt::Key_Escape);
  EXPECT_EQ(chooser.Result(), -1);
  EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
}

TEST_F(ChooserTest, F4DeletesTheSetAndQueuesItsStatisticsRemoval) {
  MakeSetFile(QStringLiteral("abc"), 2009);
  frmSelectWrap chooser;
  chooser.Fill();
  QTest::keyClick(&chooser, Qt::Key_F4, Qt::ShiftModifier);  // nothing with Shift
  EXPECT_TRUE(prompter.Texts().isEmpty());
  prompter.Answer(Msg::Yes);
  QTest::keyClick(&chooser, Qt::Key_F4);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("是否要删除账套[abc]文件夹。")});
  EXPECT_EQ(Find<QListWidget>(chooser, "LstWrap")->count(), 0);
  EXPECT_EQ(Column(ProgramFolder::ConfigDbPath(), QStringLiteral("select UPL_SQL from TBL_UpdateList")),
            QStringList{QStringLiteral("delete from TBL_Accountant_Stat where ACC_AccountWrapName =''abc''")});
}

TEST_F(ChooserTest, AnOddFileInTheFolderNeverLetsF4TakeTheWholeSet) {
  MakeSetFile(QStringLiteral("abc"), 2009);
  ASSERT_TRUE(QFile::copy(ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2009),
                          ProgramFolder::WrapFolder(QStringLiteral("abc")) + QStringLiteral("/abc_2009 (copy).qzr")));
  frmSelectWrap chooser;
  chooser.Fill();
  QListWidget* years = Find<QListWidget>(chooser, "LstYear");
  ASSERT_EQ(Items(years), (QStringList{QStringLiteral("2009"), QStringLiteral("opy)")}));
  ASSERT_EQ(years->currentItem()->text(), QStringLiteral("opy)")) << "the last year is chosen";
  QTest::keyClick(&chooser, Qt::Key_F4);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
  EXPECT_TRUE(QFile::exists(ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2009)));
  EXPECT_EQ(Items(Find<QListWidget>(chooser, "LstWrap")), QStringList{QStringLiteral("abc")});
}

}  // namespace

// 账套管理 meeting a year it cannot open: a damaged year file is told and, for a role that may
// restore, restored from its backup right there with no set open; a folder standing in place of a
// year file lists the set and is named when the year is chosen.

namespace {

enum class ChooserDamage { CutInHalf, HeaderOverwritten, Emptied, ForeignTrigger };

QByteArray ChooserDigest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class DamagedYearChooser : public AccountSetFolder {
 protected:
  void TearDown() override {
    DesktopPorts::SetOpenFileChooser({});
    Platform::InstallPrompter(&prompter);
    AccountSetFolder::TearDown();
  }

  // 甲公司 2009 with a backup in its backup folder, then its year file damaged; no set open.
  void Arrange(ChooserDamage damage) {
    ModAccountWrap::CloseWrap();
    ModCommon::DeleteFolder(PathOf(QStringLiteral("Back/甲公司")));
    ModCommon::DeleteFolder(PathOf(QStringLiteral("DB/甲公司")));
    OpenNewSet(QStringLiteral("甲公司"), 2009);
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='甲公司', AWI_KJND='2009'")), 0);
    yearFile_ = ModCommon::CurrentWrap()->FullPath();
    backup_ = PathOf(QStringLiteral("Back/甲公司/[20090330090000]甲公司.bak"));
    ASSERT_TRUE(ModBackup::Backup(backup_));
    ModAccountWrap::CloseWrap();
    QFile file(yearFile_);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    switch (damage) {
      case ChooserDamage::CutInHalf: ASSERT_TRUE(file.resize(file.size() / 2)); break;
      case ChooserDamage::HeaderOverwritten: ASSERT_EQ(file.write(QByteArray(100, 'x')), 100); break;
      case ChooserDamage::Emptied: ASSERT_TRUE(file.resize(0)); break;
      case ChooserDamage::ForeignTrigger: {
        // Added by another tool: it would rewrite every voucher line saved from then on.
        DbConnection db;
        ASSERT_TRUE(db.Open(yearFile_));
        ASSERT_GE(db.Execute(QStringLiteral("CREATE TRIGGER TR_X AFTER INSERT ON TBL_BillDetail BEGIN "
                                            "UPDATE TBL_BillDetail SET DTL_DebitAmount = 0; END")),
                  0);
        break;
      }
    }
    file.close();
    prompter.Clear();
    prompter.ClearAnswers();
  }

  QString DamagedText() const {
    return QStringLiteral("数据库连接错误。\n年度文件已损坏，无法打开：") + yearFile_ +
           QStringLiteral("\n账套【甲公司】的备份文件在文件夹：") + PathOf(QStringLiteral("Back/甲公司"));
  }

  // The chooser as the logon shows it, the set and its year chosen, and 确定 clicked.
  static void ChooseAndConfirm(frmSelectWrap& chooser) {
    chooser.Fill();
    chooser.show();
    auto* sets = chooser.findChild<QListWidget*>(QStringLiteral("LstWrap"));
    ASSERT_NE(sets, nullptr);
    const auto found = sets->findItems(QStringLiteral("甲公司"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    sets->setCurrentItem(found.first());
    QTest::mouseClick(chooser.findChild<QPushButton*>(QStringLiteral("CmdOK")), Qt::LeftButton);
  }

  // The chooser as the logon shows it, the set `name` clicked in its list.
  static void ShowAndClickSet(frmSelectWrap& chooser, const QString& name) {
    chooser.Fill();
    chooser.show();
    auto* sets = chooser.findChild<QListWidget*>(QStringLiteral("LstWrap"));
    ASSERT_NE(sets, nullptr);
    const auto found = sets->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(sets->viewport(), Qt::LeftButton, {}, sets->visualItemRect(found.first()).center());
  }
  static void ClickOk(frmSelectWrap& chooser) {
    QTest::mouseClick(chooser.findChild<QPushButton*>(QStringLiteral("CmdOK")), Qt::LeftButton);
  }

  QString yearFile_;
  QString backup_;
};

TEST_F(DamagedYearChooser, EachDamagedYearIsRestoredFromTheChooserWithNoSetOpen) {
  const struct {
    const char* name;
    ChooserDamage damage;
  } cases[] = {{"cut in half", ChooserDamage::CutInHalf},
               {"its header overwritten", ChooserDamage::HeaderOverwritten},
               {"emptied", ChooserDamage::Emptied}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Arrange(c.damage);
    const QByteArray damaged = ChooserDigest(yearFile_);
    QString pickerFolder;
    DesktopPorts::SetOpenFileChooser([&](const QString&, const QString& folder, const QString&) {
      pickerFolder = folder;
      return backup_;
    });
    prompter.Answer(Msg::Yes);
    prompter.Answer(Msg::OK);
    frmSelectWrap chooser;
    ChooseAndConfirm(chooser);
    const QString kept = PathOf(QStringLiteral("Back/甲公司/[20090331102030]甲公司恢复前已损坏.damaged"));
    EXPECT_EQ(prompter.Texts(),
              (QStringList{DamagedText() + QStringLiteral("\n是否从备份恢复？"),
                           QStringLiteral("恢复成备份文件后，在当前账套内所作的更改将不被保存。确定要执行恢复吗？"),
                           QStringLiteral("恢复成功，请重新登录。\n恢复前的年度文件已损坏，没有列为备份，另存为：") + kept}));
    EXPECT_EQ(pickerFolder, PathOf(QStringLiteral("Back/甲公司")));
    // Back at the logon with no set open: the year is the backup's, the damaged file kept apart.
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(chooser.Result(), -1);
    EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
    EXPECT_EQ(ChooserDigest(yearFile_), ChooserDigest(backup_));
    EXPECT_EQ(ChooserDigest(kept), damaged);
    // Chosen again, the year opens.
    prompter.Clear();
    frmSelectWrap again;
    ChooseAndConfirm(again);
    EXPECT_EQ(again.Result(), 0);
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'|').toStdString();
  }
}

// A year holding a trigger another tool added is told, naming it, and not opened: nothing in it runs.
// Restored from its backup right there, the year opens; the file replaced is kept apart, unlisted.
TEST_F(DamagedYearChooser, AYearHoldingAnotherProgramsTriggerIsNamedAndRestoredFromTheChooser) {
  Arrange(ChooserDamage::ForeignTrigger);
  const QByteArray foreign = ChooserDigest(yearFile_);
  DesktopPorts::SetOpenFileChooser([&](const QString&, const QString&, const QString&) { return backup_; });
  prompter.Answer(Msg::No);
  frmSelectWrap chooser;
  ChooseAndConfirm(chooser);
  const QString told = QStringLiteral("数据库连接错误。\n年度文件的结构与本程序建立的不同，本程序没有打开它：") + yearFile_ +
                       QStringLiteral("\n年度文件含有本程序没有建立的触发器 TR_X。\n请从备份恢复这个年度；"
                                      "如果这是用其它工具改动的，也可以用那个工具改回后再打开。\n账套【甲公司】的备份文件在文件夹：") +
                       PathOf(QStringLiteral("Back/甲公司")) + QStringLiteral("\n是否从备份恢复？");
  EXPECT_EQ(prompter.Texts(), QStringList{told});
  EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(ChooserDigest(yearFile_), foreign);

  prompter.Clear();
  prompter.Answer(Msg::Yes);
  prompter.Answer(Msg::OK);
  ChooseAndConfirm(chooser);
  EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(ChooserDigest(yearFile_), ChooserDigest(backup_)) << prompter.Texts().join(u'|').toStdString();
  const QStringList apart = QDir(PathOf(QStringLiteral("Back/甲公司"))).entryList({QStringLiteral("*.foreign")}, QDir::Files);
  ASSERT_EQ(apart.size(), 1) << prompter.Texts().join(u'|').toStdString();
  EXPECT_EQ(ChooserDigest(PathOf(QStringLiteral("Back/甲公司/")) + apart.first()), foreign);
  prompter.Clear();
  frmSelectWrap again;
  ChooseAndConfirm(again);
  EXPECT_EQ(again.Result(), 0);
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'|').toStdString();
}

// A role that may not restore a year that will not open is told what is wrong, where the backups
// are and who may restore it, and is asked nothing; a role that may, but says no, keeps the damaged file.
TEST_F(DamagedYearChooser, TheRestoreIsOfferedOnlyToTheRolesThatMayRestore) {
  const struct {
    int role;
    bool asked;
  } cases[] = {{ClsUser::Admin, true}, {ClsUser::Enterer, false}, {ClsUser::Reviewer, true}, {ClsUser::Supervisor, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role);
    LogOn(ClsUser::Supervisor);
    Arrange(ChooserDamage::CutInHalf);
    const QByteArray damaged = ChooserDigest(yearFile_);
    LogOn(c.role);
    bool picked = false;
    DesktopPorts::SetOpenFileChooser([&](const QString&, const QString&, const QString&) {
      picked = true;
      return backup_;
    });
    prompter.Answer(Msg::No);
    frmSelectWrap chooser;
    ChooseAndConfirm(chooser);
    EXPECT_EQ(prompter.Texts(),
              QStringList{DamagedText() + (c.asked ? QStringLiteral("\n是否从备份恢复？")
                                                   : QStringLiteral("\n只有角色为“管理员”、“审核员”或“主管”的用户能从备份恢复"
                                                                    "这个年度，请由他们登录后在账套管理中选择这个年度恢复。"))});
    EXPECT_FALSE(picked);
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(ChooserDigest(yearFile_), damaged);
    EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
  }
}

// A folder under the year file's name: the set is listed with that year, and choosing it names the
// folder, where before the set vanished from the list.
TEST_F(DamagedYearChooser, AFolderInPlaceOfTheYearFileIsListedAndNamed) {
  const QString folder = PathOf(QStringLiteral("DB/甲公司/甲公司_2009.qzr"));
  ASSERT_TRUE(QDir().mkpath(folder));
  frmSelectWrap chooser;
  ChooseAndConfirm(chooser);
  const auto* years = chooser.findChild<QListWidget*>(QStringLiteral("LstYear"));
  ASSERT_EQ(years->count(), 1);
  EXPECT_EQ(years->item(0)->text(), QStringLiteral("2009"));
  EXPECT_EQ(prompter.Texts(),
            QStringList{QStringLiteral("数据库连接错误。\n年度文件的位置上是一个文件夹，不是年度文件：") + folder +
                        QStringLiteral("\n请把这个文件夹移到别处或改名，再重试。")});
  EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(chooser.Result(), -1);
}

// Pictures of the new messages as the program shows them.
TEST_F(DamagedYearChooser, Screenshots) {
  Arrange(ChooserDamage::HeaderOverwritten);
  Platform::QtPrompter boxes;
  Platform::InstallPrompter(&boxes);
  frmSelectWrap chooser;
  QTimer answering;
  answering.setInterval(50);
  int shots = 0;
  QObject::connect(&answering, &QTimer::timeout, [&shots] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    const QString name = box->text().contains(QStringLiteral("TR_X"))            ? QStringLiteral("frmSelectWrapForeignTrigger")
                         : box->text().contains(QStringLiteral("是否从备份恢复"))   ? QStringLiteral("frmSelectWrapDamagedYear")
                         : box->text().contains(QStringLiteral("是一个文件夹")) ? QStringLiteral("frmSelectWrapYearFolder")
                                                                               : QString();
    if (!name.isEmpty()) AppWindows::Screenshot(box, name);
    ++shots;
    // No is the answer that leaves the damaged year as it is.
    if (QAbstractButton* no = box->button(QMessageBox::No)) {
      no->click();
    } else {
      box->button(QMessageBox::Ok)->click();
    }
  });
  answering.start();
  ChooseAndConfirm(chooser);
  chooser.hide();
  ModCommon::DeleteFolder(PathOf(QStringLiteral("DB/甲公司")));
  ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("DB/甲公司/甲公司_2009.qzr"))));
  frmSelectWrap folder;
  ChooseAndConfirm(folder);
  ModCommon::DeleteFolder(PathOf(QStringLiteral("DB/甲公司")));
  Platform::InstallPrompter(&prompter);
  Arrange(ChooserDamage::ForeignTrigger);
  Platform::InstallPrompter(&boxes);
  frmSelectWrap foreign;
  ChooseAndConfirm(foreign);
  answering.stop();
  EXPECT_EQ(shots, 3);
}

// The set's only year will not open, and the backup offered carries an identity the set cannot
// match: only its name ties it to the set. The restore's question says so before anything is
// replaced, as real message boxes answered with the mouse: 取消 leaves the damaged year, 确定 takes
// the backup.
TEST_F(DamagedYearChooser, ABackupTiedByItsNameAloneIsTakenOnlyWhenTheUserSaysSoInTheQuestion) {
  Arrange(ChooserDamage::HeaderOverwritten);
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(backup_));
    ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_SetId='旧账套'")), 0);
  }
  const QByteArray damaged = ChooserDigest(yearFile_);
  DesktopPorts::SetOpenFileChooser([this](const QString&, const QString&, const QString&) { return backup_; });
  Platform::QtPrompter boxes;
  Platform::InstallPrompter(&boxes);
  QStringList questions;
  bool take = false;
  QTimer answering;
  answering.setInterval(50);
  QObject::connect(&answering, &QTimer::timeout, [&questions, &take] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    QAbstractButton* answer = box->button(QMessageBox::Ok);
    if (box->text().contains(QStringLiteral("是否从备份恢复"))) {
      answer = box->button(QMessageBox::Yes);
    } else if (box->text().contains(QStringLiteral("确定要执行恢复吗"))) {
      questions << box->text();
      AppWindows::Screenshot(box, QStringLiteral("RestoreJudgedByNameOnly"));
      answer = box->button(take ? QMessageBox::Ok : QMessageBox::Cancel);
    }
    if (answer) QTest::mouseClick(answer, Qt::LeftButton);
  });
  answering.start();
  const QString question =
      QStringLiteral("年度文件已损坏，不能说明它属于哪个账套：\n") + yearFile_ +
      QStringLiteral("\n所选备份只能按账套名称判断，无法确认它属于这个账套（同名账套删除后重新建立时，旧账套的备份也是这个名称）：\n") +
      backup_ + QStringLiteral("\n备份时间：2009-03-30 09:00:00\n备份中的账套名称：【甲公司】\n"
                               "恢复成备份文件后，在当前账套内所作的更改将不被保存。确定要执行恢复吗？");
  {
    frmSelectWrap chooser;
    ChooseAndConfirm(chooser);
    EXPECT_EQ(questions, QStringList{question});
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(ChooserDigest(yearFile_), damaged);
    EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
  }
  questions.clear();
  take = true;
  frmSelectWrap chooser;
  ChooseAndConfirm(chooser);
  answering.stop();
  EXPECT_EQ(questions, QStringList{question});
  EXPECT_FALSE(chooser.isVisible());
  EXPECT_EQ(ChooserDigest(yearFile_), ChooserDigest(backup_));
}

// Another copy of the program renames the set while this chooser's restore road has it chosen:
// between choosing it and 确定, and between the finding that its year will not open and the
// restore. The user is told the set goes by that name no more, and by which name now where the
// record of its names says so, rather than of a lock file in a folder that is gone; the chooser
// lists the set under its new name, and nothing of the restore is begun or left behind.
TEST_F(DamagedYearChooser, ARenameByAnotherCopyWhileTheRestoreRoadHasTheSetIsToldAsSuch) {
  enum class Step { BeforeConfirm, BeforeRestore };
  const struct {
    const char* name;
    Step step;
    bool recorded;  // the renamed set's record of its names says the name it had
    QStringList asked;
  } cases[] = {
      {"between choosing and 确定", Step::BeforeConfirm, true, {}},
      {"between choosing and 确定, no record", Step::BeforeConfirm, false, {}},
      {"between the year found damaged and the restore", Step::BeforeRestore, true, {QStringLiteral("是否从备份恢复？")}},
      {"between the year found damaged and the restore, no record", Step::BeforeRestore, false,
       {QStringLiteral("是否从备份恢复？")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModCommon::DeleteFolder(PathOf(QStringLiteral("DB/乙公司")));
    Arrange(ChooserDamage::CutInHalf);
    const QByteArray damaged = ChooserDigest(yearFile_);
    const QStringList backFiles = QDir(PathOf(QStringLiteral("Back/甲公司"))).entryList(QDir::Files | QDir::Hidden);
    const QString renamed = ProgramFolder::WrapFilePath(QStringLiteral("乙公司"), 2009);
    // As the other copy does it: the set's folder and files take the new name, the old name recorded.
    const auto renameElsewhere = [&] {
      ASSERT_TRUE(ModAccountWrap::RenameSet(QStringLiteral("乙公司"), ClsWrap(QStringLiteral("甲公司"), 2009), nullptr))
          << prompter.Texts().join(u'|').toStdString();
      if (!c.recorded) {
        ASSERT_TRUE(QFile::remove(ModAccountWrap::FormerNamesPath(QStringLiteral("乙公司"))));
      }
    };
    DesktopPorts::SetOpenFileChooser([&](const QString&, const QString&, const QString&) {
      if (c.step == Step::BeforeRestore) renameElsewhere();
      return backup_;
    });
    prompter.Answer(Msg::Yes);
    frmSelectWrap chooser;
    ShowAndClickSet(chooser, QStringLiteral("甲公司"));
    if (c.step == Step::BeforeConfirm) renameElsewhere();
    ClickOk(chooser);
    auto* sets = chooser.findChild<QListWidget*>(QStringLiteral("LstWrap"));
    QStringList expected;
    for (const QString& question : c.asked) expected << DamagedText() + QLatin1Char('\n') + question;
    expected << (c.recorded ? QStringLiteral("账套【甲公司】已被更名为【乙公司】，不再使用这个名称，请重新选择。")
                            : QStringLiteral("账套【甲公司】已不再使用这个名称（可能已被更名或删除），请重新选择。"));
    EXPECT_EQ(prompter.Texts(), expected) << prompter.Texts().join(u'|').toStdString();
    // Nothing begun: the renamed year is the damaged file as it was, no folder or lock of the old
    // name made again, the backups as they were; the chooser lists the set by its new name.
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(ChooserDigest(renamed), damaged);
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("DB/甲公司"))));
    EXPECT_EQ(QDir(PathOf(QStringLiteral("DB/乙公司"))).entryList({QStringLiteral("*.ldb")}, QDir::Files), QStringList{});
    EXPECT_EQ(QDir(PathOf(QStringLiteral("Back/甲公司"))).entryList(QDir::Files | QDir::Hidden), backFiles);
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("Back/乙公司"))));
    EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
    QStringList listed;
    for (int row = 0; row < sets->count(); ++row) listed << sets->item(row)->text();
    EXPECT_EQ(listed, QStringList{QStringLiteral("乙公司")});
  }
  ModCommon::DeleteFolder(PathOf(QStringLiteral("DB/乙公司")));
}

// A set of one year renamed after its backups were made, its year file damaged: the chooser
// names the folder its backups lie in under the name it had, the picker opens there, and the
// backup, which calls itself by that name inside, restores the year.
TEST_F(DamagedYearChooser, ARenamedSetsOnlyYearIsRestoredFromTheBackupsOfItsFormerName) {
  Arrange(ChooserDamage::CutInHalf);
  // Sound while it is renamed, as a set in use is.
  ASSERT_TRUE(QFile::remove(yearFile_));
  ASSERT_TRUE(QFile::copy(backup_, yearFile_));
  ModCommon::DeleteFolder(PathOf(QStringLiteral("DB/乙公司")));
  ASSERT_TRUE(ModAccountWrap::RenameSet(QStringLiteral("乙公司"), ClsWrap(QStringLiteral("甲公司"), 2009), nullptr))
      << prompter.Texts().join(u'|').toStdString();
  const QString renamed = ProgramFolder::WrapFilePath(QStringLiteral("乙公司"), 2009);
  {
    QFile file(renamed);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
  }
  prompter.Clear();
  QString pickerFolder;
  DesktopPorts::SetOpenFileChooser([&](const QString&, const QString& folder, const QString&) {
    pickerFolder = folder;
    return backup_;
  });
  prompter.Answer(Msg::Yes);
  prompter.Answer(Msg::OK);
  frmSelectWrap chooser;
  ShowAndClickSet(chooser, QStringLiteral("乙公司"));
  ClickOk(chooser);
  const QString kept = PathOf(QStringLiteral("Back/乙公司/[20090331102030]乙公司恢复前已损坏.damaged"));
  EXPECT_EQ(prompter.Texts(),
            (QStringList{QStringLiteral("数据库连接错误。\n年度文件已损坏，无法打开：") + renamed +
                             QStringLiteral("\n账套【乙公司】的备份文件在文件夹：") + PathOf(QStringLiteral("Back/乙公司")) +
                             QStringLiteral("\n账套更名前的备份文件在文件夹：") + PathOf(QStringLiteral("Back/甲公司")) +
                             QStringLiteral("\n是否从备份恢复？"),
                         QStringLiteral("恢复成备份文件后，在当前账套内所作的更改将不被保存。确定要执行恢复吗？"),
                         QStringLiteral("恢复成功，请重新登录。\n恢复前的年度文件已损坏，没有列为备份，另存为：") + kept}));
  EXPECT_EQ(pickerFolder, PathOf(QStringLiteral("Back/甲公司")));
  EXPECT_EQ(ChooserDigest(renamed), ChooserDigest(backup_));
  EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
  EXPECT_FALSE(chooser.isVisible());
  // Damaged again: the damaged file the restore kept apart under the new name is no backup, and the
  // picker still opens where the backups are.
  {
    QFile file(renamed);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
  }
  pickerFolder.clear();
  prompter.Clear();
  prompter.Answer(Msg::Yes);
  prompter.Answer(Msg::OK);
  frmSelectWrap again;
  ShowAndClickSet(again, QStringLiteral("乙公司"));
  ClickOk(again);
  EXPECT_EQ(pickerFolder, PathOf(QStringLiteral("Back/甲公司")));
  EXPECT_EQ(ChooserDigest(renamed), ChooserDigest(backup_));
  ModCommon::DeleteFolder(PathOf(QStringLiteral("DB/乙公司")));
  ModCommon::DeleteFolder(PathOf(QStringLiteral("Back/乙公司")));
}

// Pictures of what a renamed set's damaged year shows: the question naming the folder of the
// backups under the name it had, and the refusal of a backup where the record of its names is not
// there (a rename of an older release).
TEST_F(DamagedYearChooser, ScreenshotsOfARenamedSetsDamagedYear) {
  Arrange(ChooserDamage::CutInHalf);
  ASSERT_TRUE(QFile::remove(yearFile_));
  ASSERT_TRUE(QFile::copy(backup_, yearFile_));
  ModCommon::DeleteFolder(PathOf(QStringLiteral("DB/乙公司")));
  ASSERT_TRUE(ModAccountWrap::RenameSet(QStringLiteral("乙公司"), ClsWrap(QStringLiteral("甲公司"), 2009), nullptr));
  const QString renamed = ProgramFolder::WrapFilePath(QStringLiteral("乙公司"), 2009);
  {
    QFile file(renamed);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
  }
  DesktopPorts::SetOpenFileChooser([&](const QString&, const QString&, const QString&) { return backup_; });
  Platform::QtPrompter boxes;
  Platform::InstallPrompter(&boxes);
  QTimer answering;
  answering.setInterval(50);
  QStringList seen;
  bool restore = false;  // whether the question is answered Yes
  QObject::connect(&answering, &QTimer::timeout, [&seen, &restore] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    seen << box->text();
    if (box->text().contains(QStringLiteral("账套更名前的备份文件在文件夹"))) {
      AppWindows::Screenshot(box, QStringLiteral("frmSelectWrapRenamedDamagedYear"));
    }
    if (box->text().startsWith(QStringLiteral("不能用所选文件恢复"))) {
      AppWindows::Screenshot(box, QStringLiteral("RestoreRenamedUnknownName"));
    }
    if (QAbstractButton* yes = box->button(restore ? QMessageBox::Yes : QMessageBox::No)) {
      yes->click();
    } else {
      box->button(QMessageBox::Ok)->click();
    }
  });
  answering.start();
  const auto choose = [] {
    frmSelectWrap chooser;
    ShowAndClickSet(chooser, QStringLiteral("乙公司"));
    ClickOk(chooser);
  };
  choose();
  ASSERT_EQ(seen.size(), 1);
  EXPECT_TRUE(seen.last().contains(QStringLiteral("账套更名前的备份文件在文件夹：") + PathOf(QStringLiteral("Back/甲公司"))));
  ASSERT_TRUE(QFile::remove(ModAccountWrap::FormerNamesPath(QStringLiteral("乙公司"))));
  restore = true;
  choose();
  answering.stop();
  ASSERT_EQ(seen.size(), 3);
  EXPECT_TRUE(seen.last().contains(QStringLiteral("没有账套【乙公司】曾用名称的记录"))) << seen.last().toStdString();
  EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
  ModCommon::DeleteFolder(PathOf(QStringLiteral("DB/乙公司")));
  ModCommon::DeleteFolder(PathOf(QStringLiteral("Back/乙公司")));
}

}  // namespace
