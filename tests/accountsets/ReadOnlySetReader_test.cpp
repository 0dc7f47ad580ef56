// A set whose folder and year file this user cannot write, read while its owner, another user of
// this system in the same group, works on it: every save of the owner's is seen, or the set is not opened at all.
// Nothing is read from pages of two states of the file, and a file changed under a read is never
// told as damaged.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <memory>
#include <optional>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "data/DbConnection.h"
#include "platform/StepPoints.h"
#include "support/AccountSetFolder.h"
#include "support/KillAtStep.h"
#include "support/OtherUser.h"
#include "support/TwoLineVoucher.h"

namespace read_only_set_reader_test {
namespace {

class ReadOnlySetReaderTest : public AccountSetFolder {
 protected:
  void SetUp() override {
    AccountSetFolder::SetUp();
    // The reader is a colleague in the owner's group, to whom the owner opened the program's
    // folder on purpose: what the program makes is kept from everybody else. Only the owner writes.
    for (const QString& folder : {Root(), ProgramFolder::DbFolder()}) {
      ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0750), 0);
    }
    ProgramFolder::KeepPrivate();
    yearFile_ = MakeSetFile(wrap_.Named, wrap_.Yeared);
    ASSERT_EQ(::chmod(QFile::encodeName(wrap_.FullFolder()).constData(), 0750), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(yearFile_).constData(), 0640), 0);
  }

  // The reader's requests: "reach", "open", and "count" (the voucher lines).
  QString Answer(const QByteArray& request) {
    prompter.Clear();
    if (request == "reach") return QFileInfo(yearFile_).isReadable() ? QStringLiteral("yes") : QStringLiteral("no");
    if (request == "open") {
      const bool opened = ModAccountWrap::OpenWrap(wrap_);
      return (opened ? QStringLiteral("opened\n") : QStringLiteral("refused\n")) +
             prompter.Texts().join(QStringLiteral("\n--\n"));
    }
    const std::optional<DbValue> lines = Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_BillDetail"));
    if (lines) return QString::number(lines->ToInt64());
    return QStringLiteral("failed\n") +
           ModCommon::ReadFailureText(QStringLiteral("读取失败。"), QStringLiteral("reader"));
  }

  QString Opened() const {
    return QStringLiteral("opened\n账套【xyz】的文件夹和数据文件都是只读的，账套以只读方式打开："
                          "可以查询、备份和导出，不能修改。\n数据文件：") +
           yearFile_;
  }

  // Starts the reader, a colleague in the owner's group; why it cannot be started otherwise.
  QString StartReader() {
    reader_ = std::make_unique<OtherUser>(OtherUser::Account{OtherUser::kColleague.uid, ::getegid(), {}},
                                          [this](const QByteArray& request) { return Answer(request); });
    if (!reader_->Unavailable().isEmpty()) return reader_->Unavailable();
    if (reader_->Ask("reach") != QStringLiteral("yes")) {
      // The machine lets the reader be run: that it cannot reach the set is the test's own fault.
      const QString why = QStringLiteral("the reader cannot reach the test's folder ") + Root();
      ADD_FAILURE() << why.toStdString();
      return why;
    }
    return {};
  }

  const ClsWrap wrap_{QStringLiteral("xyz"), 2009};
  QString yearFile_;
  std::unique_ptr<OtherUser> reader_;
};

