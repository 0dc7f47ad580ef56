// A set two users of one computer keep in one program folder, as an office of two accountants does:
// alice owns it, bob may open it and, where the year file is not his to write, only read it. What
// one leaves behind never keeps the other from doing what the modes let him do.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "accountsets/AccountWrap.h"
#include "admin/Backup.h"
#include "admin/Restore.h"
#include "accountsets/WrapOpen.h"
#include "data/ForeignCompanions.h"
#include "data/ProgramFolder.h"
#include "platform/Prompter.h"
#include "support/AccountSetFolder.h"
#include "support/OtherUser.h"
#include "support/TwoLineVoucher.h"

namespace shared_set_test {
namespace {

constexpr uid_t kAlice = 4242;
constexpr uid_t kBob = 4244;
constexpr gid_t kAliceGroup = 4343;
constexpr gid_t kBobGroup = 4345;
constexpr gid_t kOffice = 4347;

// How the office shares the set's folder.
struct Office {
  const char* name;
  mode_t setFolder;       // the set's folder, which is alice's
  gid_t setGroup;         // and its group
  mode_t yearFile;        // the year file, alice's, in the folder's group
  bool shared;            // both are in the office's group
};

const Office kOffices[] = {
    {"a shared group and a folder that hands its group on", 02770, kOffice, 0640, true},
    {"a shared group, the folder handing it on to nothing", 0770, kOffice, 0640, true},
    {"no shared group, the folder open to everybody", 0777, kAliceGroup, 0644, false},
};

class SharedSetTest : public AccountSetFolder {
 protected:
  void SetUp() override {
    AccountSetFolder::SetUp();
    yearFile_ = MakeSetFile(wrap_.Named, wrap_.Yeared);
  }

  // Hands the program folder to alice and shares the set's folder as the office does.
  void Share(const Office& office) {
    // Each office starts from the year file alone.
    for (const QFileInfo& file : QDir(wrap_.FullFolder()).entryInfoList(QDir::Files | QDir::Hidden)) {
      if (file.filePath() != yearFile_) {
        ASSERT_TRUE(QFile::remove(file.filePath()));
      }
    }
    ASSERT_TRUE(OtherUser::GiveTree(Root(), kAlice, kAliceGroup));
    for (const QString& folder : {Root(), ProgramFolder::DbFolder()}) {
      ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    }
    const QByteArray setFolder = QFile::encodeName(wrap_.FullFolder());
    ASSERT_EQ(::chown(setFolder.constData(), kAlice, office.setGroup), 0);
    ASSERT_EQ(::chmod(setFolder.constData(), office.setFolder), 0);
    ASSERT_EQ(::chown(QFile::encodeName(yearFile_).constData(), kAlice, office.setGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(yearFile_).constData(), office.yearFile), 0);
  }

