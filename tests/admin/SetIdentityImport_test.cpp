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
      EXPECT_EQ(ModAccountWrap::SetCarrying(imported, QStringLiteral("甲")), QString());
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
      EXPECT_EQ(ModAccountWrap::SetCarrying(ModAccountWrap::SetIdInside(first.FullPath()), QStringLiteral("甲")), QString());
    } else {
      EXPECT_EQ(RestoreDamaged(first, before), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
      EXPECT_EQ(ModAccountWrap::SetIdInside(first.FullPath()), id);
    }
  }
}

}  // namespace