// While its owner has the year file closed, nothing beside it would show a reader the owner's next
// changes, and the owner's next checkpoint would rewrite pages under a read: the reader is not let
// in. While another program of the owner's has it open, the reader reads through that program's
// log, and goes on doing so while the owner opens the set, saves, checkpoints and backs it up, and
// closes and opens it again.
TEST_F(ReadOnlySetReaderTest, AReaderSeesEverySaveOfTheOwnersOrIsNotLetIn) {
  const QString unavailable = StartReader();
  if (!unavailable.isEmpty()) GTEST_SKIP() << unavailable.toStdString();
  const QString first = reader_->Ask("open");
  EXPECT_TRUE(first.startsWith(QStringLiteral("refused\n数据库连接错误。\n年度文件的所有者仍可以修改它")))
      << first.toStdString();

  {
    // Another program of the owner's has the year file open: its log and the log's index lie beside it.
    DbConnection other(yearFile_);
    ASSERT_TRUE(other.EnsureOpen());
    if (!first.startsWith(QStringLiteral("opened"))) {
      EXPECT_EQ(reader_->Ask("open").toStdString(), Opened().toStdString());
    }
  }
  ASSERT_TRUE(ModAccountWrap::OpenWrap(wrap_));
  int lines = 0;
  const auto save = [&lines](int id) {
    ASSERT_TRUE(ModBill::InsertBill(TwoLineVoucher(id, 1, id, QDate(2009, 3, 5), "1001", "2202", 10.0)));
    lines += 2;
  };
  for (int id = 1; id <= 30; ++id) {
    SCOPED_TRACE(id);
    save(id);
    // The log copied into the year file, and the year file copied as a backup copies it.
    if (id % 5 == 0) {
      EXPECT_TRUE(Database::Connection().Checkpoint()) << Database::Connection().LastError().toStdString();
    }
    if (id % 10 == 0) {
      ASSERT_TRUE(Database::Connection().CopyTo(PathOf(QStringLiteral("backup%1.qzr").arg(id))));
    }
    EXPECT_EQ(reader_->Ask("count").toStdString(), std::to_string(lines));
  }
  ModAccountWrap::CloseWrap();
  EXPECT_EQ(reader_->Ask("count").toStdString(), std::to_string(lines));
  ASSERT_TRUE(ModAccountWrap::OpenWrap(wrap_));
  save(31);
  EXPECT_TRUE(Database::Connection().Checkpoint());
  EXPECT_EQ(reader_->Ask("count").toStdString(), std::to_string(lines));
}

// A year file in rollback-journal mode is read under the engine's lock: nothing needs to be made
// beside it. Another program writes over it in place all the same, without that lock, and the
// reader's next read fails: that is told as a change of the file, to be opened again, where the
// file cannot be judged damaged.
TEST_F(ReadOnlySetReaderTest, AFileWrittenOverUnderAReaderIsToldChangedNeverDamaged) {
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(yearFile_));
    ASSERT_GE(db.Execute(QStringLiteral("PRAGMA journal_mode=DELETE")), 0);
  }
  const QString unavailable = StartReader();
  if (!unavailable.isEmpty()) GTEST_SKIP() << unavailable.toStdString();
  EXPECT_EQ(reader_->Ask("open").toStdString(), Opened().toStdString());
  EXPECT_EQ(reader_->Ask("count").toStdString(), "0");

  // Every page after the first lost, and the file's change counter moved on as any writer moves it.
  QFile file(yearFile_);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  QByteArray bytes = file.readAll();
  bytes[27] = static_cast<char>(bytes.at(27) + 1);
  bytes.replace(4096, bytes.size() - 4096, QByteArray(bytes.size() - 4096, '\0'));
  ASSERT_TRUE(file.seek(0) && file.write(bytes) == bytes.size());
  file.close();

  EXPECT_EQ(reader_->Ask("count").toStdString(),
            QString(QStringLiteral("failed\n读取失败。\r\n读取账套数据文件") + QDir::toNativeSeparators(yearFile_) +
                    QStringLiteral("失败：文件在打开后已被其它程序修改，请重新打开账套。"))
                .toStdString());
}

// Mode bits that let no user write keep out every user but the superuser: a copy of the program run
// as root still opens the set and saves into it, its commits in a log beside the year file while
// the file itself stays as it was. The reader, which read the file as it stands, sees those saves or
// is told that the file changed; it never goes on showing the set as it was before them.
TEST_F(ReadOnlySetReaderTest, ASetItsModeBitsShutIsFollowedWhenTheSuperuserStillSavesIntoIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, whom mode bits do not keep from writing";
  ASSERT_EQ(::chmod(QFile::encodeName(yearFile_).constData(), 0444), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(wrap_.FullFolder()).constData(), 0555), 0);
  const QString unavailable = StartReader();
  if (!unavailable.isEmpty()) GTEST_SKIP() << unavailable.toStdString();
  ASSERT_EQ(reader_->Ask("open").toStdString(), Opened().toStdString());
  EXPECT_EQ(reader_->Ask("count").toStdString(), "0");

  const QString changed = QStringLiteral("failed\n读取失败。\r\n读取账套数据文件") + QDir::toNativeSeparators(yearFile_) +
                          QStringLiteral("失败：文件在打开后已被其它程序修改，请重新打开账套。");
  // Seen, or told changed; once told, the reader opens the set again and sees them.
  const auto seesOrIsTold = [&](int lines) {
    const QString count = reader_->Ask("count");
    if (count == QString::number(lines)) return;
    EXPECT_EQ(count.toStdString(), changed.toStdString());
    EXPECT_TRUE(reader_->Ask("open").startsWith(QStringLiteral("opened\n")));
    EXPECT_EQ(reader_->Ask("count").toStdString(), std::to_string(lines));
  };
  ASSERT_TRUE(ModAccountWrap::OpenWrap(wrap_));
  ASSERT_TRUE(ModBill::InsertBill(TwoLineVoucher(1, 1, 1, QDate(2009, 3, 5), "1001", "2202", 10.0)));
  seesOrIsTold(2);
  ASSERT_TRUE(ModBill::InsertBill(TwoLineVoucher(2, 1, 2, QDate(2009, 3, 6), "1001", "2202", 10.0)));
  seesOrIsTold(4);
  ModAccountWrap::CloseWrap();
  seesOrIsTold(4);
}

