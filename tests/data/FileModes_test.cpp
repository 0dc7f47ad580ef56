#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/TemplateFiles.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "admin/Backup.h"
#include "admin/UpdataList.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/FileHelpers.h"
#include "data/FileModes.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "platform/Clock.h"
#include "report/WorkbookWriter.h"
#include "support/KillAtStep.h"
#include "support/OpenSet.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/Unremovable.h"

namespace {

// The process's mask for as long as it lives.
class Mask {
 public:
  explicit Mask(mode_t mask) : old_(::umask(mask)) {}
  ~Mask() { ::umask(old_); }
  Mask(const Mask&) = delete;
  Mask& operator=(const Mask&) = delete;

 private:
  mode_t old_;
};

void Touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

QString Octal(int mode) { return QStringLiteral("0") + QString::number(mode, 8); }

// A program folder that does not exist yet, below a temporary directory, started the way the
// program starts with whatever mask the test gives it.
class FileModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.filePath(QStringLiteral("books"));
    ProgramFolder::SetPath(root_);
    Platform::SetClock([] { return QDateTime(QDate(2009, 3, 31), QTime(10, 20, 30)); });
    ModCommon::SetComputerName(QStringLiteral("testhost"));
  }
  void TearDown() override { ForgetProgramState(); }

  bool Start() {
    QString error;
    const bool started = ProgramFolder::Prepare(&error);
    EXPECT_TRUE(started) << error.toStdString();
    return started;
  }
  QString PathOf(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }
  QString Outside(const QString& relative) const { return dir_.filePath(relative); }

  // Makes a set's first year file as a new set gets it and opens it; a write leaves its log beside it.
  void OpenNewSet() {
    ASSERT_TRUE(ModCommon::CopyNewWrap(QStringLiteral("甲公司"), 2009));
    WriteSetState(ProgramFolder::WrapFilePath(QStringLiteral("甲公司"), 2009), 2009, SetState{});
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("甲公司"), 2009));
    ClsUser user;
    user.UserID = QStringLiteral("4");
    user.UserName = QStringLiteral("主管");
    user.UserAuth = ClsUser::Supervisor;
    ModCommon::SetCurrentUser(user);
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpAdress='写入'")), 0);
  }

  // Every folder and file below the program folder, the folder itself first; links are not followed.
  QStringList Everything() const {
    QStringList all{root_};
    QDirIterator it(root_, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) all << it.next();
    return all;
  }

  // Gives every folder and file below the program folder the modes an older release's start left
  // under the usual mask; the mark of a narrowed folder is not there yet.
  void AsAnOlderReleaseLeftIt(int folders = 0755, int files = 0644) const {
    QFile::remove(ProgramFolder::ModesMarkPath());
    for (const QString& path : Everything()) {
      const QFileInfo info(path);
      if (info.isSymLink()) continue;
      ASSERT_TRUE(FileModes::SetMode(path, info.isDir() ? folders : files)) << path.toStdString();
    }
  }

  ScriptedPrompter prompter;
  QTemporaryDir dir_;
  QString root_;
};

// What the program keeps, each made through its own road under the mask most desktops start a
// program with; no file or folder of the program folder is open to anybody but its user.
TEST_F(FileModesTest, UnderTheUsualMaskNothingTheProgramMakesIsOpenToOthers) {
  // Left as it is after the start: the start alone is to change it (the next test starts under the
  // program's own again).
  ::umask(022);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ModTemplateFiles::Prepare());
  ASSERT_NO_FATAL_FAILURE(OpenNewSet());
  const QString backup = ModBackup::DefaultBackupPath(QStringLiteral("甲公司"));
  ASSERT_TRUE(ModBackup::Backup(backup));
  ModLog::WriteErrorLog(QStringLiteral("一行错误日志"));
  ModLog::WriteOperationLog(QStringLiteral("备份"), QStringLiteral("成功"));
  ASSERT_TRUE(ModUpdataList::CopyLogToUpload());

  const struct {
    const char* what;
    QString path;
  } kept[] = {
      {"the program folder", root_},
      {"the configuration database", ProgramFolder::ConfigDbPath()},
      {"the template", ProgramFolder::TemplateDbPath()},
      {"the statistics", ProgramFolder::StatisticsDbPath()},
      {"a set's folder", ProgramFolder::WrapFolder(QStringLiteral("甲公司"))},
      {"a new set's year file", ProgramFolder::WrapFilePath(QStringLiteral("甲公司"), 2009)},
      {"its write-ahead log", ProgramFolder::WrapFilePath(QStringLiteral("甲公司"), 2009) + QStringLiteral("-wal")},
      {"its shared memory", ProgramFolder::WrapFilePath(QStringLiteral("甲公司"), 2009) + QStringLiteral("-shm")},
      {"its workbook", ProgramFolder::WrapFolder(QStringLiteral("甲公司")) + QStringLiteral("/甲公司.xlsx")},
      {"a backup", backup},
      {"the list of backups", ModBackup::ListPath(QStringLiteral("甲公司"))},
      {"the error log", PathOf(QStringLiteral("Logs/20090331.log"))},
      {"the operation log", ModLog::GetOperationLogPath()},
      {"its copy for the management end", PathOf(QStringLiteral("upload/testhost.dat"))},
  };
  for (const auto& k : kept) {
    SCOPED_TRACE(k.what);
    EXPECT_TRUE(QFileInfo::exists(k.path)) << k.path.toStdString();
  }
  for (const QString& path : Everything()) {
    EXPECT_EQ(FileModes::ModeOf(path) & 077, 0) << path.toStdString() << " " << Octal(FileModes::ModeOf(path)).toStdString();
  }
  EXPECT_TRUE(prompter.Texts().isEmpty() || prompter.Texts() == QStringList{QStringLiteral("备份完成。")})
      << prompter.Texts().join(QLatin1Char('\n')).toStdString();
}

