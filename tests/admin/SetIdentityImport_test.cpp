// A set brought back in by the converter's import beside the set it became never leaves two sets
// with one identity: exported, renamed, and the export imported, the set made takes one of its own
// and the user is told whose the earlier backups are; deleted and imported back, it keeps its own,
// and its backups with it.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <functional>

#include "accountsets/SetIdentity.h"
#include "accountsets/WrapDelete.h"
#include "accountsets/WrapRename.h"
#include "admin/SetTransfer.h"
#include "data/FileHelpers.h"
#include "data/ProgramFolder.h"
#include "SetIdentityFolder.h"

namespace {

using ModSetTransfer::ImportResult;

QByteArray ImportIdDigest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void ImportIdTruncate(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.resize(file.size() / 2));
}

class SetIdentityImportTest : public SetIdentityFolder {
 protected:
  // Every set exported into <p>/导出.
  QString ExportAll() {
    const QString folder = PathOf(QStringLiteral("导出"));
    QString why;
    EXPECT_TRUE(ModSetTransfer::ExportData(folder, &why)) << why.toStdString();
    return folder;
  }

  // A year that will not open, restored from the backup through the chooser's road.
  ModRestore::Outcome RestoreDamaged(const ClsWrap& wrap, const QString& backup) {
    ImportIdTruncate(wrap.FullPath());
    prompter.Clear();
    prompter.Answer(Msg::OK);
    return ModRestore::RestoreUnopened(wrap, ModBackup::ChosenTarget(backup));
  }
};

