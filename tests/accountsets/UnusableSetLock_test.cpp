// A set's lock file that cannot be used (another user's file, a folder in its place, an immutable
// file) leaves nobody able to tell whether another copy works on the year: every road that takes
// the lock refuses, naming the reason and the file, and changes nothing. Only a set nothing can
// write opens, read-only, with every writer refused.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/NewYear.h"
#include "accountsets/WrapDelete.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "admin/Restore.h"
#include "admin/SchemaUpgrade.h"
#include "admin/Backup.h"
#include "admin/SetTransfer.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "periodend/CloseProcedure.h"
#include "platform/Clock.h"
#include "support/AccountSetFolder.h"
#include "support/OpenSet.h"
#include "support/Unremovable.h"

namespace {

bool LockTestsRunAsRoot() { return ::geteuid() == 0; }

// "[<file>]的锁文件无法使用（<reason>），不能<what>。…" as the user reads it.
QString LockRefusalText(const QString& lockPath, const QString& reason, const QString& what) {
  return QLatin1Char('[') + QFileInfo(lockPath).completeBaseName() + QStringLiteral(".qzr]的锁文件无法使用（") + reason +
         QStringLiteral("），不能") + what + QStringLiteral("。\n锁文件：") + lockPath +
         QStringLiteral("\n请检查这个文件和它所在的文件夹。");
}

// A lock file made unusable one way, and made usable again when it goes.
class UnusableLock {
 public:
  enum class Kind { Folder, Immutable, OtherUsers };

  UnusableLock(Kind kind, QString path) : kind_(kind), path_(std::move(path)) {
    if (kind_ == Kind::Folder) {
      ready_ = QDir().mkdir(path_);
      return;
    }
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write("4242\nquorvane\nother-user\n");
    file.close();
    if (kind_ == Kind::Immutable) {
      immutable_.emplace(path_);
      ready_ = immutable_->Held();
    } else {
      // Another user's file this one may not even read; root reads and writes it anyway.
      ready_ = !LockTestsRunAsRoot() && ::chmod(QFile::encodeName(path_).constData(), 0) == 0;
    }
  }
  ~UnusableLock() {
    if (immutable_) immutable_->Release();
    ::chmod(QFile::encodeName(path_).constData(), 0644);
    QFile::remove(path_);
    QDir().rmdir(path_);
  }
  UnusableLock(const UnusableLock&) = delete;
  UnusableLock& operator=(const UnusableLock&) = delete;

  // False where this system or user cannot make it so (the flag needs root, permissions bind
  // only others).
  bool Ready() const { return ready_; }
  QString Reason() const {
    switch (kind_) {
      case Kind::Folder: return QStringLiteral("同名的文件夹占用了它的位置");
      case Kind::Immutable: return QStringLiteral("它不允许修改");
      case Kind::OtherUsers: return QStringLiteral("没有写入它的权限");
    }
    return QString();
  }

 private:
  Kind kind_;
  QString path_;
  bool ready_ = false;
  std::optional<Unremovable> immutable_;
};

// A set's folder and year file made so that nothing run here can write them (an immutable flag for
// root, whom modes do not bind; read-only modes for any other user), writable again when it goes.
class NothingWritableSet {
 public:
  NothingWritableSet(QString folder, QString yearFile) : folder_(std::move(folder)), yearFile_(std::move(yearFile)) {
    if (LockTestsRunAsRoot()) {
      pinnedFile_.emplace(yearFile_);
      pinnedFolder_.emplace(folder_);
      ready_ = pinnedFile_->Held() && pinnedFolder_->Held();
      return;
    }
    ready_ = ::chmod(QFile::encodeName(yearFile_).constData(), 0444) == 0 &&
             ::chmod(QFile::encodeName(folder_).constData(), 0555) == 0;
  }
  ~NothingWritableSet() {
    if (pinnedFolder_) pinnedFolder_->Release();
    if (pinnedFile_) pinnedFile_->Release();
    ::chmod(QFile::encodeName(folder_).constData(), 0755);
    ::chmod(QFile::encodeName(yearFile_).constData(), 0644);
  }
  NothingWritableSet(const NothingWritableSet&) = delete;
  NothingWritableSet& operator=(const NothingWritableSet&) = delete;