// A year file in rollback-journal mode is locked only while it is read: between two reads its owner
// may put another file in its place, as a restore does, and save into that. The reader reads the
// new file or is told that the file was replaced; it never goes on reading the file that was put
// aside.
TEST_F(ReadOnlySetReaderTest, AYearFileReplacedBetweenTwoReadsIsReadAnewOrToldReplaced) {
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(yearFile_));
    ASSERT_GE(db.Execute(QStringLiteral("PRAGMA journal_mode=DELETE")), 0);
  }
  const QString replacement = PathOf(QStringLiteral("replacement.qzr"));
  ASSERT_TRUE(QFile::copy(yearFile_, replacement));
  const QString unavailable = StartReader();
  if (!unavailable.isEmpty()) GTEST_SKIP() << unavailable.toStdString();
  ASSERT_EQ(reader_->Ask("open").toStdString(), Opened().toStdString());
  EXPECT_EQ(reader_->Ask("count").toStdString(), "0");

  ASSERT_TRUE(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(yearFile_).constData()) == 0);
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(yearFile_));
    ASSERT_GE(db.Execute(QStringLiteral("PRAGMA journal_mode=DELETE")), 0);
  }
  ASSERT_TRUE(ModAccountWrap::OpenWrap(wrap_));
  ASSERT_TRUE(ModBill::InsertBill(TwoLineVoucher(1, 1, 1, QDate(2009, 3, 5), "1001", "2202", 10.0)));
  ModAccountWrap::CloseWrap();
  const QString count = reader_->Ask("count");
  if (count != QStringLiteral("2")) {
    EXPECT_EQ(count.toStdString(),
              QString(QStringLiteral("failed\n读取失败。\r\n读取账套数据文件") + QDir::toNativeSeparators(yearFile_) +
                      QStringLiteral("失败：文件已被其它程序更名、删除或替换，请重新打开账套。"))
                  .toStdString());
  }
}

// An owner whose files nobody else may read: the year file itself, or the log and its index its
// program makes beside it while it has the set open. The reader is refused, told which file it
// cannot read, never only that the connection failed.
TEST_F(ReadOnlySetReaderTest, AYearFileOrLogTheReaderCannotReadIsNamed) {
  const struct Case {
    const char* name;
    const char* shut;  // the file only its owner reads: the year file or its log
  } cases[] = {
      {"the year file", ""},
      {"the log of the program that has it open", "-wal"},
  };
  ASSERT_EQ(::chmod(QFile::encodeName(yearFile_).constData(), 0644), 0);
  const QString unavailable = StartReader();
  if (!unavailable.isEmpty()) GTEST_SKIP() << unavailable.toStdString();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DbConnection owner(yearFile_);
    ASSERT_TRUE(owner.EnsureOpen());
    const QString shut = yearFile_ + QLatin1String(c.shut);
    ASSERT_EQ(::chmod(QFile::encodeName(shut).constData(), 0600), 0);
    const QString refused = QStringLiteral("refused\n数据库连接错误。\n无法读取文件：") + QDir::toNativeSeparators(shut);
    EXPECT_EQ(reader_->Ask("open").toStdString(), refused.toStdString());
    ASSERT_EQ(::chmod(QFile::encodeName(shut).constData(), 0644), 0);
  }
}

