/*
 * Exercises the helpers that make, delete, copy and convert files and folders, each test working
 * on real entries below a temporary program folder. The fixture supplies the means to write files,
 * take away write permission and read contents and log lines back. Most tests check three things:
 * the returned value, what is left on disk, and whether the user was shown a message. Tests that
 * change process-wide state, such as the free-space probe or a signal handler, depend on it being
 * put back afterwards. The last two interrupt a copy, once by refused writes and once with a
 * second process, to see that the target name shows only whole files.
 */
#include "data/FileHelpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/WorkNames.h"
#include "platform/Clock.h"
#include "support/EnvironmentOverride.h"
#include "support/RefusedWrites.h"
#include "support/TempProgramFolder.h"
#include "support/OtherUser.h"

namespace {

// Covers owner, group and others together, so a test can take all write permission away at once or
// check that none is left.
constexpr QFileDevice::Permissions kAnyWrite =
    QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

// Adds file and permission helpers to the temporary program folder, and undoes at the end what a
// test may have changed: the free-space probe and the permissions.
class FileHelpersTest : public TempProgramFolder {
 protected:
  void TearDown() override {
    // A probe may capture locals of its test by reference, so it must not outlive that test.
    // HasRoomForMeasuresTheRealVolume also needs it gone.
    ModFile::SetFreeSpaceProbe({});
    // Read-only folders left by a test must not stop the temporary folder from going away.
    ModCommon::ClearFolderAttr(Root());
    // Removing an entry needs write permission on the folder that holds it, so folders are opened
    // as well as files, and before the base class cleans up.
    OpenFolders(Root());
    TempProgramFolder::TearDown();
  }

  // Opens a folder before listing it, because one that cannot be read or entered would hide its
  // subfolders from the recursion. Links are skipped, so nothing outside the tree has its
  // permissions changed.
  static void OpenFolders(const QString& folder) {
    QFile::setPermissions(folder, QFile::permissions(folder) | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadOwner);
    for (const QFileInfo& sub :
         QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
      OpenFolders(sub.filePath());
    }
  }