// A folder an older release left open to everybody, partly narrowed already by a start that was
// killed on its way: the next start narrows the rest without a word, and leaves alone what is not
// the program's (a folder of the user's own beside its folders, a file a link points to).
TEST_F(FileModesTest, AnOlderReleasesFolderIsNarrowedAtTheStart) {
  ASSERT_TRUE(Start());
  ASSERT_NO_FATAL_FAILURE(OpenNewSet());
  ModAccountWrap::CloseWrap();
  Database::Connection().SetPath(QString());
  ModLog::WriteErrorLog(QStringLiteral("一行错误日志"));
  ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("Mine"))));
  ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("back/旧"))));  // the design's names are case-blind
  ASSERT_NO_FATAL_FAILURE(Touch(PathOf(QStringLiteral("Mine/notes.txt"))));
  ASSERT_NO_FATAL_FAILURE(Touch(PathOf(QStringLiteral("back/旧/old.bak"))));
  ASSERT_NO_FATAL_FAILURE(Touch(Outside(QStringLiteral("elsewhere.txt"))));
  ASSERT_TRUE(QFile::link(Outside(QStringLiteral("elsewhere.txt")), PathOf(QStringLiteral("DB/link.txt"))));
  ASSERT_NO_FATAL_FAILURE(AsAnOlderReleaseLeftIt());
  ASSERT_TRUE(FileModes::SetMode(Outside(QStringLiteral("elsewhere.txt")), 0644));
  ASSERT_TRUE(FileModes::SetMode(ProgramFolder::ConfigDbPath(), 0600));  // the pass cut short

  ASSERT_TRUE(Start());
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  const QStringList own{PathOf(QStringLiteral("Mine")), PathOf(QStringLiteral("Mine/notes.txt")),
                        PathOf(QStringLiteral("DB/link.txt"))};
  for (const QString& path : Everything()) {
    if (own.contains(path)) continue;
    const int expected = QFileInfo(path).isDir() ? 0700 : 0600;
    EXPECT_EQ(Octal(FileModes::ModeOf(path)), Octal(expected)) << path.toStdString();
  }
  EXPECT_EQ(Octal(FileModes::ModeOf(PathOf(QStringLiteral("Mine")))), QStringLiteral("0755"));
  EXPECT_EQ(Octal(FileModes::ModeOf(PathOf(QStringLiteral("Mine/notes.txt")))), QStringLiteral("0644"));
  EXPECT_EQ(Octal(FileModes::ModeOf(Outside(QStringLiteral("elsewhere.txt")))), QStringLiteral("0644"));
}

// A start killed after any folder of the pass leaves the folder unmarked, and the next start
// finishes the pass without a word.
TEST_F(FileModesTest, AStartKilledWhileNarrowingIsFinishedByTheNext) {
  ASSERT_TRUE(Start());
  ModLog::WriteErrorLog(QStringLiteral("一行错误日志"));
  const QStringList steps = KillAtEveryStep(
      [&] { ASSERT_NO_FATAL_FAILURE(AsAnOlderReleaseLeftIt()); },
      [] { ProgramFolder::Prepare(); },
      [&](const QString& step) {
        SCOPED_TRACE(step.toStdString());
        EXPECT_FALSE(QFileInfo::exists(ProgramFolder::ModesMarkPath()));
        prompter.Clear();
        ASSERT_TRUE(Start());
        EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
        for (const QString& path : Everything()) {
          EXPECT_EQ(FileModes::ModeOf(path) & 077, 0) << path.toStdString();
        }
        EXPECT_TRUE(QFileInfo::exists(ProgramFolder::ModesMarkPath()));
      });
  // The DB, Logs, Back and upload folders, each narrowed in its turn.
  EXPECT_EQ(steps.size(), 4) << steps.join(QLatin1Char(' ')).toStdString();
}