TEST_F(SetIdentityImportTest, AnImportNeverLeavesTwoSetsWithOneIdentity) {
  const ClsWrap first(QStringLiteral("甲"), 2009);
  const ClsWrap renamed(QStringLiteral("乙"), 2009);
  const QString told = QStringLiteral(
      "导入的账套【甲】与账套【乙】原是同一个账套，导入后作为另一个账套；账套【乙】更名前所做的备份属于账套【乙】，"
      "不能用来恢复账套【甲】。");
  const struct {
    const char* name;
    std::function<void()> between;  // what befalls the set after its export, before the import
    QStringList identity;           // what the outcome says of the identity
    bool keeps;                     // the set imported keeps the identity it was exported with
    QString otherSet;               // the other set left, carrying the exported identity
  } cases[] = {
      {"renamed", [&] {
         prompter.Clear();
         ASSERT_TRUE(ModAccountWrap::RenameSet(QStringLiteral("乙"), first, nullptr)) << prompter.Texts().join('|').toStdString();
       },
       {told}, false, QStringLiteral("乙")},
      {"deleted", [&] {
         prompter.Clear();
         prompter.Answer(Msg::Yes);
         ASSERT_EQ(ModAccountWrap::DeleteWrap(first), ModAccountWrap::DeleteResult::SetDeleted)
             << prompter.Texts().join('|').toStdString();
       },
       {}, true, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& set : {QStringLiteral("甲"), QStringLiteral("乙")}) {
      ModCommon::DeleteFolder(ProgramFolder::WrapFolder(set));
      ModCommon::DeleteFolder(ModBackup::BackFolder(set));
    }
    ModCommon::DeleteFolder(PathOf(QStringLiteral("导出")));
    Create(QStringLiteral("甲"));
    const QString id = ModAccountWrap::SetIdInside(first.FullPath());
    ASSERT_FALSE(id.isEmpty());
    const QString before = BackUp(first, QStringLiteral("甲/before.bak"));
    const QString exported = ExportAll() + QStringLiteral("/甲/甲_2009.qzr");
    const QByteArray source = ImportIdDigest(exported);
    c.between();

    const ModSetTransfer::ImportOutcome outcome =
        ModSetTransfer::ImportSets(PathOf(QStringLiteral("导出")), {QStringLiteral("甲_2009")});
    ASSERT_EQ(outcome.result, ImportResult::Done) << outcome.why.toStdString();
    EXPECT_EQ(outcome.identity, c.identity);
    EXPECT_EQ(ImportIdDigest(exported), source);
    const QString imported = ModAccountWrap::SetIdInside(first.FullPath());
    EXPECT_FALSE(imported.isEmpty());
    EXPECT_EQ(imported == id, c.keeps);
    if (!c.otherSet.isEmpty()) {
      EXPECT_EQ(ModAccountWrap::SetIdInside(ProgramFolder::WrapFilePath(c.otherSet, 2009)), id);
      EXPECT_EQ(ModAccountWrap::FindSetCarrying(imported, QStringLiteral("甲")).set, QString());
      // The same export again is the other set's now, and named as such.
      const QByteArray placed = ImportIdDigest(first.FullPath());
      const auto again = ModSetTransfer::ImportSets(PathOf(QStringLiteral("导出")), {QStringLiteral("甲_2009")});
      EXPECT_EQ(again.result, ImportResult::Refused);
      EXPECT_TRUE(again.told.startsWith(QStringLiteral("年度文件【甲_2009.qzr】属于另一个名为【乙】的账套，不是这里的账套【甲】的年度文件")))
          << again.told.toStdString();
      EXPECT_EQ(ImportIdDigest(first.FullPath()), placed);
    }

    // Each set's damaged year takes a backup made since, and no set takes another's identity.
    const QString since = BackUp(first, QStringLiteral("甲/since.bak"));
    EXPECT_EQ(RestoreDamaged(first, since), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
    EXPECT_EQ(ModAccountWrap::SetIdInside(first.FullPath()), imported);
    if (!c.otherSet.isEmpty()) {
      EXPECT_EQ(RestoreDamaged(renamed, before), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
      EXPECT_EQ(ModAccountWrap::SetIdInside(renamed.FullPath()), id);
      // The set imported, its only year damaged, cannot say its identity: the backup of before
      // the rename is taken by its name, but not the other set's identity with it.
      EXPECT_EQ(RestoreDamaged(first, before), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
      EXPECT_EQ(ModAccountWrap::FindSetCarrying(ModAccountWrap::SetIdInside(first.FullPath()), QStringLiteral("甲")).set, QString());
    } else {
      EXPECT_EQ(RestoreDamaged(first, before), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
      EXPECT_EQ(ModAccountWrap::SetIdInside(first.FullPath()), id);
    }
  }
}

}  // namespace

namespace {

// A year of the set that cannot be read does not count as one that carries no identity: where the
// name then decides, on the restore's two roads and on the import, the user reads which file could
// not be read and why. The damaged year being restored is not named: that is the road's own case.
TEST_F(SetIdentityImportTest, AYearThatCannotBeReadIsNamedWhereTheNameDecides) {
  const ClsWrap y2009(QStringLiteral("甲"), 2009);
  const ClsWrap y2010(QStringLiteral("甲"), 2010);
  const QString lead = QStringLiteral("年度文件无法读取，不能用其中的账套标识核对（");
  const auto unreadLine = [&](const QStringList& texts, const QString& file) {
    const QString joined = texts.join('|');
    const qsizetype at = joined.indexOf(lead);
    return at >= 0 && joined.indexOf(QStringLiteral("）：") + QDir::toNativeSeparators(file), at) > at;
  };
  const struct {
    const char* name;
    ClsWrap unread;  // the year that cannot be read
    std::function<QStringList()> run;  // what the user reads
  } cases[] = {
      {"the open year, the other year unread", y2010,
       [&] {
         const QString other = PathOf(QStringLiteral("Back/甲/other.bak"));
         EXPECT_EQ(RestoreOpen(y2009, other), ModRestore::Outcome::Refused);
         return prompter.Texts();
       }},
      {"a damaged year, the other year unread", y2009,
       [&] {
         ImportIdTruncate(y2010.FullPath());
         prompter.Clear();
         EXPECT_EQ(ModRestore::RestoreUnopened(y2010, ModBackup::ChosenTarget(PathOf(QStringLiteral("Back/甲/other.bak")))),
                   ModRestore::Outcome::Refused);
         EXPECT_FALSE(unreadLine(prompter.Texts(), y2010.FullPath()));
         return prompter.Texts();
       }},
      {"the import over an unread year", y2009,
       [&] {
         // Its other year says none either.
         Exec(y2010.FullPath(), QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_SetId=''"));
         QDir().mkpath(PathOf(QStringLiteral("源/甲")));
         QFile::copy(PathOf(QStringLiteral("Back/甲/own.bak")), PathOf(QStringLiteral("源/甲/甲_2009.qzr")));
         const auto outcome = ModSetTransfer::ImportSets(PathOf(QStringLiteral("源")), {QStringLiteral("甲_2009")});
         EXPECT_EQ(outcome.result, ImportResult::Done) << outcome.why.toStdString();
         return outcome.identity;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& set : {QStringLiteral("甲"), QStringLiteral("丙")}) {
      ModCommon::DeleteFolder(ProgramFolder::WrapFolder(set));
      ModCommon::DeleteFolder(ModBackup::BackFolder(set));
    }
    ModCommon::DeleteFolder(PathOf(QStringLiteral("源")));
    // 甲's 2009 made before identities were kept; its 2010 carries one. A backup of 丙, another
    // set, lies among 甲's.
    Create(QStringLiteral("甲"));
    const QString own = BackUp(y2009, QStringLiteral("甲/own.bak"));
    ASSERT_TRUE(QFile::copy(y2009.FullPath(), y2010.FullPath()));
    Exec(y2010.FullPath(), QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_KJND='2010'"));
    Exec(y2009.FullPath(), QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_SetId=''"));
    Create(QStringLiteral("丙"));
    const QString other = BackUp(ClsWrap(QStringLiteral("丙"), 2009), QStringLiteral("甲/other.bak"));
    Exec(other, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_KJND='2010'"));
    ImportIdTruncate(c.unread.FullPath());
    const QStringList told = c.run();
    EXPECT_TRUE(unreadLine(told, c.unread.FullPath())) << told.join('|').toStdString();
  }
}

}  // namespace

namespace {

// A set renamed, by way of another name, to its former name in other letters' case is another
// folder here: the export of it under the former name brought back in makes a set beside it, and
// that set takes an identity of its own, as beside a set of any other name.
TEST_F(SetIdentityImportTest, ASetBroughtInBesideItsNameInOtherCaseTakesAnIdentityOfItsOwn) {
  const ClsWrap lower(QStringLiteral("abc"), 2009);
  const ClsWrap upper(QStringLiteral("ABC"), 2009);
  Create(QStringLiteral("abc"));
  const QString id = ModAccountWrap::SetIdInside(lower.FullPath());
  ASSERT_FALSE(id.isEmpty());
  ExportAll();
  ASSERT_TRUE(ModAccountWrap::RenameSet(QStringLiteral("乙"), lower, nullptr)) << prompter.Texts().join('|').toStdString();
  ASSERT_TRUE(ModAccountWrap::RenameSet(QStringLiteral("ABC"), ClsWrap(QStringLiteral("乙"), 2009), nullptr))
      << prompter.Texts().join('|').toStdString();

  const auto outcome = ModSetTransfer::ImportSets(PathOf(QStringLiteral("导出")), {QStringLiteral("abc_2009")});
  ASSERT_EQ(outcome.result, ImportResult::Done) << outcome.why.toStdString();
  EXPECT_EQ(ModAccountWrap::SetIdInside(upper.FullPath()), id);
  const QString imported = ModAccountWrap::SetIdInside(lower.FullPath());
  EXPECT_FALSE(imported.isEmpty());
  EXPECT_NE(imported, id);
}

}  // namespace

namespace {

// A year of another set that cannot be read may carry the identity the files brought: the set
// brought in takes one of its own, and says why, where taking theirs could leave two sets with one
// (the damaged year restored from its backup carries it again).
TEST_F(SetIdentityImportTest, AYearOfAnotherSetThatCannotBeReadNeverLeavesTwoSetsWithOneIdentity) {
  const ClsWrap first(QStringLiteral("甲"), 2009);
  const ClsWrap renamed(QStringLiteral("乙"), 2009);
  Create(QStringLiteral("甲"));
  const QString id = ModAccountWrap::SetIdInside(first.FullPath());
  const QString before = BackUp(first, QStringLiteral("甲/before.bak"));
  ExportAll();
  ASSERT_TRUE(ModAccountWrap::RenameSet(QStringLiteral("乙"), first, nullptr)) << prompter.Texts().join('|').toStdString();
  ImportIdTruncate(renamed.FullPath());

  const auto outcome = ModSetTransfer::ImportSets(PathOf(QStringLiteral("导出")), {QStringLiteral("甲_2009")});
  ASSERT_EQ(outcome.result, ImportResult::Done) << outcome.why.toStdString();
  const QString imported = ModAccountWrap::SetIdInside(first.FullPath());
  EXPECT_FALSE(imported.isEmpty());
  EXPECT_NE(imported, id);
  EXPECT_TRUE(outcome.identity.join('|').contains(QStringLiteral("没有使用导入文件的账套标识")))
      << outcome.identity.join('|').toStdString();

  EXPECT_EQ(RestoreDamaged(renamed, before), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
  EXPECT_EQ(ModAccountWrap::SetIdInside(renamed.FullPath()), id);
  EXPECT_EQ(ModAccountWrap::FindSetCarrying(id, QStringLiteral("乙")).set, QString());
}

}  // namespace

namespace {

// Exported, renamed, and the export imported beside it: a backup made before the rename, chosen in
// the set imported, is refused naming the set it belongs to and where it restores; that set's
// restore opens where its backups lie, under the name it had then.
TEST_F(SetIdentityImportTest, ABackupOfTheRenamedSetIsNamedAsItsAndFoundByIt) {
  const ClsWrap first(QStringLiteral("甲"), 2009);
  Create(QStringLiteral("甲"));
  const QString before = BackUp(first, QStringLiteral("甲/before.bak"));
  ExportAll();
  ASSERT_TRUE(ModAccountWrap::RenameSet(QStringLiteral("乙"), first, nullptr)) << prompter.Texts().join('|').toStdString();
  ASSERT_EQ(ModSetTransfer::ImportSets(PathOf(QStringLiteral("导出")), {QStringLiteral("甲_2009")}).result, ImportResult::Done);

  EXPECT_EQ(RestoreOpen(first, before), ModRestore::Outcome::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("不能用所选文件恢复。\n所选文件是账套【乙】的备份，不是账套【甲】的备份：") +
                                          QDir::toNativeSeparators(before) +
                                          QStringLiteral("\n这个备份可以在账套【乙】中恢复。\n请选择账套【甲】2009年度的其它备份。")});
  EXPECT_EQ(ModBackup::RestoreBrowseFolder(QStringLiteral("乙")), ModBackup::BackFolder(QStringLiteral("甲")));
  EXPECT_EQ(RestoreOpen(ClsWrap(QStringLiteral("乙"), 2009), before), ModRestore::Outcome::Restored)
      << prompter.Texts().join('|').toStdString();
}

}  // namespace
