// A year file that says no set identity of its own, beside a set that has one: a backup made by an
// older release and restored, or a year brought up from an older release beside a year that carries
// the identity. Neither may let the backup of a set made later under the same name through.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "../accountsets/SampleEntries.h"
#include "accountsets/AccountWrap.h"
#include "accountsets/SetIdentity.h"
#include "accountsets/WrapCreation.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapRename.h"
#include "admin/Backup.h"
#include "admin/Restore.h"
#include "data/DbConnection.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "support/AccountSetFolder.h"
#include "SetIdentityFolder.h"

namespace {

class SetIdentityOlderFilesTest : public SetIdentityFolder {
 protected:
  // 甲 renamed 乙, a new 甲 made and backed up: the backup the renamed set must refuse.
  QString RenameAndMakeAgain() {
    prompter.Clear();
    EXPECT_TRUE(ModAccountWrap::RenameSet(QStringLiteral("乙"), ClsWrap(QStringLiteral("甲"), 2009), nullptr))
        << prompter.Texts().join('|').toStdString();
    Create(QStringLiteral("甲"));
    return BackUp(ClsWrap(QStringLiteral("甲"), 2009), QStringLiteral("甲/new.bak"));
  }
};

// A backup made by a release before the identity was kept is taken by its name, and the year it
// becomes carries the set's identity once the program has brought it up to date: the renamed set
// still refuses the backup of the set made afterwards under its former name.
TEST_F(SetIdentityOlderFilesTest, ABackupOfAnOlderReleaseRestoredKeepsTheSetsIdentity) {
  Create(QStringLiteral("甲"));
  const ClsWrap set(QStringLiteral("甲"), 2009);
  const QString id = ModAccountWrap::SetIdInside(set.FullPath());
  ASSERT_FALSE(id.isEmpty());
  const QString older = BackUp(set, QStringLiteral("甲/older.bak"));
  Exec(older, QStringLiteral("ALTER TABLE TBL_AccountWrapInfo DROP COLUMN AWI_SetId"));
  Exec(older, QStringLiteral("PRAGMA user_version=26"));

  ASSERT_EQ(RestoreOpen(set, older), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
  ASSERT_TRUE(ModAccountWrap::OpenWrap(set));
  ModAccountWrap::CloseWrap();
  EXPECT_EQ(ModAccountWrap::SetIdInside(set.FullPath()), id);

  const QString newer = RenameAndMakeAgain();
  const ClsWrap renamed(QStringLiteral("乙"), 2009);
  EXPECT_EQ(RestoreOpen(renamed, newer), ModRestore::Outcome::Refused) << prompter.Texts().join('|').toStdString();
}

// The open year says none (brought up from an older release) while the set's other year does:
// the other year speaks for the set, as it does for a year that will not open.
TEST_F(SetIdentityOlderFilesTest, AnOpenYearWithoutAnIdentityIsKnownByItsOtherYears) {
  Create(QStringLiteral("甲"));
  const QString second = ProgramFolder::WrapFilePath(QStringLiteral("甲"), 2010);
  ASSERT_TRUE(QFile::copy(ProgramFolder::WrapFilePath(QStringLiteral("甲"), 2009), second));
  Exec(second, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_KJND='2010',AWI_SetId=''"));
  const QString newer = RenameAndMakeAgain();
  Exec(newer, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_KJND='2010'"));

  const ClsWrap renamed(QStringLiteral("乙"), 2010);
  EXPECT_EQ(RestoreOpen(renamed, newer), ModRestore::Outcome::Refused) << prompter.Texts().join('|').toStdString();
  EXPECT_EQ(prompter.Texts(),
            QStringList{QStringLiteral("不能用所选文件恢复。\n所选文件是账套【甲】的备份，不是账套【乙】的备份：") +
                        QDir::toNativeSeparators(newer) +
                        QStringLiteral("\n这个备份可以在账套【甲】中恢复。\n请选择账套【乙】2010年度的其它备份。")});
  EXPECT_EQ(ModAccountWrap::SetIdInside(renamed.FullPath()), QString());
}

}  // namespace