// The DB folder tells whether the user opened the books to a group: its group may do something
// everybody else may not. Then the group keeps what the DB folder gives it, on what is there and
// on what is made from then on; the others lose everything. An umask's 0755 or 0777 opened nothing.
TEST_F(FileModesTest, ADbFolderOpenedToAGroupKeepsTheGroupAndLosesTheOthers) {
  const struct {
    int db;
    int folders;  // every other folder, as an older release left them
    int files;
    int dbAfter;
    int foldersAfter;
    int filesAfter;  // what was there, and what is made after the start
  } cases[] = {
      {0755, 0755, 0644, 0700, 0700, 0600},
      {0777, 0777, 0666, 0700, 0700, 0600},
      {0775, 0775, 0664, 0770, 0770, 0660},
      {0750, 0755, 0664, 0750, 0750, 0640},
      {02770, 0777, 0666, 02770, 0770, 0660},
      {0700, 0755, 0644, 0700, 0700, 0600},
  };
  ASSERT_TRUE(Start());
  for (const auto& c : cases) {
    SCOPED_TRACE(Octal(c.db).toStdString());
    ASSERT_NO_FATAL_FAILURE(AsAnOlderReleaseLeftIt(c.folders, c.files));
    ASSERT_TRUE(FileModes::SetMode(ProgramFolder::DbFolder(), c.db));
    ASSERT_TRUE(Start());
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
    const QString made = PathOf(QStringLiteral("Logs/made-after.txt"));
    QFile::remove(made);
    ASSERT_TRUE(ModCommon::WriteWhole(made, "new"));
    const QString madeFolder = PathOf(QStringLiteral("Back/made-after"));
    QDir(madeFolder).removeRecursively();
    ASSERT_TRUE(ModCommon::CreateFolder(madeFolder));
    for (const QString& path : Everything()) {
      const int expected = path == ProgramFolder::DbFolder() ? c.dbAfter
                           : QFileInfo(path).isDir()          ? c.foldersAfter
                                                              : c.filesAfter;
      EXPECT_EQ(Octal(FileModes::ModeOf(path)), Octal(expected)) << path.toStdString();
    }
    FileModes::UseAllowedBits(0700);
  }
}

// A year file of an older release put into the DB folder after the first start (copied there with
// the usual mask, or from a drive that gives every file to everybody) is the program's once the
// logon has converted it: its user's alone, with its folder, like every other year file.
TEST_F(FileModesTest, AnOlderReleasesYearFileIsTheUsersOnceConverted) {
  ASSERT_TRUE(Start());
  const struct {
    const char* set;
    int folder;
    int file;
    int fileAfter;  // what the owner had stays his
  } cases[] = {{"乙公司", 0755, 0644, 0600}, {"丙公司", 0777, 0777, 0700}};
  for (const auto& c : cases) {
    const QString folder = ProgramFolder::WrapFolder(QString::fromUtf8(c.set));
    const QString legacy = folder + QLatin1Char('/') + QString::fromUtf8(c.set) + QStringLiteral("_2008.mdb");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_NO_FATAL_FAILURE(Touch(legacy));
    ASSERT_TRUE(FileModes::SetMode(legacy, c.file));
    ASSERT_TRUE(FileModes::SetMode(folder, c.folder));
  }
  ModFile::ConvertDataFolder();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    const QString converted = ProgramFolder::WrapFilePath(QString::fromUtf8(c.set), 2008);
    ASSERT_TRUE(QFileInfo::exists(converted));
    EXPECT_EQ(Octal(FileModes::ModeOf(converted)), Octal(c.fileAfter));
    EXPECT_EQ(Octal(FileModes::ModeOf(ProgramFolder::WrapFolder(QString::fromUtf8(c.set)))), QStringLiteral("0700"));
  }
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
}

