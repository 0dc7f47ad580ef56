// Which set a year file belongs to travels inside it: a set renamed and a set made afterwards under
// its former name each refuse the other's backups, on both roads of the restore, while each takes
// its own; files made before the identity was kept are still judged by their names.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "../accountsets/SampleEntries.h"
#include "accountsets/AccountWrap.h"
#include "accountsets/FormerNames.h"
#include "accountsets/NewYear.h"
#include "accountsets/SetIdentity.h"
#include "accountsets/WrapCreation.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapRename.h"
#include "admin/Backup.h"
#include "admin/Restore.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "support/AccountSetFolder.h"
#include "support/DamagedFiles.h"
#include "support/Unremovable.h"
#include "SetIdentityFolder.h"

namespace {

const QString kIdRefused = QStringLiteral("不能用所选文件恢复。");
const QString kIdRestoreQuestion =
    QStringLiteral("恢复成备份文件后，在当前账套内所作的更改将不被保存。确定要执行恢复吗？");

QByteArray IdFileDigest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The refusal of a backup of another set here, which names the set it belongs to now and where it restores.
QString IdOtherSetLines(const QString& owner, const ClsWrap& wrap, const QString& file) {
  return QStringLiteral("\n所选文件是账套【") + owner + QStringLiteral("】的备份，不是账套【") + wrap.Named +
         QStringLiteral("】的备份：") + QDir::toNativeSeparators(file) + QStringLiteral("\n这个备份可以在账套【") + owner +
         QStringLiteral("】中恢复。\n请选择账套【") + wrap.Named + QStringLiteral("】%1年度的其它备份。").arg(wrap.Yeared);
}

class SetIdentityTest : public SetIdentityFolder {
 protected:
  // A second year beside the first, as the new year makes it: a copy of the first, which carries
  // what the first says of its set.
  static void AddYear(const QString& setName) {
    const QString next = ProgramFolder::WrapFilePath(setName, 2010);
    ASSERT_TRUE(QFile::copy(ProgramFolder::WrapFilePath(setName, 2009), next));
    Exec(next, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_KJND='2010'"));
  }

  // 甲 made, its 2009 and 2010 backed up (old2009.bak, old2010.bak, under Back/甲), renamed 乙; a
  // new 甲 made, backed up the same way (new2009.bak, new2010.bak). Nothing open.
  void RenamedAndNewUnderItsName() {
    Create(QStringLiteral("甲"));
    AddYear(QStringLiteral("甲"));
    old2009 = BackUp(ClsWrap(QStringLiteral("甲"), 2009), QStringLiteral("甲/old2009.bak"));
    old2010 = BackUp(ClsWrap(QStringLiteral("甲"), 2010), QStringLiteral("甲/old2010.bak"));
    prompter.Clear();
    ASSERT_TRUE(ModAccountWrap::RenameSet(QStringLiteral("乙"), ClsWrap(QStringLiteral("甲"), 2009), nullptr))
        << prompter.Texts().join('|').toStdString();
    Create(QStringLiteral("甲"));
    AddYear(QStringLiteral("甲"));
    new2009 = BackUp(ClsWrap(QStringLiteral("甲"), 2009), QStringLiteral("甲/new2009.bak"));
    new2010 = BackUp(ClsWrap(QStringLiteral("甲"), 2010), QStringLiteral("甲/new2010.bak"));
    prompter.Clear();
  }

  QString old2009, old2010, new2009, new2010;
};

// Open, each set refuses the other's backup, naming the file, and takes its own: the renamed set
// its backups made under the name it gave up.
TEST_F(SetIdentityTest, ARenamedSetAndANewSetUnderItsFormerNameRefuseEachOthersBackups) {
  RenamedAndNewUnderItsName();
  const ClsWrap renamed(QStringLiteral("乙"), 2009);
  const ClsWrap newer(QStringLiteral("甲"), 2009);
  EXPECT_FALSE(ModAccountWrap::SetIdInside(renamed.FullPath()).isEmpty());
  EXPECT_NE(ModAccountWrap::SetIdInside(renamed.FullPath()), ModAccountWrap::SetIdInside(newer.FullPath()));
  const struct {
    const char* name;
    ClsWrap wrap;
    QString file;
    QString owner;  // the set the backup belongs to now, by the name it goes by now
  } cases[] = {{"the renamed set, the new set's backup", renamed, new2009, QStringLiteral("甲")},
               {"the new set, the renamed set's backup", newer, old2009, QStringLiteral("乙")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray before = IdFileDigest(c.wrap.FullPath());
    EXPECT_EQ(RestoreOpen(c.wrap, c.file), ModRestore::Outcome::Refused);
    EXPECT_EQ(prompter.Texts(), QStringList{kIdRefused + IdOtherSetLines(c.owner, c.wrap, c.file)});
    EXPECT_EQ(IdFileDigest(c.wrap.FullPath()), before);
  }
  for (const auto& own : {std::pair{renamed, old2009}, std::pair{newer, new2009}}) {
    SCOPED_TRACE(own.first.Named.toStdString());
    EXPECT_EQ(RestoreOpen(own.first, own.second), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
    EXPECT_EQ(IdFileDigest(own.first.FullPath()), IdFileDigest(own.second));
  }
}

// A year that will not open says nothing of its set: its other years do, and the restore from the
// chooser's road refuses the other set's backup as the open road does, and takes its own.
TEST_F(SetIdentityTest, ADamagedYearKnowsItsSetByItsOtherYears) {
  RenamedAndNewUnderItsName();
  const ClsWrap renamed(QStringLiteral("乙"), 2010);
  const ClsWrap newer(QStringLiteral("甲"), 2010);
  const struct {
    const char* name;
    ClsWrap wrap;
    QString other;
    QString own;
    QString owner;  // the other backup's set
  } cases[] = {{"the renamed set", renamed, new2010, old2010, QStringLiteral("甲")},
               {"the new set", newer, old2010, new2010, QStringLiteral("乙")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      QFile file(c.wrap.FullPath());
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      ASSERT_TRUE(file.resize(file.size() / 2));
    }
    const QByteArray damaged = IdFileDigest(c.wrap.FullPath());
    prompter.Clear();
    EXPECT_EQ(ModRestore::RestoreUnopened(c.wrap, ModBackup::ChosenTarget(c.other)), ModRestore::Outcome::Refused);
    EXPECT_EQ(prompter.Texts(), QStringList{kIdRefused + IdOtherSetLines(c.owner, c.wrap, c.other)});
    EXPECT_EQ(IdFileDigest(c.wrap.FullPath()), damaged);
    prompter.Clear();
    prompter.Answer(Msg::OK);
    EXPECT_EQ(ModRestore::RestoreUnopened(c.wrap, ModBackup::ChosenTarget(c.own)), ModRestore::Outcome::Restored)
        << prompter.Texts().join('|').toStdString();
    EXPECT_EQ(IdFileDigest(c.wrap.FullPath()), IdFileDigest(c.own));
  }
}

// Where the set or the backup carries no identity (made before it was kept), the name inside
// decides as it always did; a backup so taken becomes a year of the set, with its identity.
TEST_F(SetIdentityTest, AFileWithoutAnIdentityIsJudgedByItsName) {
  Create(QStringLiteral("甲"));
  const ClsWrap set(QStringLiteral("甲"), 2009);
  const QString own = BackUp(set, QStringLiteral("甲/own.bak"));
  const QString id = ModAccountWrap::SetIdInside(set.FullPath());
  ASSERT_FALSE(id.isEmpty());
  const auto variant = [&](const QString& name, const QString& sql) {
    const QString path = PathOf(QStringLiteral("Back/甲/") + name);
    EXPECT_TRUE(QFile::copy(own, path));
    Exec(path, sql);
    return path;
  };
  const QString unmarked = variant(QStringLiteral("unmarked.bak"), QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_SetId=''"));
  const QString otherName = variant(QStringLiteral("other.bak"), QStringLiteral("UPDATE TBL_AccountWrapInfo SET "
                                                                                "AWI_SetId='',AWI_AccountWrapName='丙'"));
  EXPECT_EQ(RestoreOpen(set, otherName), ModRestore::Outcome::Refused);
  EXPECT_EQ(prompter.Texts(),
            QStringList{kIdRefused + QStringLiteral("\n所选文件是账套【丙】的备份。\n请选择账套【甲】2009年度的其它备份。")});
  EXPECT_EQ(RestoreOpen(set, unmarked), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
  EXPECT_EQ(ModAccountWrap::SetIdInside(set.FullPath()), id);

  // The set's year file without one: a backup that carries one is judged by its name too.
  Exec(set.FullPath(), QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_SetId=''"));
  const QString marked = variant(QStringLiteral("marked.bak"), QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_SetId='x'"));
  EXPECT_EQ(RestoreOpen(set, marked), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
  EXPECT_EQ(ModAccountWrap::SetIdInside(set.FullPath()), QStringLiteral("x"));
}

// Every road that makes a year file: a new set gets an identity of its own, which the template
// never has; a rename keeps it; the new year and each backup carry it.
TEST_F(SetIdentityTest, EachRoadThatMakesAYearFileGivesOrKeepsTheIdentity) {
  EXPECT_EQ(ModAccountWrap::SetIdInside(ProgramFolder::TemplateDbPath()), QString());
  Create(QStringLiteral("甲"));
  Create(QStringLiteral("丁"));
  const QString id = ModAccountWrap::SetIdInside(ProgramFolder::WrapFilePath(QStringLiteral("甲"), 2009));
  ASSERT_FALSE(id.isEmpty());
  EXPECT_NE(ModAccountWrap::SetIdInside(ProgramFolder::WrapFilePath(QStringLiteral("丁"), 2009)), id);
  EXPECT_EQ(ModAccountWrap::SetIdInside(ProgramFolder::TemplateDbPath()), QString());
  const QString backup = BackUp(ClsWrap(QStringLiteral("甲"), 2009), QStringLiteral("甲/a.bak"));
  EXPECT_EQ(ModAccountWrap::SetIdInside(backup), id);
  ASSERT_TRUE(ModAccountWrap::RenameSet(QStringLiteral("乙"), ClsWrap(QStringLiteral("甲"), 2009), nullptr))
      << prompter.Texts().join('|').toStdString();
  const QString renamed = ProgramFolder::WrapFilePath(QStringLiteral("乙"), 2009);
  EXPECT_EQ(ModAccountWrap::SetIdInside(renamed), id);

  // Every period closed, the new year is made from it.
  SetState state;
  state.startDate = QStringLiteral("2009-04-01");
  state.closedThrough = 12;
  WriteSetState(renamed, 2009, state);
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("乙"), 2009)));
  QString why;
  ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("乙"), false, &why)) << why.toStdString();
  ModAccountWrap::CloseWrap();
  EXPECT_EQ(ModAccountWrap::SetIdInside(ProgramFolder::WrapFilePath(QStringLiteral("乙"), 2010)), id);
}

// A record of the former names that cannot be read is not taken as empty: the rename refuses,
// naming it and why, and nothing changes; one that cannot be written is named as well.
TEST_F(SetIdentityTest, ARecordOfFormerNamesThatCannotBeReadOrWrittenStopsTheRename) {
  Create(QStringLiteral("甲"));
  const QString folder = ProgramFolder::WrapFolder(QStringLiteral("甲"));
  const QString record = ModAccountWrap::FormerNamesPath(QStringLiteral("甲"));
  const QString native = QDir::toNativeSeparators(record);
  const QString failed = QStringLiteral("账套更名失败，账套仍保留原来的名称。\n");
  const struct {
    const char* name;
    std::function<bool()> spoil;  // false: the case cannot be made here
    QString told;
  } cases[] = {
      {"a folder in its place", [&] { return QDir().mkpath(record + QStringLiteral("/x")); },
       QStringLiteral("账套曾用名称的记录无法读取（同名的文件夹占用了它的位置）：") + native},
      {"bad content",
       [&] {
         QFile file(record);
         return file.open(QIODevice::WriteOnly) && file.write("old\n\xff\xfe name\n") > 0;
       },
       QStringLiteral("账套曾用名称的记录无法读取（其中的内容不是账套名称的列表）：") + native},
      {"a name no set may have",
       [&] {
         QFile file(record);
         return file.open(QIODevice::WriteOnly) && file.write("old\na/b\n") > 0;
       },
       QStringLiteral("账套曾用名称的记录无法读取（其中的内容不是账套名称的列表）：") + native},
      {"no permission to read",
       [&] {
         QFile file(record);
         if (!file.open(QIODevice::WriteOnly) || file.write("old\n") <= 0) return false;
         file.close();
         // Root reads it all the same.
         return QFile::setPermissions(record, QFileDevice::Permissions{}) && !QFile(record).open(QIODevice::ReadOnly);
       },
       QStringLiteral("账套曾用名称的记录无法读取（没有读取它的权限）：") + native},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModCommon::DeleteFolder(record);
    QFile::remove(record);
    if (!c.spoil()) {
      QFile::setPermissions(record, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      continue;
    }
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    prompter.Clear();
    EXPECT_FALSE(ModAccountWrap::RenameSet(QStringLiteral("乙"), ClsWrap(QStringLiteral("甲"), 2009), nullptr));
    EXPECT_EQ(prompter.Texts(), QStringList{failed + c.told});
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder::WrapFolder(QStringLiteral("乙"))));
    QFile::setPermissions(record, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }

  // Read, but not to be replaced (immutable: root too).
  ModCommon::DeleteFolder(record);
  QFile::remove(record);
  {
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old\n");
  }
  Unremovable fixed(record);
  if (!fixed.Held()) GTEST_SKIP() << "the immutable flag needs root and a file system that keeps it";
  prompter.Clear();
  EXPECT_FALSE(ModAccountWrap::RenameSet(QStringLiteral("乙"), ClsWrap(QStringLiteral("甲"), 2009), nullptr));
  EXPECT_EQ(prompter.Texts(), QStringList{failed + QStringLiteral("账套曾用名称的记录无法写入（它不允许修改）：") + native});
  EXPECT_FALSE(QFileInfo::exists(ProgramFolder::WrapFolder(QStringLiteral("乙"))));
  fixed.Release();
  QFile file(record);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("old\n"));
}

// A damaged year whose backup calls itself by a name the set is not filed under, where the record
// of its former names cannot be read: the refusal says so, naming the record.
TEST_F(SetIdentityTest, TheRestoreOfADamagedYearSaysItsRecordCannotBeRead) {
  Create(QStringLiteral("甲"));
  const ClsWrap set(QStringLiteral("甲"), 2009);
  const QString own = BackUp(set, QStringLiteral("甲/own.bak"));
  // Made under a name the set gave up, before identities were kept.
  const QString earlier = PathOf(QStringLiteral("Back/甲/earlier.bak"));
  ASSERT_TRUE(QFile::copy(own, earlier));
  Exec(earlier, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_SetId='',AWI_AccountWrapName='旧名'"));
  const QString record = ModAccountWrap::FormerNamesPath(QStringLiteral("甲"));
  ASSERT_TRUE(QDir().mkpath(record));
  {
    QFile file(set.FullPath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(0));
  }
  prompter.Clear();
  EXPECT_EQ(ModRestore::RestoreUnopened(set, ModBackup::ChosenTarget(earlier)), ModRestore::Outcome::Refused);
  EXPECT_EQ(prompter.Texts(),
            QStringList{kIdRefused + QStringLiteral("\n所选文件是账套【旧名】的备份。\n年度文件已损坏，读不出其中的账套名称：") +
                        QDir::toNativeSeparators(set.FullPath()) +
                        QStringLiteral("\n账套曾用名称的记录无法读取（同名的文件夹占用了它的位置）：") +
                        QDir::toNativeSeparators(record) +
                        QStringLiteral("\n不能确认所选文件属于这个账套。\n请选择账套【甲】2009年度的其它备份。")});
}

// A set renamed since its last backup keeps its backups under the name it had then, where the
// restore's picker opens for it: the backup of its damaged year names the newest of them as the
// remedy, and never says that the year has none.
TEST_F(SetIdentityTest, TheBackupOfADamagedYearNamesTheBackupMadeUnderTheSetsFormerName) {
  Create(QStringLiteral("甲"));
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("甲"), 2009))) << prompter.Texts().join('|').toStdString();
  const QString backup = ModBackup::DefaultBackupPath(QStringLiteral("甲"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(backup).absolutePath()));
  ASSERT_TRUE(ModBackup::Backup(backup));
  ModAccountWrap::CloseWrap();
  prompter.Clear();
  ASSERT_TRUE(ModAccountWrap::RenameSet(QStringLiteral("乙"), ClsWrap(QStringLiteral("甲"), 2009), nullptr))
      << prompter.Texts().join('|').toStdString();
  const ClsWrap renamed(QStringLiteral("乙"), 2009);
  ASSERT_EQ(ModBackup::RestoreBrowseFolder(renamed.Named), ModBackup::BackFolder(QStringLiteral("甲")));
  ASSERT_TRUE(ModAccountWrap::OpenWrap(renamed)) << prompter.Texts().join('|').toStdString();
  Database::CloseConnection();
  DamageKindIndex(renamed.FullPath());
  prompter.Clear();
  EXPECT_FALSE(ModBackup::Backup(ModBackup::DefaultBackupPath(renamed.Named)));
  ModAccountWrap::CloseWrap();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("年度文件已损坏，无法备份：") + QDir::toNativeSeparators(renamed.FullPath()) +
                                          QStringLiteral("\n请在“恢复”页恢复最近的备份：") + QDir::toNativeSeparators(backup)})
      << prompter.Texts().join('|').toStdString();
}

}  // namespace
