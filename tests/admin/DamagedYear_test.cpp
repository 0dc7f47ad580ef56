// A year file whose index no longer holds its table's rows passes a quick look but not the full
// check: no backup is made of it, no restore takes it, and a restore never keeps it as the copy of
// the year it replaces.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "admin/Backup.h"
#include "admin/Restore.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/User.h"
#include "support/TempProgramFolder.h"

namespace {

class DamagedYearTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    if (HasFatalFailure()) return;
    LogOn(ClsUser::Supervisor);
    ASSERT_TRUE(OpenDemoSet());
    yearFile_ = ModCommon::CurrentWrap()->FullPath();
  }

  // The kinds' index said to be over another column: its entries are not what the rows give,
  // which the engine's quick check does not look at.
  static void DamageIndex(const QString& path) {
    DbConnection db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_GE(db.Execute(QStringLiteral("PRAGMA writable_schema=ON")), 0);
    ASSERT_EQ(db.Execute(QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE INDEX IX_Kind_Index ON TBL_Kind "
                                        "(KND_Value)' WHERE name = 'IX_Kind_Index'")),
              1);
    db.Close();
    ASSERT_TRUE(db.Open(path));
    const auto quick = db.Query(QStringLiteral("PRAGMA quick_check"));
    ASSERT_TRUE(quick);
    ASSERT_EQ(quick->Value(0, 0).ToString(), QStringLiteral("ok"));
  }

  // The open year file damaged, and opened again as the set.
  void DamageYearFile() {
    ModAccountWrap::CloseWrap();
    DamageIndex(yearFile_);
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
  }

  static QByteArray Digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
  }

  QStringList Backups() const {
    return QDir(PathOf(QStringLiteral("Back/演示"))).entryList({QStringLiteral("*.bak")}, QDir::Files);
  }

  QString yearFile_;
};

TEST_F(DamagedYearTest, NoBackupIsMadeOfIt) {
  DamageYearFile();
  const QString target = PathOf(QStringLiteral("Back/演示/damaged.bak"));
  EXPECT_FALSE(ModBackup::Backup(target));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份失败，请重试。")});
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_TRUE(Backups().isEmpty());
  EXPECT_TRUE(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")).isEmpty());
}

TEST_F(DamagedYearTest, ARestoreRefusesItBeforeAsking) {
  const QString chosen = PathOf(QStringLiteral("Back/演示/chosen.bak"));
  ASSERT_TRUE(ModBackup::Backup(chosen));
  DamageIndex(chosen);
  prompter.Clear();
  ModAccountWrap::CloseWrap();
  const QByteArray before = Digest(yearFile_);
  ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
  EXPECT_EQ(ModRestore::Restore(chosen), ModRestore::Outcome::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("不是有效的备份文件？")});
  ModAccountWrap::CloseWrap();
  EXPECT_EQ(Digest(yearFile_), before);
  EXPECT_EQ(Backups(), QStringList{QStringLiteral("chosen.bak")});
}

TEST_F(DamagedYearTest, ARestoreOverItFailsAndLeavesItInPlaceUnkept) {
  const QString chosen = PathOf(QStringLiteral("Back/演示/chosen.bak"));
  ASSERT_TRUE(ModBackup::Backup(chosen));
  DamageYearFile();
  prompter.Clear();
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModRestore::Restore(chosen), ModRestore::Outcome::Failed);
  ASSERT_FALSE(prompter.Texts().isEmpty());
  EXPECT_TRUE(prompter.Texts().last().startsWith(QStringLiteral("恢复失败，请重试。")));
  // The set is open again on its own file, still the damaged one, and no copy of it is listed.
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(Backups(), QStringList{QStringLiteral("chosen.bak")});
  EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{chosen + QLatin1Char('\r')});
  ModAccountWrap::CloseWrap();
  QString why;
  EXPECT_FALSE(ModBackup::IsSoundDatabase(yearFile_, &why));
  EXPECT_TRUE(why.contains(QStringLiteral("IX_Kind_Index"))) << why.toStdString();
}

}  // namespace