  // False where the file system keeps no immutable flag.
  bool Ready() const { return ready_; }
  // Why the set's lock cannot be made, as a refusal names it.
  static QString Reason() {
    return LockTestsRunAsRoot() ? QStringLiteral("它不允许修改") : QStringLiteral("没有写入它的权限");
  }

 private:
  QString folder_;
  QString yearFile_;
  bool ready_ = false;
  std::optional<Unremovable> pinnedFile_;
  std::optional<Unremovable> pinnedFolder_;
};

class UnusableSetLockTest : public AccountSetFolder {
 protected:
  // The set abc 2009, its year closed, open.
  void SetUp() override {
    AccountSetFolder::SetUp();
    SetState closed;
    closed.closedThrough = 12;
    WriteSetState(MakeSetFile(QStringLiteral("abc"), 2009), 2009, closed);
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009)));
  }

  // What a refused road must leave as it was: the sets' folders, file by file, and the year
  // files' bytes.
  QStringList Snapshot() const {
    QStringList files;
    QDirIterator it(ProgramFolder::DbFolder(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (path.contains(QStringLiteral("/Config/")) || path.endsWith(QStringLiteral("/Config"))) continue;
      QString line = QDir(ProgramFolder::DbFolder()).relativeFilePath(path);
      QFile file(path);
      if (path.endsWith(QStringLiteral(".qzr")) && file.open(QIODevice::ReadOnly)) {
        line += QLatin1Char(' ') + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
      }
      files << line;
    }
    files.sort();
    return files;
  }
};

TEST_F(UnusableSetLockTest, EveryRoadThatTakesTheSetsLockRefusesOneThatCannotBeUsed) {
  const ClsWrap other(QStringLiteral("xyz"), 2009);
  MakeSetFile(other.Named, other.Yeared);
  const QString otherLock = ModAccountWrap::LockFilePath(other);
  const QString nextYearLock = ModAccountWrap::LockFilePath(ClsWrap(QStringLiteral("abc"), 2010));
  QTemporaryDir source;
  ASSERT_TRUE(QDir().mkpath(source.filePath(QStringLiteral("xyz"))));
  ASSERT_TRUE(QFile::copy(other.FullPath(), source.filePath(QStringLiteral("xyz/xyz_2009.qzr"))));
  QTemporaryDir exported;
  QString why;

  const struct Road {
    const char* name;
    QString lock;
    const char* what;  // the work refused, as the refusal names it; none for a road that tells nobody
    std::function<bool()> refused;
  } roads[] = {
      {"opening", otherLock, "打开这个账套",
       [&] { return !ModAccountWrap::OpenWrap(other) && ModCommon::CurrentWrap()->Named == QStringLiteral("abc"); }},
      {"rename", otherLock, "更改这个账套的名称",
       [&] { return !ModAccountWrap::RenameWrap(QStringLiteral("new"), other); }},
      {"delete", otherLock, "删除这个账套",
       [&] { return ModAccountWrap::DeleteWrap(other) == ModAccountWrap::DeleteResult::Refused; }},
      {"new year", nextYearLock, "生成新年度账套",
       [&] { return ModNewYear::Confirm(QStringLiteral("abc")) == ModNewYear::Outcome::Refused; }},
      {"new year without the window", nextYearLock, nullptr,
       [&] {
         return !ModNewYear::CreateNew(QStringLiteral("abc"), false, &why) &&
                why.startsWith(QStringLiteral("the next year's lock cannot be used: ") + nextYearLock);
       }},
      {"import", otherLock, "导入这个账套",
       [&] {
         return ModSetTransfer::ImportSets(source.path(), {QStringLiteral("xyz_2009")}).result ==
                ModSetTransfer::ImportResult::Failed;
       }},
      {"export", otherLock, "导出这个账套",
       [&] {
         QString held;
         return !ModSetTransfer::ExportData(exported.path(), nullptr, &held) && held.isEmpty() &&
                QDir(exported.path()).isEmpty();
       }},
      {"schema converter", otherLock, "升级这个账套",
       [&] { return !ModDatabaseUpdate::UpgradeAll({QStringLiteral("xyz_2009")}).ok; }},
  };
  for (const UnusableLock::Kind kind :
       {UnusableLock::Kind::Folder, UnusableLock::Kind::Immutable, UnusableLock::Kind::OtherUsers}) {
    for (const Road& road : roads) {
      SCOPED_TRACE(road.name);
      const UnusableLock lock(kind, road.lock);
      if (!lock.Ready()) break;  // not to be made here; the folder always is
      SCOPED_TRACE(lock.Reason().toStdString());
      const QStringList before = Snapshot();
      prompter.Clear();
      EXPECT_TRUE(road.refused());
      const QStringList told = road.what ? QStringList{LockRefusalText(road.lock, lock.Reason(), QString::fromUtf8(road.what))}
                                         : QStringList{};
      EXPECT_EQ(prompter.Texts(), told);
      if (road.what && prompter.Texts() == told) {
        EXPECT_EQ(prompter.Messages()[0].icon, Msg::Critical);
      }
      EXPECT_EQ(Snapshot(), before);
    }
  }
}

