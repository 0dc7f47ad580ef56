// A place the user chose to write is judged by what the system will write there, not by how it is
// spelt: a link, "..", a relative path and a folder mounted again elsewhere all lead to the books.

#include <sys/mount.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/DbConnection.h"
#include "data/KeptFiles.h"
#include "data/ProgramFolder.h"
#include "support/TempProgramFolder.h"

namespace {

class KeptFilesTest : public TempProgramFolder {
 protected:
  // Lays out one set, 乙 with its year 2026, inside the program folder, and a second temporary
  // folder outside it with the user's own files and links leading back in. The order matters: the
  // year file gets its name and year before it is copied, so both backups carry them.
  void SetUp() override {
    TempProgramFolder::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be asked for
    // here before building on a folder that may not be there.
    if (HasFatalFailure()) return;
    yearFile = MakeSetFile(QStringLiteral("乙"), 2026);
    ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("Back/乙"))));
    ASSERT_TRUE(QDir().mkpath(outside.filePath(QStringLiteral("stick"))));
    {
      DbConnection db;
      ASSERT_TRUE(db.Open(yearFile));
      // The refusals expected below name 乙 and 2026. The copy on the stick has no year in its file
      // name or in the list of backups, so the year can come only from this row.
      ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_KJND='2026', AWI_AccountWrapName='乙'")), 1);
    }
    // Backups of 乙's 2026, as the backup makes them: copies of the year file.
    ASSERT_TRUE(QFile::copy(yearFile, PathOf(QStringLiteral("Back/乙/[20260101120000]乙.bak"))));
    ASSERT_TRUE(QFile::copy(yearFile, outside.filePath(QStringLiteral("stick/乙.bak"))));
    // The list has one full path per line, each ended by CR LF. It is what ties the copy on the
    // stick to 乙, as that copy lies outside the program folder.
    Write(PathOf(QStringLiteral("Back/乙/DB_Back.txt")),
          (PathOf(QStringLiteral("Back/乙/[20260101120000]乙.bak")) + QStringLiteral("\r\n") +
           outside.filePath(QStringLiteral("stick/乙.bak")) + QStringLiteral("\r\n"))
              .toUtf8());
    Write(outside.filePath(QStringLiteral("book.xlsx")));
    // QFile::link takes the target first and the link's own path second: toSet, outside, leads to
    // DB/乙.
    ASSERT_TRUE(QFile::link(PathOf(QStringLiteral("DB/乙")), outside.filePath(QStringLiteral("toSet"))));
    ASSERT_TRUE(QFile::link(PathOf(QStringLiteral("DB")), outside.filePath(QStringLiteral("toData"))));
    Write(ProgramFolder::InstanceLockPath());
    // Links to what is not there yet: a writer that follows links (QSaveFile does) makes the file,
    // or writes into the folder, where they point.
    ASSERT_TRUE(QFile::link(PathOf(QStringLiteral("DB/乙/乙_2027.qzr")), outside.filePath(QStringLiteral("toNextYear"))));
    // exp is never created, so a file chosen below this link has neither an existing file nor an
    // existing parent folder to be recognised by.
    ASSERT_TRUE(QFile::link(PathOf(QStringLiteral("DB/乙/exp")), outside.filePath(QStringLiteral("toNewFolder"))));
    // Two hops: toLink leads to toNextYear, which leads to the missing year file. Following one
    // link only would end at a path outside the program folder.
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("toNextYear")), outside.filePath(QStringLiteral("toLink"))));
    // The counterpart to the links above: it dangles too, but into the user's own folder, so a
    // missing target alone must not cause a refusal.
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("stick/none.xlsx")), outside.filePath(QStringLiteral("toMine"))));
  }

  void TearDown() override {
    // One test moves the working folder into DB. The process leaves it before the base class tears
    // down, so that later tests do not start in a folder that is gone.
    QDir::setCurrent(QDir::rootPath());
    TempProgramFolder::TearDown();
  }

  // The parent folder has to exist, as opening a file does not make it. A failed open ends only
  // this function, and the caller carries on unless it checks for a fatal failure.
  static void Write(const QString& path, const QByteArray& bytes = "bytes") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
  }

  QString Out(const char* relative) const { return outside.filePath(QString::fromUtf8(relative)); }

  QTemporaryDir outside;
  QString yearFile;
};