// What a copy of the owner's program killed in its work left beside the year file: the reader reads
// the commits a log and its index hold. A log without its index, or a journal whose transaction is
// to be undone, the reader could only use by writing beside the file: the set is not opened, and the
// user is told which file and why, never only that the connection failed.
TEST_F(ReadOnlySetReaderTest, WhatAKilledOwnerLeftBesideTheYearFileIsReadOrTheRefusalSaysWhy) {
  const QString native = QDir::toNativeSeparators(yearFile_);
  const QString unsettled = QStringLiteral("refused\n数据库连接错误。\n年度文件旁留有其它程序未完成的日志，本用户不能写入"
                                           "它所在的文件夹，无法读取。\n年度文件：") +
                            native + QStringLiteral("\n请所有者打开一次这个账套，或者允许本用户写入这个文件夹。");
  enum class Left { LogAndIndex, LogAlone, HotJournal };
  const struct Case {
    const char* name;
    Left left;
    QString opened;  // what the reader is told
    const char* lines;  // the voucher lines it then reads
  } cases[] = {
      {"a log and its index", Left::LogAndIndex, Opened(), "2"},
      {"a log without its index", Left::LogAlone, unsettled, ""},
      {"the hot journal of a transaction cut off", Left::HotJournal, unsettled, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reader_.reset();
    ASSERT_EQ(::chmod(QFile::encodeName(wrap_.FullFolder()).constData(), 0755), 0);
    QFile::remove(yearFile_);
    for (const char* companion : {"-wal", "-shm", "-journal"}) QFile::remove(yearFile_ + QLatin1String(companion));
    yearFile_ = MakeSetFile(wrap_.Named, wrap_.Yeared);
    if (c.left == Left::HotJournal) {
      // The owner's program stopped in the middle of a transaction, its cache of a few pages
      // overflowed into the file by a large insert: the year file and its journal as they then lay,
      // taken from a copy of the year file the test keeps working on. The file keeps its journal,
      // as on a file system without the shared memory a log needs.
      const QString work = PathOf(QStringLiteral("work.qzr"));
      QFile::remove(work);
      ASSERT_TRUE(QFile::copy(yearFile_, work));
      DbConnection db;
      ASSERT_TRUE(db.Open(work));
      ASSERT_TRUE(db.Query(QStringLiteral("PRAGMA journal_mode=DELETE")));
      ASSERT_GE(db.Execute(QStringLiteral("PRAGMA cache_size=10")), 0);
      ASSERT_TRUE(db.Begin());
      ASSERT_GE(db.Execute(QStringLiteral("CREATE TABLE filler(x)")), 0);
      ASSERT_GT(db.Execute(QStringLiteral("INSERT INTO filler WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                          "SELECT i + 1 FROM n WHERE i < 300) SELECT randomblob(4000) FROM n")),
                0);
      ASSERT_GT(QFileInfo(work + QStringLiteral("-journal")).size(), 0);
      ASSERT_TRUE(QFile::remove(yearFile_));
      for (const QString& suffix : {QString(), QStringLiteral("-journal")}) {
        ASSERT_TRUE(QFile::copy(work + suffix, yearFile_ + suffix));
      }
      db.Rollback();
    } else {
      // The owner's program killed after a save: its log and the log's index stay beside the file.
      ASSERT_TRUE(RunKilledAtStep("test: written", [&] {
                    if (!ModAccountWrap::OpenWrap(wrap_)) return;
                    ModBill::InsertBill(TwoLineVoucher(1, 1, 1, QDate(2009, 3, 5), "1001", "2202", 10.0));
                    Platform::StepDone("test: written");
                  }).killed);
      ASSERT_GT(QFileInfo(yearFile_ + QStringLiteral("-wal")).size(), 0);
    }
    if (c.left == Left::LogAlone) {
      ASSERT_TRUE(QFile::remove(yearFile_ + QStringLiteral("-shm")));
    }
    QFile::remove(ModAccountWrap::LockFilePath(wrap_));
    for (const QString& name : QDir(wrap_.FullFolder()).entryList(QDir::Files | QDir::Hidden)) {
      ASSERT_EQ(::chmod(QFile::encodeName(wrap_.FullFolder() + QLatin1Char('/') + name).constData(), 0640), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(wrap_.FullFolder()).constData(), 0555), 0);
    const QStringList before = QDir(wrap_.FullFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);

    const QString unavailable = StartReader();
    if (!unavailable.isEmpty()) GTEST_SKIP() << unavailable.toStdString();
    EXPECT_EQ(reader_->Ask("open").toStdString(), c.opened.toStdString());
    if (*c.lines) {
      EXPECT_EQ(reader_->Ask("count").toStdString(), c.lines);
    }
    EXPECT_EQ(QDir(wrap_.FullFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
  }
}

}  // namespace
}  // namespace read_only_set_reader_test