// A set whose folder and year file this user cannot write opens without its lock, to be read: the
// user is told, each writer is refused with one line saying why, and the restore, which would
// replace the year file with no lock to keep other copies off it, is refused with the lock's reason.
TEST_F(UnusableSetLockTest, ASetNothingCanWriteOpensReadOnlyAndRefusesEveryWriter) {
  const ClsWrap other(QStringLiteral("xyz"), 2009);
  const QString yearFile = MakeSetFile(other.Named, other.Yeared);
  WriteSetState(yearFile, other.Yeared, SetState{});
  const QString backup = PathOf(QStringLiteral("Back/xyz/backup.bak"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(backup).path()));
  ASSERT_TRUE(QFile::copy(yearFile, backup));
  std::optional<NothingWritableSet> pinned(std::in_place, other.FullFolder(), yearFile);
  if (!pinned->Ready()) GTEST_SKIP() << "no immutable flag on this file system";
  const QString reason = NothingWritableSet::Reason();
  const QByteArray bytes = [&] {
    QFile file(yearFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();

  prompter.Clear();
  ASSERT_TRUE(ModAccountWrap::OpenWrap(other));
  EXPECT_EQ(ModAccountWrap::OwnLockPath(), QString());
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("账套【xyz】的文件夹和数据文件都是只读的，账套以只读方式打开："
                                                         "可以查询、备份和导出，不能修改。\n数据文件：") +
                                          yearFile});
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Information);
  EXPECT_EQ(ModAccountWrap::AccountWrap().GetYear(), QStringLiteral("2009"));

  const QString readOnly = QStringLiteral("账套【xyz】是以只读方式打开的，不能修改。");
  // A one-statement writer, and a writer's transaction that tells in its own words.
  prompter.Clear();
  EXPECT_LT(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpName='x'")), 0);
  EXPECT_EQ(prompter.Texts(), QStringList{readOnly});
  EXPECT_FALSE(Database::ExecuteBatch({QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpName='x'")}));
  EXPECT_TRUE(ModCommon::FailedOnTheSet());
  EXPECT_EQ(ModCommon::FailureText(QStringLiteral("保存失败。"), QStringLiteral("test")),
            QStringLiteral("保存失败。\r\n") + readOnly);

  prompter.Clear();
  EXPECT_EQ(ModRestore::Restore(backup), ModRestore::Outcome::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{LockRefusalText(ModAccountWrap::LockFilePath(other), reason,
                                                  QStringLiteral("恢复这个账套"))});
  ModAccountWrap::CloseWrap();
  QFile file(yearFile);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == bytes);
  pinned.reset();

  // Writable again, the set opens with its lock as any other.
  prompter.Clear();
  ASSERT_TRUE(ModAccountWrap::OpenWrap(other));
  EXPECT_EQ(ModAccountWrap::OwnLockPath(), ModAccountWrap::LockFilePath(other));
  EXPECT_EQ(prompter.Texts(), QStringList{});
  EXPECT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpName='x'")), 0);
}


// Every writer of a set opened read-only that does not go through one statement of the engine: the
// close, the reopen, the new year, the rename, the delete and the backup. Each tells the user what
// it did or why it did not, and the year file is left as it was.
TEST_F(UnusableSetLockTest, EveryWriterOfASetOpenedReadOnlySaysWhyAndLeavesTheYearFileAsItWas) {
  const ClsWrap other(QStringLiteral("xyz"), 2009);
  const QString yearFile = MakeSetFile(other.Named, other.Yeared);
  SetState closed;
  closed.closedThrough = 11;
  WriteSetState(yearFile, other.Yeared, closed);
  const QString folder = other.FullFolder();
  const NothingWritableSet pinned(folder, yearFile);
  if (!pinned.Ready()) GTEST_SKIP() << "no immutable flag on this file system";
  const QString reason = NothingWritableSet::Reason();
  const QByteArray bytes = [&] {
    QFile file(yearFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  // December can be closed once it has ended.
  Platform::SetClock([] { return QDateTime(QDate(2010, 1, 15), QTime(9, 0)); });
  const QString readOnly = QStringLiteral("数据库错误。\r\n账套【xyz】是以只读方式打开的，不能修改。");
  const auto lockRefusal = [&](const QString& year, const QString& what) {
    return LockRefusalText(folder + QStringLiteral("/xyz_") + year + QStringLiteral(".ldb"), reason, what);
  };
  const struct Road {
    const char* name;
    std::function<bool()> done;
    bool mustBeDone;
    QStringList told;
  } roads[] = {
      {"close", [] { ModClose::NoCloseView view; return ModClose::RunClose(view) == ModClose::CloseEnd::Closed; }, false,
       {QStringLiteral("  是否进行2009年12期结账？"), readOnly}},
      {"reopen", [] { ModClose::NoCloseView view; return ModClose::RunReopen(view, 12); }, false,
       {QStringLiteral("当前期间是2009年12期，是否要通过反结账将期间恢复到2009年11期？"), readOnly}},
      {"new year", [] { return ModNewYear::Confirm(QStringLiteral("xyz")) == ModNewYear::Outcome::Created; }, false,
       {lockRefusal(QStringLiteral("2010"), QStringLiteral("生成新年度账套"))}},
      {"rename", [&] { return ModAccountWrap::RenameWrap(QStringLiteral("new"), other); }, false,
       {lockRefusal(QStringLiteral("2009"), QStringLiteral("更改这个账套的名称"))}},
      {"delete", [&] { return ModAccountWrap::DeleteWrap(other) != ModAccountWrap::DeleteResult::Refused; }, false,
       {lockRefusal(QStringLiteral("2009"), QStringLiteral("删除这个账套"))}},
      // Only read from the set, a backup is made.
      {"backup", [&] { return ModBackup::Backup(PathOf(QStringLiteral("Back/xyz/one.bak"))); }, true,
       {QStringLiteral("备份完成。")}},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    ASSERT_TRUE(ModAccountWrap::OpenWrap(other));
    prompter.Clear();
    for (int i = 0; i < 4; ++i) prompter.Answer(Msg::Yes);
    EXPECT_EQ(road.done(), road.mustBeDone);
    EXPECT_EQ(prompter.Texts(), road.told);
    ModAccountWrap::CloseWrap();
    QFile file(yearFile);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == bytes);
  }
  Platform::SetClock({});
}


// A set nothing can write is only read by its backup and by the export, which write elsewhere:
// both copy it as it stands without the lock that cannot be made there, and leave it as it was,
// whether it is the set open (read-only) or another. (A lock that cannot be used beside a set that
// can be written still refuses the export, above.)
TEST_F(UnusableSetLockTest, ASetNothingCanWriteIsBackedUpAndExportedAsItStands) {
  const ClsWrap other(QStringLiteral("xyz"), 2009);
  const QString yearFile = MakeSetFile(other.Named, other.Yeared);
  SetState state;
  state.closedThrough = 3;
  WriteSetState(yearFile, other.Yeared, state);
  const NothingWritableSet pinned(other.FullFolder(), yearFile);
  if (!pinned.Ready()) GTEST_SKIP() << "no immutable flag on this file system";
  const QByteArray bytes = [&] {
    QFile file(yearFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  QTemporaryDir exported;
  const QString backup = PathOf(QStringLiteral("Back/xyz/one.bak"));
  const auto exportInto = [&](const QString& folder) {
    return [&exported, folder] {
      QString held;
      return ModSetTransfer::ExportData(exported.filePath(folder), nullptr, &held) && held.isEmpty();
    };
  };
  const struct Road {
    const char* name;
    bool openReadOnly;  // else the set abc is open
    std::function<bool()> done;
    QStringList told;
    QString copy;
  } roads[] = {
      {"backup", true, [&] { return ModBackup::Backup(backup); }, {QStringLiteral("备份完成。")}, backup},
      {"export, the set open", true, exportInto(QStringLiteral("open")), {},
       exported.filePath(QStringLiteral("open/xyz/xyz_2009.qzr"))},
      {"export, another set open", false, exportInto(QStringLiteral("other")), {},
       exported.filePath(QStringLiteral("other/xyz/xyz_2009.qzr"))},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    ASSERT_TRUE(ModAccountWrap::OpenWrap(road.openReadOnly ? other : ClsWrap(QStringLiteral("abc"), 2009)));
    prompter.Clear();
    EXPECT_TRUE(road.done());
    EXPECT_EQ(prompter.Texts(), road.told);
    QString why;
    DbConnection copy;
    EXPECT_TRUE(ModBackup::IsSoundDatabase(road.copy, &why, &copy)) << why.toStdString();
    const auto closed = copy.Query(QStringLiteral("SELECT count(*) FROM TBL_Range WHERE Flag"));
    EXPECT_EQ(closed ? closed->Value(0, 0).ToInt() : -1, 3);
    copy.Close();
    ModAccountWrap::CloseWrap();
    QFile file(yearFile);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == bytes);
    EXPECT_FALSE(QFileInfo::exists(ModAccountWrap::LockFilePath(other)));
  }
}

// A set of two years whose second year's lock cannot be used: the roads that take every year of
// the set refuse it as they refuse the first year's.
TEST_F(UnusableSetLockTest, ALockThatCannotBeUsedOnTheSecondYearRefusesEveryRoadOverTheWholeSet) {
  const ClsWrap other(QStringLiteral("xyz"), 2009);
  MakeSetFile(other.Named, 2009);
  MakeSetFile(other.Named, 2010);
  const QString secondLock = ModAccountWrap::LockFilePath(ClsWrap(QStringLiteral("xyz"), 2010));
  QTemporaryDir exported;
  const struct Road {
    const char* name;
    const char* what;
    std::function<bool()> refused;
  } roads[] = {
      {"rename", "更改这个账套的名称", [&] { return !ModAccountWrap::RenameWrap(QStringLiteral("new"), other); }},
      {"delete", "删除这个账套",
       [&] { return ModAccountWrap::DeleteWrap(other) == ModAccountWrap::DeleteResult::Refused; }},
      {"export", "导出这个账套",
       [&] {
         QString held;
         return !ModSetTransfer::ExportData(exported.path(), nullptr, &held) && held.isEmpty() &&
                QDir(exported.path()).isEmpty();
       }},
  };
  for (const UnusableLock::Kind kind : {UnusableLock::Kind::Folder, UnusableLock::Kind::Immutable}) {
    for (const Road& road : roads) {
      SCOPED_TRACE(road.name);
      const UnusableLock lock(kind, secondLock);
      if (!lock.Ready()) break;
      SCOPED_TRACE(lock.Reason().toStdString());
      const QStringList before = Snapshot();
      prompter.Clear();
      EXPECT_TRUE(road.refused());
      EXPECT_EQ(prompter.Texts(), QStringList{LockRefusalText(secondLock, lock.Reason(), QString::fromUtf8(road.what))});
      EXPECT_EQ(Snapshot(), before);
    }
  }
}

}  // namespace