// A file the start cannot narrow (here one the file system will not change for anybody) is named,
// the start goes on, and the next start tries again and then says nothing.
TEST_F(FileModesTest, AFileThatCannotBeNarrowedIsNamedAndTriedAgain) {
  ASSERT_TRUE(Start());
  const QString log = PathOf(QStringLiteral("Logs/20090330.log"));
  ASSERT_TRUE(ModCommon::WriteWhole(log, "old"));
  ASSERT_NO_FATAL_FAILURE(AsAnOlderReleaseLeftIt());
  {
    Unremovable fixed(log);
    if (!fixed.Held()) GTEST_SKIP() << "the immutable flag needs root and a file system that keeps it";
    ASSERT_TRUE(Start());
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_EQ(prompter.Texts().first(),
              QStringLiteral("无法收回本机其他用户对下列文件的访问权限，他们仍可能读到其中的账务资料：\n") + log +
                  QStringLiteral("（Operation not permitted）\n请检查这些文件的所有者和权限；下次启动时系统将再试一次。"));
    EXPECT_EQ(Octal(FileModes::ModeOf(log)), QStringLiteral("0644"));
    EXPECT_EQ(Octal(FileModes::ModeOf(ProgramFolder::ConfigDbPath())), QStringLiteral("0600"));
  }
  prompter.Clear();
  ASSERT_TRUE(Start());
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Octal(FileModes::ModeOf(log)), QStringLiteral("0600"));
}

// The engine makes a database's journal, write-ahead log and shared memory with the database's
// own modes, whatever the mask: the year file's modes are all that decides who reads its pieces.
TEST_F(FileModesTest, ADatabasesCompanionsTakeItsModes) {
  const Mask usual(022);
  const struct {
    int mode;
    const char* journal;
    QStringList companions;
  } cases[] = {
      {0600, "wal", {QStringLiteral("-wal"), QStringLiteral("-shm")}},
      {0640, "wal", {QStringLiteral("-wal"), QStringLiteral("-shm")}},
      {0600, "persist", {QStringLiteral("-journal")}},
      {0660, "persist", {QStringLiteral("-journal")}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.journal) + " " + Octal(c.mode).toStdString());
    const QString path = Outside(QStringLiteral("db%1.qzr").arg(++n));
    ASSERT_NO_FATAL_FAILURE(Touch(path));
    ASSERT_TRUE(FileModes::SetMode(path, c.mode));
    DbConnection db;
    ASSERT_TRUE(db.Open(path, true)) << db.LastError().toStdString();
    const auto mode = db.Query(QStringLiteral("PRAGMA journal_mode=%1").arg(QLatin1String(c.journal)));
    ASSERT_TRUE(mode && mode->RecordCount() == 1);
    ASSERT_EQ(mode->Value(0, 0).ToString(), QLatin1String(c.journal));
    ASSERT_GE(db.Execute(QStringLiteral("CREATE TABLE t(x)")), 0) << db.LastError().toStdString();
    for (const QString& suffix : c.companions) {
      EXPECT_EQ(Octal(FileModes::ModeOf(path + suffix)), Octal(c.mode)) << suffix.toStdString();
    }
  }
}

// What the program saves where the user chose is as confidential as the books: a new file is the
// user's alone (a copy does not carry the others' access its source had on a drive), and a file
// saved over keeps whatever the user let others do with the old one.
TEST_F(FileModesTest, AFileSavedOverKeepsItsModesAndANewOneIsTheUsers) {
  const QString source = Outside(QStringLiteral("source.xlsx"));
  ASSERT_TRUE(ModCommon::WriteWhole(source, "workbook"));
  ASSERT_TRUE(FileModes::SetMode(source, 0644));
  using Save = std::function<bool(const QString& target)>;
  const Save copy = [&](const QString& target) { return ModCommon::CopyWhole(source, target); };
  const Save write = [](const QString& target) { return ModCommon::WriteWhole(target, "text"); };
  const Save workbook = [](const QString& target) {
    WorkbookWriter writer(target);
    return writer.AddSheet(QStringLiteral("表")) && writer.Close();
  };
  const struct {
    const char* name;
    const Save* save;
    int old;  // -1: no file there before
    int expected;
  } cases[] = {
      {"copy.xlsx", &copy, -1, 0600},  {"copy-over.xlsx", &copy, 0640, 0640},
      {"write.txt", &write, -1, 0600}, {"write-over.txt", &write, 0664, 0664},
      {"book.xlsx", &workbook, -1, 0600}, {"book-over.xlsx", &workbook, 0644, 0644},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString target = Outside(QStringLiteral("chosen/") + QLatin1String(c.name));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
    if (c.old >= 0) {
      ASSERT_NO_FATAL_FAILURE(Touch(target));
      ASSERT_TRUE(FileModes::SetMode(target, c.old));
    }
    ASSERT_TRUE((*c.save)(target));
    EXPECT_EQ(Octal(FileModes::ModeOf(target)), Octal(c.expected));
  }
}

}  // namespace