  // Writes a file below the program folder, making its folders, and returns its full path.
  QString Write(const QString& relative, const QByteArray& content = "x") const {
    const QString path = PathOf(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // An ASSERT cannot be used here, since it returns without a value and this function returns a
    // path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
    file.write(content);
    return path;
  }

  QString MakeFolder(const QString& relative) const {
    const QString path = PathOf(relative);
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
  }

  // A file that cannot be opened gives "<missing>", so a test can tell it from an empty file and
  // can list expected absence in the same table as expected content.
  static QByteArray Content(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  // The "user" flags read back from a file are written as the owner's bits, so they go too.
  static void MakeReadOnly(const QString& path) {
    ASSERT_TRUE(
        QFile::setPermissions(path, QFile::permissions(path) & ~kAnyWrite & ~QFile::WriteUser));
    // Reads the permissions back, so a test does not go on with a file that only seemed to be
    // locked.
    ASSERT_FALSE(OwnerMayWrite(path));
  }

  // Looks at the permission bit and does not try to write, since root could write whatever the
  // bits say. A missing file counts as not writable.
  static bool OwnerMayWrite(const QString& path) {
    return QFile::permissions(path).testFlag(QFile::WriteOwner);
  }

  // The log is named for its day, so tests that count lines need the program's clock to stand at
  // 31 March 2009.
  QStringList LogLines() const { return ReadLines(QStringLiteral("Logs/20090331.log")); }
};

// --- existence --------------------------------------------------------------------------------

TEST_F(FileHelpersTest, ExistenceTellsFilesFromFolders) {
  const QString file = Write(QStringLiteral("work/a.txt"));
  const QString folder = MakeFolder(QStringLiteral("work/sub"));
  struct Case {
    QString path;
    bool isFile;
    bool isFolder;
  };
  const Case cases[] = {
      {file, true, false},
      {folder, false, true},
      {PathOf(QStringLiteral("work/missing.txt")), false, false},
      {QString(), false, false},
  };
  // Both file checks must agree on each path, and a folder must not pass for a file. The empty
  // path is neither.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(ModCommon::FileExists(c.path), c.isFile);
    EXPECT_EQ(ModCommon::IsFileExist(c.path), c.isFile);
    EXPECT_EQ(ModCommon::FolderExists(c.path), c.isFolder);
  }
}

// --- CreateFolder -----------------------------------------------------------------------------

TEST_F(FileHelpersTest, CreateFolderMakesEveryMissingLevel) {
  MakeFolder(QStringLiteral("one"));
  // The log may already hold lines, so the tests compare counts before and after and do not expect
  // an empty log.
  const int before = LogLines().size();

  EXPECT_TRUE(ModCommon::CreateFolder(PathOf(QStringLiteral("one/two/three"))));
  EXPECT_TRUE(QFileInfo(PathOf(QStringLiteral("one/two/three"))).isDir());
  // A path that is already there is success too.
  EXPECT_TRUE(ModCommon::CreateFolder(PathOf(QStringLiteral("one/two"))));
  // Neither making folders nor finding them already there writes to the log.
  EXPECT_EQ(LogLines().size(), before);
}

TEST_F(FileHelpersTest, CreateFolderUnderAFileFailsWithOneLogLine) {
  Write(QStringLiteral("work/plain"));
  // The last case is the file itself: something already standing at the path is success only when
  // it is a folder.
  const struct {
    const char* path;
  } cases[] = {{"work/plain/child"}, {"work/plain/child/grandchild"}, {"work/plain"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const int before = LogLines().size();
    EXPECT_FALSE(ModCommon::CreateFolder(PathOf(QString::fromLatin1(c.path))));
    const QStringList lines = LogLines();
    // Stops here when no line was added, because the checks below read the last line.
    ASSERT_EQ(lines.size(), before + 1);
    const QString& line = lines.last();
    EXPECT_TRUE(line.contains(QStringLiteral("Err in CreateFolder Description is: ")))
        << line.toStdString();
    // A substring check: a line naming work/plain/child passes too, as that path begins with the
    // blocking file's.
    EXPECT_TRUE(line.contains(PathOf(QStringLiteral("work/plain")))) << line.toStdString();
    // The expected time is taken after the call, so this holds only while the program's clock does
    // not move between the two.
    EXPECT_TRUE(
        line.endsWith(QStringLiteral(" DateTime:") + ModCommon::GeneralDateTime(Platform::Now())))
        << line.toStdString();
  }
}

// Permission bits do not stop root: the test runs as another user.
TEST_F(FileHelpersTest, CreateFolderUnderAReadOnlyFolderFailsAndKeepsWhatItMade) {
  OtherUser::RunAsColleague(Root(), [this] {
    const QString locked = MakeFolder(QStringLiteral("locked"));
    MakeReadOnly(locked);
    const int before = LogLines().size();

    EXPECT_FALSE(ModCommon::CreateFolder(PathOf(QStringLiteral("locked/inner/deeper"))));
    // Two levels are missing, yet one line is logged: the work stops at the first level that
    // cannot be made.
    EXPECT_EQ(LogLines().size(), before + 1);

    // A failure further down keeps the levels already made.
    const QString open = MakeFolder(QStringLiteral("open"));
    EXPECT_TRUE(ModCommon::CreateFolder(open + QStringLiteral("/made")));
    MakeReadOnly(open + QStringLiteral("/made"));
    EXPECT_FALSE(ModCommon::CreateFolder(open + QStringLiteral("/made/blocked")));
    EXPECT_TRUE(QFileInfo(open + QStringLiteral("/made")).isDir());
  });
}

// --- DeleteFolder -----------------------------------------------------------------------------

TEST_F(FileHelpersTest, DeleteFolderRemovesEverythingReadOnlyIncluded) {
  const QString folder = MakeFolder(QStringLiteral("Back/Acme"));
  MakeReadOnly(Write(QStringLiteral("Back/Acme/Acme_2009.qzr")));
  Write(QStringLiteral("Back/Acme/.hidden"));
  MakeReadOnly(Write(QStringLiteral("Back/Acme/old/Acme_2008.qzr")));
  // Locked last, because the file inside had to be written first. Deleting that file now needs the
  // folder's own write permission back, not only the file's.
  MakeReadOnly(PathOf(QStringLiteral("Back/Acme/old")));

  EXPECT_TRUE(ModCommon::DeleteFolder(folder));
  EXPECT_FALSE(QFileInfo::exists(folder));
  // Only the named folder goes; its parent stays.
  EXPECT_TRUE(QFileInfo(PathOf(QStringLiteral("Back"))).isDir());
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(FileHelpersTest, DeleteFolderRefusesWhatIsNotAFolderOfItsOwn) {
  const QString file = Write(QStringLiteral("work/file.txt"));
  const QString target = MakeFolder(QStringLiteral("elsewhere"));
  const QString kept = Write(QStringLiteral("elsewhere/keep.txt"));
  const QString link = PathOf(QStringLiteral("work/link"));
  // A link to a folder looks like a folder when followed. Deleting through it would take keep.txt,
  // which lies outside the named path.
  ASSERT_TRUE(QFile::link(target, link));

  EXPECT_FALSE(ModCommon::DeleteFolder(PathOf(QStringLiteral("work/missing"))));
  EXPECT_FALSE(ModCommon::DeleteFolder(file));
  EXPECT_FALSE(ModCommon::DeleteFolder(link));
  // Qt reads an empty folder path as the current folder, so it has to be refused explicitly and
  // not passed on.
  EXPECT_FALSE(ModCommon::DeleteFolder(QString()));
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_TRUE(QFileInfo::exists(kept));
  EXPECT_TRUE(prompter.Messages().empty());
}

// --- attributes -------------------------------------------------------------------------------

TEST_F(FileHelpersTest, SetFileAttrHonoursOnlyTheReadOnlyBit) {
  const QString file = Write(QStringLiteral("work/a.qzr"));
  struct Case {
    int attributes;
    bool writable;
  };
  // All rows work on the same file, and each expects the opposite of what the row before left
  // behind, starting from a writable file. A call that did nothing would therefore fail in every
  // row. Keep the two results alternating when adding a row.
  const Case cases[] = {
      {ModCommon::FileAttr::ReadOnly, false},
      {ModCommon::FileAttr::Normal, true},
      {ModCommon::FileAttr::ReadOnly | ModCommon::FileAttr::Archive, false},
      {ModCommon::FileAttr::Hidden | ModCommon::FileAttr::System, true},
      {ModCommon::FileAttr::ReadOnly | ModCommon::FileAttr::Hidden, false},
      {ModCommon::FileAttr::Archive, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    EXPECT_TRUE(ModCommon::SetFileAttr(file, c.attributes));
    const QFileDevice::Permissions permissions = QFile::permissions(file);
    if (c.writable) {
      EXPECT_TRUE(permissions.testFlag(QFile::WriteOwner));
    } else {
      // Read-only means that no class of user may write, while the writable case asks only for the
      // owner's bit.
      EXPECT_FALSE(permissions & kAnyWrite);
    }
    EXPECT_TRUE(permissions.testFlag(QFile::ReadOwner));
  }
}

TEST_F(FileHelpersTest, SetFileAttrWithoutAFileFails) {
  EXPECT_FALSE(ModCommon::SetFileAttr(PathOf(QStringLiteral("work/missing")), 0));
  // A folder is refused although it exists; these attributes are set on files only.
  EXPECT_FALSE(ModCommon::SetFileAttr(MakeFolder(QStringLiteral("work/folder")), 1));
}

TEST_F(FileHelpersTest, ClearFolderAttrMakesEveryFileBelowWritable) {
  // The files lie at three depths, and one is hidden because a plain Qt folder listing leaves such
  // names out.
  const QString files[] = {
      Write(QStringLiteral("Back/top.qzr")),
      Write(QStringLiteral("Back/.hidden")),
      Write(QStringLiteral("Back/a/mid.qzr")),
      Write(QStringLiteral("Back/a/b/deep.qzr")),
  };
  for (const QString& f : files) MakeReadOnly(f);

  ModCommon::ClearFolderAttr(PathOf(QStringLiteral("Back")));
  for (const QString& f : files) EXPECT_TRUE(OwnerMayWrite(f)) << f.toStdString();

  ModCommon::ClearFolderAttr(PathOf(QStringLiteral("missing")));  // nothing to do, no harm
}

// --- special folders and names ----------------------------------------------------------------

TEST_F(FileHelpersTest, SpecialFoldersComeWithoutTrailingSlash) {
  // Both variables end in a slash on purpose, so the results show that it is dropped.
  const EnvironmentOverride cache("XDG_CACHE_HOME", Root() + QStringLiteral("/cache/"));
  const EnvironmentOverride temp("TMPDIR", Root() + QStringLiteral("/tmp/"));
  MakeFolder(QStringLiteral("tmp"));

  // Windows and System lead to the same place, the user's cache folder.
  EXPECT_EQ(ModCommon::GetSpecialFolder(ModCommon::SpecialFolder::Windows),
            Root() + QStringLiteral("/cache"));
  EXPECT_EQ(ModCommon::GetSpecialFolder(ModCommon::SpecialFolder::System),
            Root() + QStringLiteral("/cache"));
  EXPECT_EQ(ModCommon::GetSpecialFolder(ModCommon::SpecialFolder::Temporary),
            Root() + QStringLiteral("/tmp"));
  // A number that stands for no known folder gives an empty path and does not fall back to another
  // folder.
  EXPECT_EQ(ModCommon::GetSpecialFolder(7), QString());
}

TEST(CleanFileName, DropsTheForbiddenCharactersOnly) {
  struct Case {
    QString in;
    QString out;
  };
  // Full-width look-alikes stay, since only the ASCII characters are forbidden. A name made up of
  // nothing else becomes empty, so a caller must be ready for an empty result.
  const Case cases[] = {
      {QStringLiteral("a\\b/c:d*e?f\"g|h<i>j'k"), QStringLiteral("abcdefghijk")},
      {QStringLiteral("'华东'贸易有限公司"), QStringLiteral("华东贸易有限公司")},
      {QStringLiteral("全角：＊？＂｜＜＞．名"), QStringLiteral("全角：＊？＂｜＜＞．名")},
      {QStringLiteral("Acme_2009.qzr"), QStringLiteral("Acme_2009.qzr")},
      {QStringLiteral("\\/:*?\"|<>'"), QString()},
      {QString(), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.toStdString());
    QString text = c.in;
    // The function changes its argument and also returns the result, so both are compared.
    EXPECT_EQ(ModCommon::CleanFileName(text), c.out);
    EXPECT_EQ(text, c.out);
  }
}

TEST(SplitFileName, SplitsAtTheLastDotOfTheFinalName) {
  struct Case {
    QString in;
    std::optional<std::pair<QString, QString>> out;  // extension, stem
  };
  // Dots in folder names do not count: "/a.b/file" has no extension. A final dot gives an empty
  // extension, which differs from having none, and the ".." of "/a/.." is not split at all.
  const Case cases[] = {
      {QStringLiteral("/home/u/.local/share/quorvane/DB/Acme/Acme_2009.mdb"),
       std::pair{QStringLiteral("mdb"),
                 QStringLiteral("/home/u/.local/share/quorvane/DB/Acme/Acme_2009")}},
      {QStringLiteral("Acme.2009.qzr"),
       std::pair{QStringLiteral("qzr"), QStringLiteral("Acme.2009")}},
      {QStringLiteral("/a.b/file.txt"),
       std::pair{QStringLiteral("txt"), QStringLiteral("/a.b/file")}},
      {QStringLiteral("trailing."), std::pair{QString(), QStringLiteral("trailing")}},
      {QStringLiteral("/a.b/file"), std::nullopt},
      {QStringLiteral("/a.b/"), std::nullopt},
      {QStringLiteral("noextension"), std::nullopt},
      {QStringLiteral("/a/.."), std::nullopt},
      {QString(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.toStdString());
    const std::optional<ModFile::SplitName> split = ModFile::SplitFileName(c.in);
    ASSERT_EQ(split.has_value(), c.out.has_value());
    // Both sides agree that there is no split, so there is nothing to compare.
    if (!split) continue;
    EXPECT_EQ(split->extension, c.out->first);
    EXPECT_EQ(split->stem, c.out->second);
  }
}

// --- legacy conversion ------------------------------------------------------------------------

TEST_F(FileHelpersTest, DeleteIfConvertedNeedsTheConvertedTwin) {
  const QString converted = Write(QStringLiteral("DB/Acme/Acme_2009.mdb"));
  Write(QStringLiteral("DB/Acme/Acme_2009.qzr"), "converted");
  MakeReadOnly(converted);
  const QString alone = Write(QStringLiteral("DB/Acme/Acme_2008.mdb"));
  const QString twin = PathOf(QStringLiteral("DB/Acme/Acme_2009.qzr"));
  const QString bare = Write(QStringLiteral("DB/Acme/README"));
  // README gets a .qzr neighbour so that its refusal below comes from its missing .mdb extension
  // and not from a missing twin.
  Write(QStringLiteral("DB/Acme/README.qzr"));

  // The legacy file is read-only here and must go all the same.
  EXPECT_TRUE(ModFile::DeleteIfConverted(converted));
  EXPECT_FALSE(QFileInfo::exists(converted));

  EXPECT_FALSE(ModFile::DeleteIfConverted(alone));
  EXPECT_TRUE(QFileInfo::exists(alone));
  // The converted file is its own twin and must survive.
  EXPECT_FALSE(ModFile::DeleteIfConverted(twin));
  EXPECT_EQ(Content(twin), "converted");
  EXPECT_FALSE(ModFile::DeleteIfConverted(bare));
  EXPECT_TRUE(QFileInfo::exists(bare));
  EXPECT_FALSE(ModFile::DeleteIfConverted(PathOf(QStringLiteral("DB/Acme/Gone_2007.mdb"))));
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(FileHelpersTest, DeleteIfConvertedTellsWhenTheLegacyEntryWillNotGo) {
  // A folder under the legacy name cannot be removed like a file, even by root.
  Write(QStringLiteral("DB/Acme/Acme_2009.mdb/inside"));
  // The twin has to exist, or the call would stop before it tries the removal that this test is
  // about.
  Write(QStringLiteral("DB/Acme/Acme_2009.qzr"));
  const QString legacy = PathOf(QStringLiteral("DB/Acme/Acme_2009.mdb"));

  EXPECT_FALSE(ModFile::DeleteIfConverted(legacy));
  // Exactly one message must be there before the first is read; front() on an empty list would be
  // undefined.
  ASSERT_EQ(prompter.Messages().size(), 1u);
  const ScriptedPrompter::Shown& shown = prompter.Messages().front();
  EXPECT_EQ(shown.caption, ModCommon::AppTitle);
  EXPECT_EQ(shown.style, Msg::OKOnly);
  EXPECT_TRUE(shown.text.contains(legacy)) << shown.text.toStdString();
  EXPECT_TRUE(QFileInfo(legacy).isDir());
}

TEST_F(FileHelpersTest, ConvertLegacyFilesRenamesOrDropsEveryLowerCaseMdb) {
  MakeReadOnly(Write(QStringLiteral("DB/Acme/Acme_2008.mdb"), "2008 legacy"));
  Write(QStringLiteral("DB/Acme/Acme_2009.mdb"), "2009 legacy");
  Write(QStringLiteral("DB/Acme/Acme_2009.qzr"), "2009 converted");
  Write(QStringLiteral("DB/Acme/Acme_2010.MDB"), "capitals");
  Write(QStringLiteral("DB/Acme/notes.txt"), "notes");
  Write(QStringLiteral("DB/Acme/Back/Acme_2007.mdb"), "2007 legacy");
  Write(QStringLiteral("DB/Acme/Old.mdb/Inner_2006.mdb"), "2006 legacy");

  ModFile::ConvertLegacyFiles(PathOf(QStringLiteral("DB/Acme")));

  // Without a twin the legacy file is renamed and keeps its content, as in 2008. With a twin the
  // legacy file is dropped and the converted content stays, as in 2009. The extension is matched
  // in lower case only, so Acme_2010.MDB is left alone. Subfolders are searched too, even one
  // whose own name ends in .mdb.
  const struct {
    const char* path;
    QByteArray content;  // "<missing>" when the file must be gone
  } expected[] = {
      {"DB/Acme/Acme_2008.qzr", "2008 legacy"},
      {"DB/Acme/Acme_2008.mdb", "<missing>"},
      {"DB/Acme/Acme_2009.qzr", "2009 converted"},
      {"DB/Acme/Acme_2009.mdb", "<missing>"},
      {"DB/Acme/Acme_2010.MDB", "capitals"},
      {"DB/Acme/Acme_2010.qzr", "<missing>"},
      {"DB/Acme/notes.txt", "notes"},
      {"DB/Acme/Back/Acme_2007.qzr", "2007 legacy"},
      {"DB/Acme/Back/Acme_2007.mdb", "<missing>"},
      {"DB/Acme/Old.mdb/Inner_2006.qzr", "2006 legacy"},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(Content(PathOf(QString::fromLatin1(e.path))), e.content) << e.path;
  }
  // A folder that happens to carry the legacy extension is not a database.
  EXPECT_TRUE(QFileInfo(PathOf(QStringLiteral("DB/Acme/Old.mdb"))).isDir());
  // The 2008 file was read-only before; a renamed file must end up writable.
  EXPECT_TRUE(OwnerMayWrite(PathOf(QStringLiteral("DB/Acme/Acme_2008.qzr"))));
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(FileHelpersTest, ConvertDataFolderWorksOnTheDbFolder) {
  Write(QStringLiteral("DB/Acme/Acme_2009.mdb"), "legacy");
  Write(QStringLiteral("Back/Acme_2009.mdb"), "outside");

  ModFile::ConvertDataFolder();
  EXPECT_EQ(Content(PathOf(QStringLiteral("DB/Acme/Acme_2009.qzr"))), "legacy");
  EXPECT_EQ(Content(PathOf(QStringLiteral("Back/Acme_2009.mdb"))), "outside");

  // With the DB folder gone, the conversion has nothing to do and must not create the folder
  // again.
  ASSERT_TRUE(ModCommon::DeleteFolder(PathOf(QStringLiteral("DB"))));
  ModFile::ConvertDataFolder();
  EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("DB"))));
}

// --- room and copies --------------------------------------------------------------------------

TEST_F(FileHelpersTest, HasRoomForNeedsMoreFreeBytesThanTheFileHolds) {
  const QString file = Write(QStringLiteral("work/Acme_2009.qzr"), QByteArray(100, 'x'));
  // None of these three levels exists, so the search for a folder to measure has to climb up to
  // the program folder.
  const QString missing = PathOf(QStringLiteral("NoSuchFolder/Acme/2009"));
  QString asked;
  qint64 free = 0;
  // The probe captures by reference: the loop below changes what it reports through free and reads
  // back through asked which folder it was given.
  ModFile::SetFreeSpaceProbe([&](const QString& folder) {
    asked = folder;
    return free;
  });
  const struct {
    qint64 free;
    bool room;
  } cases[] = {{99, false}, {100, false}, {101, true}, {-1, true}};  // unknown: let the copy speak
  // The file holds 100 bytes. With 100 free the answer is no, and 101 is the first amount that
  // will do.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.free);
    free = c.free;
    EXPECT_EQ(ModFile::HasRoomFor(file, missing), c.room);
    // The volume is looked up at the nearest folder that exists.
    EXPECT_EQ(asked, Root());
  }
}

// No probe is set, so the free space comes from the file system itself, again for a folder that
// does not exist yet.
TEST_F(FileHelpersTest, HasRoomForMeasuresTheRealVolume) {
  const QString file = Write(QStringLiteral("work/small"), "tiny");
  EXPECT_TRUE(ModFile::HasRoomFor(file, PathOf(QStringLiteral("not/yet/there"))));
}

TEST_F(FileHelpersTest, ACopyOfAReadOnlyFileIsWritableOnlyWhenAskedFor) {
  const QString source = Write(QStringLiteral("cd/Acme.xlsx"), "workbook");
  MakeReadOnly(source);
  // The function pointer lets both ways of copying run through the same checks, which differ only
  // in the permission expected on the copy.
  struct Case {
    const char* target;
    bool (*copy)(const QString&, const QString&, QString*);
    bool writable;
  };
  const Case cases[] = {
      {"kept/Acme.xlsx", &ModCommon::CopyWhole, false},
      {"own/Acme.xlsx", &ModCommon::CopyWholeWritable, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const QString target = PathOf(QString::fromLatin1(c.target));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
    QString why;
    ASSERT_TRUE(c.copy(source, target, &why)) << why.toStdString();
    EXPECT_EQ(Content(target), "workbook");
    EXPECT_EQ(OwnerMayWrite(target), c.writable);
    // Hidden entries are listed too, so a temporary file left beside the copy would be noticed.
    EXPECT_EQ(QDir(QFileInfo(target).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Acme.xlsx")});
  }
}

TEST_F(FileHelpersTest, CopyToFolderCreatesTheFolderAndReplacesAnOldCopy) {
  const QString source = Write(QStringLiteral("DB/Acme/Acme_2009.qzr"), "new content");
  const QString folder = PathOf(QStringLiteral("Back/Acme"));

  // The target folder does not exist yet and is made by the call.
  ASSERT_TRUE(ModFile::CopyToFolder(source, folder));
  const QString target = folder + QStringLiteral("/Acme_2009.qzr");
  EXPECT_EQ(Content(target), "new content");

  Write(QStringLiteral("DB/Acme/Acme_2009.qzr"), "newer content");
  // An old copy that is read-only must still be replaced, as a backup of a read-only file would
  // otherwise block the next one.
  MakeReadOnly(target);
  ASSERT_TRUE(ModFile::CopyToFolder(source, folder));
  EXPECT_EQ(Content(target), "newer content");
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("Acme_2009.qzr")});
  // The source must come through both copies unchanged.
  EXPECT_EQ(Content(source), "newer content");
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(FileHelpersTest, CopyToFolderOntoItselfKeepsTheFile) {
  const QString source = Write(QStringLiteral("Back/Acme_2009.qzr"), "only copy");
  // Source and target are the same file. Opening the target for writing first would empty the only
  // copy, so the call has to notice this and report success.
  EXPECT_TRUE(ModFile::CopyToFolder(source, PathOf(QStringLiteral("Back"))));
  EXPECT_EQ(Content(source), "only copy");
}

TEST_F(FileHelpersTest, CopyToFolderWithoutRoomSaysNothing) {
  const QString source = Write(QStringLiteral("DB/Acme/Acme_2009.qzr"), "12345");
  const QString old = Write(QStringLiteral("Back/Acme_2009.qzr"), "old");
  // The file holds 5 bytes and 5 are free, which is not enough because the free space must be
  // larger than the file.
  ModFile::SetFreeSpaceProbe([](const QString&) { return qint64{5}; });

  EXPECT_FALSE(ModFile::CopyToFolder(source, PathOf(QStringLiteral("Back"))));
  EXPECT_FALSE(ModFile::CopyToFolder(source, PathOf(QStringLiteral("Back/New"))));
  EXPECT_EQ(Content(old), "old");
  // The room is checked before the folder is made, so a refused copy leaves no empty folder
  // behind.
  EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("Back/New"))));
  // Lack of room is told only by the returned false, unlike the failures in the next test, so a
  // caller that wants the user to know must say so itself.
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(FileHelpersTest, CopyToFolderShowsWhyItFailed) {
  const QString source = Write(QStringLiteral("DB/Acme/Acme_2009.qzr"), "content");
  Write(QStringLiteral("work/plain"));
  // A folder standing where the copy should go: nothing may be replaced.
  Write(QStringLiteral("Back/Acme_2009.qzr/inside"), "kept");
  const struct {
    const char* why;
    QString file;
    QString folder;
  } cases[] = {
      {"source missing", PathOf(QStringLiteral("DB/Acme/Acme_1999.qzr")),
       PathOf(QStringLiteral("Back"))},
      {"folder is a file", source, PathOf(QStringLiteral("work/plain"))},
      {"folder below a file", source, PathOf(QStringLiteral("work/plain/sub"))},
      {"target is a folder", source, PathOf(QStringLiteral("Back"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Messages pile up from case to case, so the list is emptied before each call to make the
    // count of one hold.
    prompter.Clear();
    EXPECT_FALSE(ModFile::CopyToFolder(c.file, c.folder));
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages().front().caption, QStringLiteral("提示信息"));
    EXPECT_EQ(prompter.Messages().front().icon, Msg::Information);
  }
  // The folder that stood in the way keeps its content, and no temporary file is left next to it.
  EXPECT_EQ(Content(PathOf(QStringLiteral("Back/Acme_2009.qzr/inside"))), "kept");
  EXPECT_EQ(QDir(PathOf(QStringLiteral("Back")))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("Acme_2009.qzr")});
}

}  // namespace

// A volume that refuses the last bytes (full, or over quota) must not cost the old copy: the
// temporary file is only renamed into place once everything in it reached the disk.
TEST_F(FileHelpersTest, ARefusedWriteKeepsTheOldFile) {
  const QString source = Write(QStringLiteral("DB/Acme/Acme_2009.qzr"), "new content");
  const QString old = Write(QStringLiteral("Back/Acme_2009.qzr"), "old copy");
  const QString note = Write(QStringLiteral("Back/note.txt"), "old note");
  // Both start as true, so the checks below can pass only if the block really reported two
  // failures.
  bool copied = true;
  bool committed = true;
  {
    // Writes are refused only within this block; the contents are read back after it ends.
    RefusedWrites refused(PathOf(QStringLiteral("Back")));
    copied = ModFile::CopyToFolder(source, PathOf(QStringLiteral("Back")));
    QSaveFile file(note);
    if (file.open(QIODevice::WriteOnly)) {
      file.write("new note");
      committed = ModCommon::CommitWhole(file);
    } else {
      // A refusal may already show when the file is opened; that counts as not committed as well.
      committed = false;
    }
  }
  EXPECT_FALSE(copied);
  EXPECT_FALSE(committed);
  EXPECT_EQ(Content(old), "old copy");
  EXPECT_EQ(Content(note), "old note");
  // The two old files and nothing else: a temporary file left by either attempt would raise the
  // count.
  EXPECT_EQ(QDir(PathOf(QStringLiteral("Back"))).entryList(QDir::Files | QDir::Hidden).size(), 2);
  // The single message comes from CopyToFolder. CommitWhole only returns false, and telling the
  // user is left to its caller.
  EXPECT_EQ(prompter.Messages().size(), 1u) << "the failed copy is told";
}

// A copy another running program is writing is no leftover of a killed writer: the sweep a start
// makes passes over it, and it takes its name once whole. What a killed writer left goes at the
// same sweep.
TEST_F(FileHelpersTest, ASweepPassesOverTheCopyARunningWriterHolds) {
  const QString source = PathOf(QStringLiteral("source"));
  const QString target = PathOf(QStringLiteral("目标.txt"));
  // Carries a temporary name for the same target, but no running process holds it. Write takes a
  // path relative to the program folder, hence only the file name is passed.
  const QString left = Write(QFileInfo(WorkNames::TempBeside(target, QStringLiteral("Lf7Ov3"))).fileName(), "killed");
  // The source a pipe, which this test fills: the writer is caught with its copy half made.
  ASSERT_EQ(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
  const pid_t child = fork();
  // The child leaves through _exit, so it runs none of the test's destructors or clean-up, which
  // would work on the folder the parent still uses.
  if (child == 0) _exit(ModCommon::CopyWhole(source, target) ? 0 : 1);
  // If the child dies early, writing to the pipe would raise SIGPIPE and end the whole test run.
  // Ignored, it becomes a failed write that the checks report.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  int fifo = -1;
  // Opening a pipe for writing without blocking fails until someone has it open for reading.
  // Trying 500 times with 10 ms between gives the child about 5 seconds, where a blocking open
  // could hang for good.
  for (int i = 0; i < 500 && fifo < 0; ++i) {
    fifo = ::open(QFile::encodeName(source).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fifo < 0) ::usleep(10000);
  }
  // The checks from here on do not stop the test: leaving early would skip closing the pipe,
  // collecting the child and restoring the signal handler.
  EXPECT_GE(fifo, 0);
  ::fcntl(fifo, F_SETFL, ::fcntl(fifo, F_GETFL) & ~O_NONBLOCK);
  // More than the copy reads at a time: the first part reaches the copy while the rest waits.
  const QByteArray first(1 << 17, 'f');
  // The pipe blocks again by now, so this waits whenever it is full. The 131072 bytes are twice
  // what a Linux pipe holds by default, so the call returns only after the child has read a good
  // part.
  EXPECT_TRUE(ModCommon::WriteAll(fifo, first.constData(), first.size()));
  // The copy under its temporary name, once the first bytes are in it.
  QString writing;
  for (int i = 0; i < 500 && writing.isEmpty(); ++i) {
    for (const QFileInfo& file : QDir(Root()).entryInfoList(QDir::Files | QDir::Hidden)) {
      // The leftover has a temporary name and content too, so it is excluded by path. A size above
      // zero shows that the child has begun to write.
      if (WorkNames::IsTempBeside(file.fileName()) && file.filePath() != left && file.size() > 0) writing = file.filePath();
    }
    if (writing.isEmpty()) ::usleep(10000);
  }
  EXPECT_FALSE(writing.isEmpty());
  // Runs while the child still waits for the rest of its source, so both kinds of temporary file
  // are present for one sweep.
  ModCommon::RemoveUnfinishedSave(target);
  EXPECT_TRUE(QFileInfo::exists(writing));
  EXPECT_FALSE(QFileInfo::exists(left));
  // The parent holds the only writing end, so closing it right after this gives the child its end
  // of file and lets the copy finish.
  EXPECT_TRUE(ModCommon::WriteAll(fifo, "last", 4));
  ::close(fifo);
  // The child is waited for before the target is read, since the copy takes its final name only at
  // the end.
  int status = 0;
  ::waitpid(child, &status, 0);
  std::signal(SIGPIPE, previous);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Content(target), first + "last");
  // The temporary name is gone because the finished file was moved to the target name.
  EXPECT_FALSE(QFileInfo::exists(writing));
}