  // Shares the whole program folder, alice's, through the office's group as an office does: the
  // group may write everything, each folder hands the group on; the year file keeps `yearFile`.
  // `everybody`: no shared group, every folder and file opened to everybody instead.
  void ShareAll(mode_t yearFile, bool everybody = false) {
    for (const QFileInfo& file : QDir(wrap_.FullFolder()).entryInfoList(QDir::Files | QDir::Hidden)) {
      if (file.filePath() != yearFile_) {
        ASSERT_TRUE(QFile::remove(file.filePath()));
      }
    }
    ASSERT_TRUE(OtherUser::GiveTree(Root(), kAlice, everybody ? kAliceGroup : kOffice));
    QStringList entries{Root()};
    for (QDirIterator below(Root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
         below.hasNext();) {
      entries << below.next();
    }
    for (const QString& entry : entries) {
      struct stat info {};
      const QByteArray path = QFile::encodeName(entry);
      ASSERT_EQ(::lstat(path.constData(), &info), 0);
      if (S_ISLNK(info.st_mode)) continue;
      const mode_t mode = everybody ? (S_ISDIR(info.st_mode) ? 0777 : (info.st_mode & 0700) | 0066)
                                    : (S_ISDIR(info.st_mode) ? 02770 : (info.st_mode & 0700) | 0060);
      ASSERT_EQ(::chmod(path.constData(), mode), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(yearFile_).constData(), yearFile), 0);
  }

  // A copy of the program run by the user: "open", "save", "close", "backup" (of the open set, to
  // the user's backup file), "restore" (alice's backup over the open set, said yes to), and "beside" (the
  // files in the set's folder other than the year file, each with its owner).
  QString Answer(const QByteArray& request) {
    prompter.Clear();
    // As every start of the program sets it.
    ProgramFolder::KeepPrivate();
    QString done;
    if (request == "open") {
      done = ModAccountWrap::OpenWrap(wrap_) ? QStringLiteral("opened") : QStringLiteral("refused");
    } else if (request == "save") {
      ++saved_;
      done = ModBill::InsertBill(TwoLineVoucher(saved_, 1, saved_, QDate(2009, 3, 5), "1001", "2202", 10.0))
                 ? QStringLiteral("saved")
                 : QStringLiteral("not saved");
    } else if (request == "close") {
      ModAccountWrap::CloseWrap();
      done = QStringLiteral("closed");
    } else if (request == "look" || request == "keep looking") {
      // A read as an older release made it, straight through the engine, which leaves the log it
      // makes beside a file it may only read, and the log's index, when it closes.
      sqlite3* db = nullptr;
      const bool read = sqlite3_open_v2(QFile::encodeName(yearFile_).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
                            SQLITE_OK &&
                        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
      if (request == "look") {
        sqlite3_close(db);
      } else {
        kept_ = db;  // till the child ends
      }
      done = read ? QStringLiteral("looked") : QStringLiteral("not read");
    } else if (request == "backup") {
      done = ModBackup::Backup(BackupFile(::geteuid())) ? QStringLiteral("backed up") : QStringLiteral("not backed up");
    } else if (request == "restore") {
      prompter.Answer(Msg::OK);
      done = ModRestore::Restore(BackupFile(kAlice)) == ModRestore::Outcome::Restored ? QStringLiteral("restored")
                                                                                 : QStringLiteral("not restored");
      prompter.ClearAnswers();
    } else if (request == "beside") {
      QStringList files;
      for (const QFileInfo& file : QDir(wrap_.FullFolder()).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (file.filePath() != yearFile_) files << file.fileName() + QLatin1Char(':') + QString::number(file.ownerId());
      }
      return files.join(QLatin1Char(' '));
    }
    return (QStringList{done} + prompter.Texts()).join(QStringLiteral("\n--\n"));
  }

  // Each user's vouchers take numbers of their own, apart from every other user's.
  // The owner, with the set open, saves into it and closes it, and nothing is left beside the year file.
  static void SavesAndLeavesNothingBeside(OtherUser& owner) {
    EXPECT_EQ(owner.Ask("save").toStdString(), "saved");
    EXPECT_EQ(owner.Ask("close").toStdString(), "closed");
    EXPECT_EQ(owner.Ask("beside").toStdString(), "");
  }
  std::unique_ptr<OtherUser> Start(uid_t uid, gid_t gid, std::vector<gid_t> groups) {
    saved_ += 100;
    return std::make_unique<OtherUser>(OtherUser::Account{uid, gid, std::move(groups)},
                                       [this](const QByteArray& request) { return Answer(request); });
  }

  // The backup each user makes.
  QString BackupFile(uid_t uid) const { return Root() + QStringLiteral("/公司甲备份%1.qzr").arg(uid); }

  const ClsWrap wrap_{QStringLiteral("公司甲"), 2009};
  QString yearFile_;
  int saved_ = 0;
  sqlite3* kept_ = nullptr;
};

QString InUse(const ClsWrap& wrap) {
  return QStringLiteral("refused\n--\n[") + wrap.FUllName() + QStringLiteral("]正在使用中，请重新登录后重试。");
}

// bob opens the set, which he may only read, and quits; alice opens it and saves into it, and
// nothing of bob's is left beside the year file. While one of them has the set open, the other is
// told it is in use.
TEST_F(SharedSetTest, AReadOnlyLookLeavesNothingThatShutsTheOwnerOut) {
  for (const Office& office : kOffices) {
    SCOPED_TRACE(office.name);
    Share(office);
    const std::vector<gid_t> groups = office.shared ? std::vector<gid_t>{kOffice} : std::vector<gid_t>{};
    std::unique_ptr<OtherUser> alice = Start(kAlice, kAliceGroup, groups);
    if (!alice->Unavailable().isEmpty()) GTEST_SKIP() << alice->Unavailable().toStdString();
    std::unique_ptr<OtherUser> bob = Start(kBob, kBobGroup, groups);

    EXPECT_EQ(bob->Ask("open").toStdString(), "opened");
    EXPECT_EQ(alice->Ask("open").toStdString(), InUse(wrap_).toStdString());
    EXPECT_TRUE(bob->Ask("save").startsWith(QStringLiteral("not saved")));
    EXPECT_EQ(bob->Ask("close").toStdString(), "closed");
    EXPECT_EQ(alice->Ask("beside").toStdString(), "");

    EXPECT_EQ(alice->Ask("open").toStdString(), "opened");
    EXPECT_EQ(bob->Ask("open").toStdString(), InUse(wrap_).toStdString());
    SavesAndLeavesNothingBeside(*alice);
  }
}

// A log and its index that another account left beside the year file, which alice cannot write: they
// go where nothing is lost and nobody uses them, and alice saves; otherwise she is told which file,
// whose, and what to do, and the year is not taken for a damaged one.
TEST_F(SharedSetTest, AnotherUsersLogBesideTheYearGoesWhereHarmlessOrIsNamed) {
  const struct Case {
    const char* name;
    const char* bob;     // what bob does first: "look" and quit, or "keep looking"
    bool work;           // a log with commits in it, of a writer killed at work
    bool opens;          // alice opens the set and saves
  } cases[] = {
      {"an older release's look, ended", "look", false, true},
      {"an older release's look, still open", "keep looking", false, false},
      {"the log of a writer killed at work", "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Share(kOffices[0]);
    std::unique_ptr<OtherUser> alice = Start(kAlice, kAliceGroup, {kOffice});
    if (!alice->Unavailable().isEmpty()) GTEST_SKIP() << alice->Unavailable().toStdString();
    std::unique_ptr<OtherUser> bob = Start(kBob, kBobGroup, {kOffice});
    if (c.work) {
      // Committed into the log and never copied into the file; the log is bob's, kept from alice.
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(QFile::encodeName(yearFile_).constData(), &db), SQLITE_OK);
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE kept_work(x)", nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
      for (const char* suffix : {"-wal", "-shm"}) {
        const QByteArray file = QFile::encodeName(yearFile_ + QLatin1String(suffix));
        ASSERT_EQ(::chown(file.constData(), kBob, kBobGroup), 0);
        ASSERT_EQ(::chmod(file.constData(), 0640), 0);
      }
    } else {
      ASSERT_EQ(bob->Ask(c.bob).toStdString(), "looked");
    }
    ASSERT_TRUE(QFileInfo::exists(yearFile_ + QStringLiteral("-wal")));
    const QString told = QStringLiteral("refused\n--\n") +
                         ForeignCompanions::Text(wrap_.Named, yearFile_ + QStringLiteral("-wal"));
    EXPECT_EQ(alice->Ask("open").toStdString(), c.opens ? "opened" : told.toStdString());
    if (!c.opens) continue;
    SavesAndLeavesNothingBeside(*alice);
  }
}

// alice's copy was killed at work, and left its log without the log's index: bob, who may only read
// the year, is told that only a writer can settle it, and makes no index of his own beside it; alice
// opens the set and saves.
TEST_F(SharedSetTest, AReaderMeetingALogWithoutItsIndexLeavesItToTheOwner) {
  Share(kOffices[0]);
  std::unique_ptr<OtherUser> alice = Start(kAlice, kAliceGroup, {kOffice});
  if (!alice->Unavailable().isEmpty()) GTEST_SKIP() << alice->Unavailable().toStdString();
  std::unique_ptr<OtherUser> bob = Start(kBob, kBobGroup, {kOffice});
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(yearFile_).constData(), &db), SQLITE_OK);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  EXPECT_EQ(sqlite3_exec(db, "UPDATE TBL_Account SET ACC_Name = 'kept' WHERE ACC_Code = '1001'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  ASSERT_TRUE(QFile::remove(yearFile_ + QStringLiteral("-shm")));
  const QByteArray log = QFile::encodeName(yearFile_ + QStringLiteral("-wal"));
  ASSERT_EQ(::chown(log.constData(), kAlice, kOffice), 0);
  ASSERT_EQ(::chmod(log.constData(), 0640), 0);

  EXPECT_EQ(bob->Ask("open").toStdString(),
            QString(QStringLiteral("refused\n--\n数据库连接错误。\n年度文件旁留有其它程序未完成的日志，本用户不能写入年度文件，"
                                   "无法读取。\n年度文件：") +
                    yearFile_ + QStringLiteral("\n请所有者打开一次这个账套。"))
                .toStdString());
  EXPECT_EQ(bob->Ask("beside").toStdString(), QStringLiteral("公司甲_2009.qzr-wal:%1").arg(kAlice).toStdString());
  EXPECT_EQ(alice->Ask("open").toStdString(), "opened");
  SavesAndLeavesNothingBeside(*alice);
  EXPECT_EQ(Scalar(yearFile_, QStringLiteral("SELECT ACC_Name FROM TBL_Account WHERE ACC_Code = '1001'")),
            QStringLiteral("kept"))
      << "the log's work is kept";
}

// bob is killed while he looks at the set: nothing of his keeps alice from opening it and saving.
TEST_F(SharedSetTest, AReaderKilledInHisLookLeavesTheOwnerFree) {
  for (const Office& office : kOffices) {
    SCOPED_TRACE(office.name);
    Share(office);
    const std::vector<gid_t> groups = office.shared ? std::vector<gid_t>{kOffice} : std::vector<gid_t>{};
    std::unique_ptr<OtherUser> alice = Start(kAlice, kAliceGroup, groups);
    if (!alice->Unavailable().isEmpty()) GTEST_SKIP() << alice->Unavailable().toStdString();
    std::unique_ptr<OtherUser> bob = Start(kBob, kBobGroup, groups);
    EXPECT_EQ(bob->Ask("open").toStdString(), "opened");
    bob->Kill();
    EXPECT_EQ(alice->Ask("open").toStdString(), "opened");
    SavesAndLeavesNothingBeside(*alice);
  }
}

// A lock file that a copy killed at work left, with a mode of its own: whoever opens the set next
// takes it, and while he holds it the other is told the set is in use. (One that only its owner may
// open at all cannot be told free from held: that is told as a lock file that cannot be used.)
TEST_F(SharedSetTest, ALockFileLeftWithAnotherModeIsTakenAndTellsTheSetInUse) {
  const struct Case {
    const char* name;
    const Office& office;
    uid_t left;  // whose copy left it
    mode_t mode;
  } cases[] = {
      {"bob's, for everybody to read, no shared group", kOffices[2], kBob, 0644},
      {"alice's own, kept from her group", kOffices[0], kAlice, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Share(c.office);
    const std::vector<gid_t> groups = c.office.shared ? std::vector<gid_t>{kOffice} : std::vector<gid_t>{};
    std::unique_ptr<OtherUser> alice = Start(kAlice, kAliceGroup, groups);
    if (!alice->Unavailable().isEmpty()) GTEST_SKIP() << alice->Unavailable().toStdString();
    std::unique_ptr<OtherUser> bob = Start(kBob, kBobGroup, groups);
    const QByteArray lock = QFile::encodeName(ModAccountWrap::LockFilePath(wrap_));
    {
      QFile file(QFile::decodeName(lock));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("4711\nquorvane\n");
    }
    ASSERT_EQ(::chown(lock.constData(), c.left, c.left == kBob ? kBobGroup : kAliceGroup), 0);
    ASSERT_EQ(::chmod(lock.constData(), c.mode), 0);

    EXPECT_EQ(alice->Ask("open").toStdString(), "opened");
    EXPECT_EQ(bob->Ask("open").toStdString(), InUse(wrap_).toStdString());
    EXPECT_EQ(alice->Ask("close").toStdString(), "closed");
    EXPECT_EQ(alice->Ask("beside").toStdString(), "");
  }
}

// The whole program folder shared through the office's group: alice backs the set up; bob backs it
// up too, and restores alice's backup over it. Where the year is only his to read he is refused as his save is, and the year
// stays alice's as it was; where he may write it, the year he puts in place is one alice may write
// as well. Either way alice opens the set afterwards and saves into it.
TEST_F(SharedSetTest, AColleaguesRestoreLeavesTheYearTheOwnersToWrite) {
  const struct Case {
    const char* name;
    mode_t yearFile;
    bool everybody;
    bool restores;
    const char* refusal;
  } cases[] = {
      {"bob may only read the year", 0640, false, false, "是以只读方式打开的，不能修改。"},
      {"bob may write the year", 0660, false, true, ""},
      // Bob's restore would make the year his alone: what the program lets its files carry where no
      // group shares the folder.
      {"no shared group, everything opened to everybody", 0666, true, false, "的年度文件属于用户4242。本用户恢复后"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShareAll(c.yearFile, c.everybody);
    const std::vector<gid_t> groups = c.everybody ? std::vector<gid_t>{} : std::vector<gid_t>{kOffice};
    std::unique_ptr<OtherUser> alice = Start(kAlice, kAliceGroup, groups);
    if (!alice->Unavailable().isEmpty()) GTEST_SKIP() << alice->Unavailable().toStdString();
    std::unique_ptr<OtherUser> bob = Start(kBob, kBobGroup, groups);

    ASSERT_EQ(alice->Ask("open").toStdString(), "opened");
    const QString aliceBackup = alice->Ask("backup");
    ASSERT_TRUE(aliceBackup.startsWith(QStringLiteral("backed up"))) << aliceBackup.toStdString();
    ASSERT_EQ(alice->Ask("close").toStdString(), "closed");
    ASSERT_EQ(bob->Ask("open").toStdString(), "opened");
    const QString bobBackup = bob->Ask("backup");
    EXPECT_TRUE(bobBackup.startsWith(QStringLiteral("backed up"))) << bobBackup.toStdString();
    const QString restore = bob->Ask("restore");
    if (c.restores) {
      EXPECT_TRUE(restore.startsWith(QStringLiteral("restored"))) << restore.toStdString();
    } else {
      EXPECT_TRUE(restore.startsWith(QStringLiteral("not restored\n--\n账套【") + wrap_.Named + QStringLiteral("】") +
                                     QString::fromUtf8(c.refusal)))
          << restore.toStdString();
      EXPECT_EQ(QFileInfo(yearFile_).ownerId(), kAlice);
    }
    bob->Ask("close");
    EXPECT_EQ(alice->Ask("open").toStdString(), "opened");
    SavesAndLeavesNothingBeside(*alice);
    for (const uid_t uid : {kAlice, kBob}) QFile::remove(BackupFile(uid));
  }
}

}  // namespace
}  // namespace shared_set_test