// These constants are compared with the whole first line of a refusal, so any change of wording or
// punctuation in the program's messages has to be made here too.
const QString kYearFile = QStringLiteral("所选文件是账套【乙】2026年度的账套数据，不能用别的文件替换它：");
const QString kConfig = QStringLiteral("所选文件是本程序的配置数据库，用户和密码都在其中，不能用别的文件替换它：");
const QString kInData =
    QStringLiteral("所选位置在本程序保存账套数据的文件夹中，那里只放账套、配置和模板的数据库，不能保存在这里：");
const QString kBackupOfB = QStringLiteral("所选文件是账套【乙】2026年度的备份，不能用别的文件替换它：");
// The backup of 乙's year 2026, and of another year of 乙.
const KeptFiles::Allowance kOwn2026{{QStringLiteral("乙")}, 2026};
const KeptFiles::Allowance kOwn2027{{QStringLiteral("乙")}, 2027};

TEST_F(KeptFilesTest, AFileIsRefusedWhereItWouldReplaceOrJoinWhatTheProgramKeeps) {
  const struct {
    const char* name;
    QString path;
    // Set names and a year, and both must fit the backup. For 乙's backup of 2026, {甲, 2026} and
    // {乙, 2027} are refused, while {乙, 2026} passes, as does {丙 and 乙, 2026}, where one name of
    // several is enough. It opens backups only: the list of backups stays refused even to
    // kOwn2026.
    KeptFiles::Allowance allowance;
    QString firstLine;  // "" where the file may be written
  } cases[] = {
      {"another set's year file", yearFile, {}, kYearFile},
      {"the configuration", PathOf(QStringLiteral("DB/Config/Config.qzr")), {}, kConfig},
      {"the template", PathOf(QStringLiteral("DB/Template/Template.qzr")), {},
       QStringLiteral("所选文件是新建账套所用的模板数据库，不能用别的文件替换它：")},
      {"the statistics", PathOf(QStringLiteral("DB/AccountWrapInfo.qzr")), {},
       QStringLiteral("所选文件是各账套的统计数据库，不能用别的文件替换它：")},
      {"a new file among the databases", PathOf(QStringLiteral("DB/乙/打印.pdf")), {}, kInData},
      {"a new file in a folder not yet there", PathOf(QStringLiteral("DB/乙/exp/乙/x.qzr")), {}, kInData},
      {"through a link to the set's folder", Out("toSet/乙_2026.qzr"), {}, kYearFile},
      {"a new file through a link to the data", Out("toData/乙/new.xlsx"), {}, kInData},
      {"\"..\" after a link", Out("toSet/../Config/Config.qzr"), {}, kConfig},
      {"\"..\" spelt around the data", Out("stick/..") + QLatin1Char('/') + QDir(outside.path()).relativeFilePath(yearFile), {},
       kYearFile},
      {"the program's logs", PathOf(QStringLiteral("Logs/book.xlsx")), {},
       QStringLiteral("所选位置在本程序自己的文件夹中，不能保存在这里：")},
      {"the lock the running copy holds on its folder", ProgramFolder::InstanceLockPath(), {},
       QStringLiteral("所选文件是本程序自己的文件，不能用别的文件替换它：")},
      {"a backup in its folder", PathOf(QStringLiteral("Back/乙/[20260101120000]乙.bak")), {}, kBackupOfB},
      {"a backup in its folder, by another set", PathOf(QStringLiteral("Back/乙/[20260101120000]乙.bak")),
       {{QStringLiteral("甲")}, 2026}, kBackupOfB},
      {"a backup made again by its own set", PathOf(QStringLiteral("Back/乙/[20260101120000]乙.bak")), kOwn2026, {}},
      {"a backup made again by its set under a name since changed",
       PathOf(QStringLiteral("Back/乙/[20260101120000]乙.bak")), {{QStringLiteral("丙"), QStringLiteral("乙")}, 2026}, {}},
      {"the set's backup of another year", PathOf(QStringLiteral("Back/乙/[20260101120000]乙.bak")), kOwn2027,
       kBackupOfB},
      {"the list of backups", PathOf(QStringLiteral("Back/乙/DB_Back.txt")), kOwn2026,
       QStringLiteral("所选文件是账套【乙】的备份清单，不能用别的文件替换它：")},
      {"a new file beside the backups", PathOf(QStringLiteral("Back/乙/打印.pdf")), {}, {}},
      {"a listed backup on a stick", Out("stick/乙.bak"), {}, kBackupOfB},
      {"a listed backup on a stick, made again by its set", Out("stick/乙.bak"), kOwn2026, {}},
      {"a listed backup on a stick, of another year of its set", Out("stick/乙.bak"), kOwn2027, kBackupOfB},
      {"through a link to a year file not yet there", Out("toNextYear"), {}, kInData},
      {"through a link to a link to it", Out("toLink"), {}, kInData},
      {"through a link to a folder not yet there", Out("toNewFolder/x.xlsx"), {}, kInData},
      {"the user's own workbook", Out("book.xlsx"), {}, {}},
      {"through a link to a file of the user's not yet there", Out("toMine"), {}, {}},
      {"a new file of the user's", Out("stick/new/打印.pdf"), {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty answer means the file may be written; otherwise the answer is the message for the
    // user.
    const QString refusal = KeptFiles::RefusalFor(c.path, c.allowance);
    if (c.firstLine.isEmpty()) {
      EXPECT_EQ(refusal, QString());
      continue;
    }
    const QStringList lines = refusal.split(QLatin1Char('\n'));
    // Reason, chosen path and advice make three lines. A fourth may stand before the advice,
    // naming where the path really leads, so the advice is looked up as the last line and not by a
    // fixed index.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first(), c.firstLine);
    // The file as the user chose it, and what to do.
    EXPECT_EQ(lines.at(1), QDir::toNativeSeparators(c.path));
    EXPECT_EQ(lines.last(), QStringLiteral("请选择其它位置。"));
  }
}

TEST_F(KeptFilesTest, WhereTheChoiceIsSpeltOtherwiseTheFileItReachesIsNamed) {
  // toSet leads to DB/乙, so the system takes toSet/.. as DB and reaches DB/Config/Config.qzr.
  // Shortening the text first would drop "toSet/.." and give Config/Config.qzr in the outside
  // folder, which is harmless and would be let through.
  const QString refusal = KeptFiles::RefusalFor(Out("toSet/../Config/Config.qzr"));
  EXPECT_EQ(refusal, kConfig + QLatin1Char('\n') + Out("toSet/../Config/Config.qzr") + QStringLiteral("\n即：") +
                         ProgramFolder::ConfigDbPath() + QStringLiteral("\n请选择其它位置。"));

  // A path relative to the working folder is taken where the system takes it.
  ASSERT_TRUE(QDir::setCurrent(PathOf(QStringLiteral("DB"))));
  // With DB as the working folder this is DB/乙/乙_2026.qzr, the year file itself.
  EXPECT_TRUE(KeptFiles::RefusalFor(QStringLiteral("乙/乙_2026.qzr")).startsWith(kYearFile));
  EXPECT_TRUE(KeptFiles::RefusalFor(QStringLiteral("../Logs/x.pdf")).startsWith(QStringLiteral("所选位置在本程序自己的文件夹中")));
  // This lands directly in the program folder, where a new file is allowed, unlike one in Logs
  // just above.
  EXPECT_EQ(KeptFiles::RefusalFor(QStringLiteral("../x.pdf")), QString());
}

// Stricter than the check for a single file in one respect: a new file beside the backups is
// allowed, but the backup folder and folders below it are refused as a destination. The program
// folder itself is accepted.
TEST_F(KeptFilesTest, AFolderACopyOfTheDataWouldGoBelowIsRefused) {
  const struct {
    const char* name;
    QString folder;
    bool refused;
  } cases[] = {
      {"the data folder", PathOf(QStringLiteral("DB")), true},
      {"a new folder in a set's folder", PathOf(QStringLiteral("DB/乙/exp")), true},
      {"a link to the set's folder", Out("toSet"), true},
      {"a new folder through a link to the data", Out("toData/exp"), true},
      {"the backups", PathOf(QStringLiteral("Back")), true},
      {"a set's backups", PathOf(QStringLiteral("Back/乙/导出")), true},
      {"the program folder", Root(), false},
      {"a folder of the user's", Out("stick/导出"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(!KeptFiles::FolderRefusalFor(c.folder).isEmpty(), c.refused);
  }
}

// A folder mounted a second time elsewhere has no link to give it away: only its identity does,
// however deep below what the program keeps it lies.
TEST_F(KeptFilesTest, TheDataMountedAgainElsewhereIsStillTheData) {
  // A safety copy made before an upgrade, as the start names it for a damaged configuration.
  const QString safety = PathOf(QStringLiteral("Backup/20260101120000"));
  ASSERT_TRUE(QDir().mkpath(safety + QStringLiteral("/Config")));
  // The content is no database, so this copy can be recognised only by where it lies.
  Write(safety + QStringLiteral("/Config/Config.qzr"));
  ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("Back/乙/旧/更旧"))));
  // These bytes cannot be read as a backup, hence the expected message that the year cannot be
  // told. The set's name is still known, although the file lies two folders below Back/乙.
  Write(PathOf(QStringLiteral("Back/乙/旧/更旧/x.bak")));
  const QString kOwn = QStringLiteral("所选位置在本程序自己的文件夹中，不能保存在这里：");
  const struct {
    const char* name;
    QString mounted;   // the folder mounted again
    QString below;     // the file chosen below the mount point
    QString firstLine;
    QString folderBelow;  // a folder an export would go to below the mount point
  } cases[] = {
      {"a set's folder", PathOf(QStringLiteral("DB/乙")), QStringLiteral("乙_2026.qzr"), kYearFile, QStringLiteral("exp")},
      {"a safety copy's folder", safety, QStringLiteral("Config/Config.qzr"), kOwn, QStringLiteral("Config")},
      {"a folder in a safety copy", safety + QStringLiteral("/Config"), QStringLiteral("Config.qzr"), kOwn,
       QStringLiteral("exp")},
      {"a folder deep among a set's backups", PathOf(QStringLiteral("Back/乙/旧/更旧")), QStringLiteral("x.bak"),
       QStringLiteral("所选文件是账套【乙】的备份，读不出它是哪个年度的备份，不能用别的文件替换它："), QStringLiteral("exp")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString mountPoint = Out("mounted");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    // A bind mount shows the same folder at a second path, without a link that could be resolved.
    // If it fails, nothing is mounted, so the test can be skipped without cleaning up.
    if (::mount(QFile::encodeName(c.mounted).constData(), QFile::encodeName(mountPoint).constData(), nullptr, MS_BIND,
                nullptr) != 0) {
      GTEST_SKIP() << "a bind mount needs root";
    }
    // Both answers are fetched while the mount stands and checked only after it is released. An
    // assertion in between could leave the test early with the program's data still mounted inside
    // the temporary folder.
    const QString file = KeptFiles::RefusalFor(mountPoint + QLatin1Char('/') + c.below);
    const QString folder = KeptFiles::FolderRefusalFor(mountPoint + QLatin1Char('/') + c.folderBelow);
    ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
    // The line break in the comparison makes the reason match as a whole line, not just as the
    // start of a longer one.
    EXPECT_TRUE(file.startsWith(c.firstLine + QLatin1Char('\n'))) << file.toStdString();
    // Where it really lies is named.
    EXPECT_TRUE(file.contains(QStringLiteral("即：") + QDir::toNativeSeparators(c.mounted + QLatin1Char('/') + c.below)))
        << file.toStdString();
    EXPECT_FALSE(folder.isEmpty());
  }
}

}  // namespace
