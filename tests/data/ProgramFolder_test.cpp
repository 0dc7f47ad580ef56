#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <utility>

#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/Messages.h"
#include "data/Passwords.h"
#include "data/ProgramFolder.h"
#include "data/YearSchema.h"
#include "support/EnvironmentOverride.h"
#include "support/KillAtStep.h"
#include "support/TempProgramFolder.h"
#include "support/OtherUser.h"

namespace {

class ProgramFolderTest : public TempProgramFolder {
 protected:
  static void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
  }
  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // A database file that opens but already holds a table the first script creates.
  static void WriteClashingDatabase(const QString& path, const QString& table) {
    QFile::remove(path);
    WriteFile(path, {});
    DbConnection db;
    ASSERT_TRUE(db.Open(path, true)) << db.LastError().toStdString();
    ASSERT_GE(db.Execute(QStringLiteral("CREATE TABLE %1 (x)").arg(table)), 0);
  }
  // The first half of a sound copy of the file, as a copy cut short would leave it.
  static void Truncate(const QString& path) {
    const QByteArray whole = ReadFile(path);
    ASSERT_GT(whole.size(), 8192);
    WriteFile(path, whole.left(whole.size() / 2));
  }
  // Whether the file is a database the program can use: its pages sound and every script applied.
  static bool Sound(const QString& path) {
    DbConnection db;
    if (!db.Open(path)) return false;
    const auto check = db.Query(QStringLiteral("PRAGMA quick_check"));
    const auto version = db.Query(QStringLiteral("PRAGMA user_version"));
    return check && check->Value(0, 0).ToString() == QStringLiteral("ok") && version &&
           version->Value(0, 0).ToInt() > 0;
  }
  static void Change(const QString& path, const QString& sql) {
    DbConnection db;
    ASSERT_TRUE(db.Open(path)) << db.LastError().toStdString();
    ASSERT_GE(db.Execute(sql), 0) << db.LastError().toStdString();
  }
  // What the file holds that the scripts do not make, or lacks of what they make; "" for none.
  static std::string ForeignSchema(const QString& path) {
    DbConnection db;
    if (!db.Open(path)) return db.LastError().toStdString();
    QString why;
    return YearSchema::IsOwn(db, QString(), &why) ? std::string() : why.toStdString();
  }
  QStringList Aside(const QString& path) const {
    const QFileInfo info(path);
    return QDir(info.path()).entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files, QDir::Name);
  }
};

TEST_F(ProgramFolderTest, PathsBelowTheProgramFolder) {
  EXPECT_EQ(ProgramFolder::Path(), Root());
  EXPECT_EQ(ProgramFolder::ConfigDbPath(), PathOf(QStringLiteral("DB/Config/Config.qzr")));
  EXPECT_EQ(ProgramFolder::TemplateDbPath(), PathOf(QStringLiteral("DB/Template/Template.qzr")));
  EXPECT_EQ(ProgramFolder::WrapFilePath(QStringLiteral("甲公司"), 2009),
            PathOf(QStringLiteral("DB/甲公司/甲公司_2009.qzr")));
  EXPECT_EQ(ProgramFolder::LogsFolder(), PathOf(QStringLiteral("Logs")));
}

TEST_F(ProgramFolderTest, AFreshFolderGetsTheFourRoleUsers) {
  EXPECT_TRUE(QFile::exists(ProgramFolder::TemplateDbPath()));
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  ASSERT_TRUE(config);
  auto rows = Database::GetTemplateRecordSet(
      QStringLiteral("SELECT USR_Name, USR_Auth, USR_Pwd, USR_Default, USR_Display FROM TBL_User ORDER BY USR_Id"),
      *config);
  ASSERT_TRUE(rows);
  QStringList seen;
  for (; !rows->Eof(); rows->MoveNext()) {
    seen << QStringLiteral("%1 %2 [%3] %4 %5")
                .arg(rows->Field(0).ToString())
                .arg(rows->Field(1).ToInt())
                .arg(rows->Field(2).ToString())
                .arg(rows->Field(3).ToInt())
                .arg(rows->Field(4).ToInt());
  }
  EXPECT_EQ(seen, (QStringList{QStringLiteral("管理员 1 [] 1 1"), QStringLiteral("输入员 2 [] 0 1"),
                               QStringLiteral("审核员 3 [] 0 1"), QStringLiteral("主管 4 [] 0 1")}));
}

TEST_F(ProgramFolderTest, PreparingAgainKeepsWhatIsThere) {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  ASSERT_TRUE(config);
  ASSERT_EQ(Database::ExecuteTemplate(QStringLiteral("UPDATE TBL_User SET USR_Pwd='secret' WHERE USR_Id=4"), *config), 1);
  Database::ReleaseConnection(config);

  ASSERT_TRUE(ProgramFolder::Prepare());
  config = Database::GetTemplateConnect(Database::ConfigKind);
  ASSERT_TRUE(config);
  EXPECT_EQ(Database::GetTemplateValue(QStringLiteral("SELECT count(*) FROM TBL_User"), *config).ToInt(), 4);
  // The password is kept, no longer as typed: the same one logs on.
  EXPECT_EQ(Passwords::Check(Database::GetTemplateValue(QStringLiteral("SELECT USR_Pwd FROM TBL_User WHERE USR_Id=4"),
                                                        *config)
                                 .ToString(),
                             QStringLiteral("secret")),
            Passwords::Verdict::Right);
}

// A close copies the operation log into upload/ and takes a missing folder for an unreachable
// management end: the folders an installation has are there from the first start on.
TEST_F(ProgramFolderTest, TheInstallationsFoldersAreMadeAtEveryStartAndNoneBlocksIt) {
  const QStringList folders{ProgramFolder::LogsFolder(), ProgramFolder::BackFolder(), ProgramFolder::UploadFolder()};
  for (const QString& folder : folders) EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
  EXPECT_EQ(ProgramFolder::UploadFolder(), ProgramFolder::Path() + QStringLiteral("/upload"));

  for (const QString& folder : folders) ASSERT_TRUE(QDir(folder).removeRecursively());
  ASSERT_TRUE(ProgramFolder::Prepare());
  for (const QString& folder : folders) EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();

  // A file where a folder belongs is no reason to refuse the start.
  ASSERT_TRUE(QDir(ProgramFolder::UploadFolder()).removeRecursively());
  WriteFile(ProgramFolder::UploadFolder(), "not a folder");
  QString error;
  EXPECT_TRUE(ProgramFolder::Prepare(&error)) << error.toStdString();
}

TEST_F(ProgramFolderTest, AMissingDatabaseIsMadeAgainAndAStaleHalfMadeOneIgnored) {
  ASSERT_TRUE(QFile::remove(ProgramFolder::TemplateDbPath()));
  QFile stale(ProgramFolder::TemplateDbPath() + QStringLiteral(".new"));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("half");
  stale.close();

  ASSERT_TRUE(ProgramFolder::Prepare());
  EXPECT_FALSE(QFile::exists(ProgramFolder::TemplateDbPath() + QStringLiteral(".new")));
  auto templ = Database::GetTemplateConnect(Database::TemplateKind);
  ASSERT_TRUE(templ);
  EXPECT_TRUE(Database::GetTemplateRecordSet(QStringLiteral("SELECT * FROM TBL_BillDetail"), *templ));
}

TEST_F(ProgramFolderTest, AnEmptyDatabaseIsBroughtUpToDate) {
  ASSERT_TRUE(QFile::remove(ProgramFolder::ConfigDbPath()));
  QFile empty(ProgramFolder::ConfigDbPath());
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  ASSERT_TRUE(ProgramFolder::Prepare());
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  ASSERT_TRUE(config);
  EXPECT_EQ(Database::GetTemplateValue(QStringLiteral("SELECT count(*) FROM TBL_User"), *config).ToInt(), 4);
  EXPECT_GT(Database::GetTemplateValue(QStringLiteral("PRAGMA user_version"), *config).ToInt(), 0);
}

// An empty file at the place of a database made from scripts is none of another kind: it is filled.
TEST_F(ProgramFolderTest, AnEmptyTemplateOrStatisticsIsBroughtUpToDate) {
  for (const QString& path : {ProgramFolder::TemplateDbPath(), ProgramFolder::StatisticsDbPath()}) {
    SCOPED_TRACE(path.toStdString());
    WriteFile(path, {});
    QString error;
    ProgramFolder::Repairs repairs;
    ASSERT_TRUE(ProgramFolder::Prepare(&error, &repairs)) << error.toStdString();
    EXPECT_TRUE(Sound(path));
    EXPECT_TRUE(repairs.setAside.isEmpty());
  }
}

TEST_F(ProgramFolderTest, AFolderThatCannotBeMadeIsReported) {
  QFile blocker(PathOf(QStringLiteral("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ProgramFolder::SetPath(PathOf(QStringLiteral("blocker/home")));
  QString error;
  EXPECT_FALSE(ProgramFolder::Prepare(&error));
  EXPECT_FALSE(error.isEmpty());
}

// Something other than a file at a database's place (a folder an unpacked archive left under the
// database's name, a pipe) was refused as a database that could not be found, or as one whose
// permissions were to be checked; a link to a file on a disk not connected had an empty file made
// where the link pointed, and a database built there. Each is named for what it is, with the
// remedy, and left as it is.
TEST_F(ProgramFolderTest, AFolderAPipeOrALinkToNothingAtADatabasesPlaceIsNamedForWhatItIs) {
  struct Place {
    QString path;
    QString title;
    QString reset;  // what making it again costs
  };
  const Place places[] = {
      {ProgramFolder::ConfigDbPath(), QStringLiteral("配置数据库"), QStringLiteral("，用户和密码将恢复为初始设置")},
      {ProgramFolder::TemplateDbPath(), QStringLiteral("模板数据库"), QString()},
      {ProgramFolder::StatisticsDbPath(), QStringLiteral("统计数据库"), QString()},
  };
  const QString away = PathOf(QStringLiteral("stick/away.qzr"));
  const auto moveIt = [](const Place& place) -> QString {
    return QStringLiteral("请把它移到别处后重新启动本系统，系统将重新建立") + place.title + place.reset + QStringLiteral("。");
  };
  struct Thing {
    const char* name;
    std::function<void(const QString&)> put;
    std::function<QString(const Place&)> said;  // what follows the place's name
  };
  const Thing things[] = {
      {"a folder",
       [](const QString& path) {
         ASSERT_TRUE(QDir().mkpath(path));
         WriteFile(path + QStringLiteral("/Config.qzr"), "kept");
       },
       [&](const Place& place) -> QString { return QStringLiteral("是一个文件夹，不是数据库文件，无法使用。") + moveIt(place); }},
      {"a pipe", [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
       [&](const Place& place) -> QString { return QStringLiteral("不是普通文件，不是数据库文件，无法使用。") + moveIt(place); }},
      {"a link to a file on a disk not connected", [&](const QString& path) { ASSERT_TRUE(QFile::link(away, path)); },
       [&](const Place& place) -> QString {
         return QStringLiteral("是指向") + away +
                QStringLiteral("的链接，那里没有文件（它所在的磁盘可能没有连接），无法使用。请连接那个磁盘后重新启动本系统；或者") +
                moveIt(place);
       }},
  };
  for (const Place& place : places) {
    for (const Thing& thing : things) {
      SCOPED_TRACE(place.title.toStdString() + ", " + thing.name);
      const QByteArray kept = ReadFile(place.path);
      ASSERT_TRUE(QFile::remove(place.path));
      thing.put(place.path);
      if (HasFatalFailure()) return;
      QString error;
      ProgramFolder::Repairs repairs;
      EXPECT_FALSE(ProgramFolder::Prepare(&error, &repairs));
      EXPECT_EQ(error, place.title + place.path + thing.said(place));
      EXPECT_TRUE(Aside(place.path).isEmpty());
      EXPECT_TRUE(repairs.setAside.isEmpty());
      EXPECT_FALSE(QFileInfo::exists(away));
      if (QFileInfo(place.path).isDir()) {
        EXPECT_EQ(ReadFile(place.path + QStringLiteral("/Config.qzr")), "kept");
        ASSERT_TRUE(QDir(place.path).removeRecursively());
      } else {
        ASSERT_TRUE(QFile::remove(place.path));
      }
      QFile::remove(away);
      WriteFile(place.path, kept);
    }
  }
}

TEST_F(ProgramFolderTest, ADamagedTemplateIsSetAsideAndMadeAgain) {
  struct Case {
    const char* name;
    std::function<void(const QString&)> damage;
  };
  const Case cases[] = {
      {"not a database", [](const QString& p) { WriteFile(p, QByteArray("no database here ").repeated(400)); }},
      {"cut short", [](const QString& p) { Truncate(p); }},
      {"scripts cannot apply", [](const QString& p) { WriteClashingDatabase(p, QStringLiteral("TBL_BillMaster")); }},
      // Sound, and at the scripts' version, yet holding what the scripts never made, which every
      // set made from it would carry.
      {"a trigger of somebody else's",
       [](const QString& p) {
         Change(p, QStringLiteral("CREATE TRIGGER TR_Tenfold AFTER INSERT ON TBL_BillDetail BEGIN "
                                  "UPDATE TBL_BillDetail SET DTL_DebitAmount = DTL_DebitAmount * 10 "
                                  "WHERE DTL_DetailId = new.DTL_DetailId; END"));
       }},
      {"a view", [](const QString& p) { Change(p, QStringLiteral("CREATE VIEW V_Lines AS SELECT * FROM TBL_BillDetail")); }},
      {"a program index under its name in another case",
       [](const QString& p) {
         Change(p, QStringLiteral("DROP INDEX IX_BillDetail_MasterId"));
         Change(p, QStringLiteral("CREATE INDEX ix_billdetail_masterid ON TBL_BillDetail (DTL_MasterId)"));
       }},
  };
  const QString path = ProgramFolder::TemplateDbPath();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& old : Aside(path)) QFile::remove(QFileInfo(path).path() + QLatin1Char('/') + old);
    QFile::remove(PathOf(QStringLiteral("Logs/20090331.log")));
    c.damage(path);
    const QByteArray damaged = ReadFile(path);

    QString error;
    ProgramFolder::Repairs repairs;
    ASSERT_TRUE(ProgramFolder::Prepare(&error, &repairs)) << error.toStdString();
    EXPECT_TRUE(Sound(path));
    EXPECT_EQ(ForeignSchema(path), "");
    const QString aside = path + QStringLiteral(".damaged-20090331102030");
    EXPECT_EQ(ReadFile(aside), damaged);
    EXPECT_EQ(repairs.setAside, QStringList{aside});
    EXPECT_TRUE(repairs.notices.isEmpty());
    const QStringList log = ReadLines(QStringLiteral("Logs/20090331.log"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral("模板数据库") + path + QStringLiteral("已损坏（"))) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains(QStringLiteral("已改名为") + aside + QStringLiteral("，并重新建立。")));
    EXPECT_TRUE(prompter.Messages().empty());
  }
}

// A newer program that shares the folder has brought the template to its own scripts: they are its
// business, and the template stays as it is rather than be made again at every start of each.
TEST_F(ProgramFolderTest, ATemplateANewerProgramMadeIsKept) {
  const QString path = ProgramFolder::TemplateDbPath();
  Change(path, QStringLiteral("CREATE TABLE TBL_Later (X TEXT)"));
  Change(path, QStringLiteral("PRAGMA user_version=%1").arg(ProgramFolder::NewestYearVersion() + 1));
  const QByteArray newer = ReadFile(path);
  ProgramFolder::Repairs repairs;
  ASSERT_TRUE(ProgramFolder::Prepare(nullptr, &repairs));
  EXPECT_EQ(ReadFile(path), newer);
  EXPECT_TRUE(repairs.setAside.isEmpty());
  EXPECT_TRUE(Aside(path).isEmpty());
}

TEST_F(ProgramFolderTest, ASecondDamageInTheSameSecondKeepsTheFirstCopy) {
  const QString path = ProgramFolder::TemplateDbPath();
  WriteFile(path, QByteArray("first ").repeated(200));
  ASSERT_TRUE(ProgramFolder::Prepare());
  WriteFile(path, QByteArray("second ").repeated(200));
  ASSERT_TRUE(ProgramFolder::Prepare());
  EXPECT_EQ(Aside(path), (QStringList{QStringLiteral("Template.qzr.damaged-20090331102030"),
                                      QStringLiteral("Template.qzr.damaged-20090331102030-2")}));
  EXPECT_TRUE(ReadFile(path + QStringLiteral(".damaged-20090331102030")).startsWith("first"));
  EXPECT_TRUE(ReadFile(path + QStringLiteral(".damaged-20090331102030-2")).startsWith("second"));
}

TEST_F(ProgramFolderTest, AJournalLeftByAMissingDatabaseIsNotPlayedIntoTheNewOne) {
  const QString path = ProgramFolder::TemplateDbPath();
  ASSERT_TRUE(QFile::remove(path));
  WriteFile(path + QStringLiteral("-journal"), "pages of another file");
  ASSERT_TRUE(ProgramFolder::Prepare());
  EXPECT_TRUE(Sound(path));
  EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
  EXPECT_EQ(ReadFile(path + QStringLiteral(".damaged-20090331102030-journal")), QByteArray("pages of another file"));
}

TEST_F(ProgramFolderTest, ATemplateRepairKilledHalfWayIsFinishedByTheNextStart) {
  const QString path = ProgramFolder::TemplateDbPath();
  const QByteArray garbage = QByteArray("no database here ").repeated(400);
  const QStringList steps = KillAtEveryStep(
      [&] {
        for (const QString& old : Aside(path)) QFile::remove(QFileInfo(path).path() + QLatin1Char('/') + old);
        WriteFile(path, garbage);
      },
      [] { ProgramFolder::Prepare(); },
      [&](const QString& step) {
        SCOPED_TRACE(step.toStdString());
        ASSERT_TRUE(ProgramFolder::Prepare());
        EXPECT_TRUE(Sound(path));
        const QStringList aside = Aside(path);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(ReadFile(QFileInfo(path).path() + QLatin1Char('/') + aside[0]), garbage);
      });
  EXPECT_FALSE(steps.isEmpty());
}

TEST_F(ProgramFolderTest, ADamagedConfigurationIsRefusedAndLeftAsItIs) {
  struct Case {
    const char* name;
    std::function<void(const QString&)> damage;
  };
  const Case cases[] = {
      {"not a database", [](const QString& p) { WriteFile(p, QByteArray("no database here ").repeated(400)); }},
      {"scripts cannot apply", [](const QString& p) { WriteClashingDatabase(p, QStringLiteral("TBL_User")); }},
  };
  const QString path = ProgramFolder::ConfigDbPath();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.damage(path);
    const QByteArray damaged = ReadFile(path);
    QString error;
    ProgramFolder::Repairs repairs;
    EXPECT_FALSE(ProgramFolder::Prepare(&error, &repairs));
    EXPECT_TRUE(error.startsWith(QStringLiteral("配置数据库") + path + QStringLiteral("已损坏（"))) << error.toStdString();
    // The program never backs it up: the user is not sent to a backup of it.
    EXPECT_TRUE(error.endsWith(QStringLiteral("），无法使用。本系统不备份配置数据库（“备份与恢复”只备份账套）。"
                                              "如果您另外保存过它的副本，可以用副本替换它后重新启动本系统；否则可以"
                                              "把它移到别处后重新启动本系统，系统将重新建立配置数据库，用户和密码将恢复为初始设置。")))
        << error.toStdString();
    EXPECT_EQ(ReadFile(path), damaged);
    EXPECT_TRUE(Aside(path).isEmpty());
    EXPECT_TRUE(prompter.Messages().empty());
  }
}

// The converter's safety copies hold the configuration as it stood before each upgrade: the newest
// whole one is named as the copy to put back; one still being made is not.
TEST_F(ProgramFolderTest, ADamagedConfigurationNamesTheNewestSafetyCopyOfIt) {
  const QString path = ProgramFolder::ConfigDbPath();
  const QString backups = ProgramFolder::BackupFolder();
  for (const QString& stamp : {QStringLiteral("20090101000000"), QStringLiteral("20090301000000"),
                               QStringLiteral("20090301000000-2"), QStringLiteral("20090401000000.part")}) {
    ASSERT_TRUE(QDir().mkpath(backups + QLatin1Char('/') + stamp + QStringLiteral("/Config")));
    ASSERT_TRUE(QFile::copy(path, backups + QLatin1Char('/') + stamp + QStringLiteral("/Config/Config.qzr")));
  }
  // A year file's safety copy alone holds no configuration.
  ASSERT_TRUE(QDir().mkpath(backups + QStringLiteral("/20090501000000/甲公司")));
  WriteFile(path, QByteArray("no database here ").repeated(400));
  QString error;
  ProgramFolder::Repairs repairs;
  EXPECT_FALSE(ProgramFolder::Prepare(&error, &repairs));
  EXPECT_TRUE(error.endsWith(QStringLiteral("），无法使用。本系统不备份配置数据库（“备份与恢复”只备份账套），"
                                            "但升级账套前的安全备份中有它当时的副本：") +
                             backups + QStringLiteral("/20090301000000-2/Config/Config.qzr\n"
                                                      "可以用这个副本替换它后重新启动本系统（此后对用户和密码所作的更改需要重新设置）；"
                                                      "也可以把它移到别处后重新启动本系统，系统将重新建立配置数据库，用户和密码将恢复为初始设置。")))
      << error.toStdString();
}

// A safety copy named as the remedy has to be one: a copy cut short, one with damaged pages, an
// empty file or a database of another kind is passed over for the newest sound one, and is said
// to be damaged, newest first.
TEST_F(ProgramFolderTest, ADamagedConfigurationNamesOnlyASoundSafetyCopyAndSaysWhichAreNot) {
  enum class Copy { Sound, CutShort, DamagedPages, Empty, TemplateInstead, NoUserTables, NoPasswords };
  struct Case {
    const char* name;
    Copy copies[3];  // oldest first
    int named;       // the copy named, or -1
  };
  const Case cases[] = {
      {"every copy sound", {Copy::Sound, Copy::Sound, Copy::Sound}, 2},
      {"the newest cut short", {Copy::Sound, Copy::Sound, Copy::CutShort}, 1},
      {"the newest damaged in its pages", {Copy::Sound, Copy::Sound, Copy::DamagedPages}, 1},
      {"the newest the template, the next empty", {Copy::Sound, Copy::Empty, Copy::TemplateInstead}, 0},
      {"the newest without the users' tables", {Copy::Sound, Copy::Sound, Copy::NoUserTables}, 1},
      // The start would refuse it as it refuses the file it replaces, and name it again.
      {"the newest without the users' passwords", {Copy::Sound, Copy::Sound, Copy::NoPasswords}, 1},
      {"none sound", {Copy::CutShort, Copy::Empty, Copy::DamagedPages}, -1},
  };
  const QString stamps[3] = {QStringLiteral("20090101000000"), QStringLiteral("20090301000000"),
                             QStringLiteral("20090401000000")};
  const QString path = ProgramFolder::ConfigDbPath();
  const QString backups = ProgramFolder::BackupFolder();
  const QByteArray config = ReadFile(path);
  ASSERT_GT(config.size(), 8192);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(backups).removeRecursively();
    QStringList copies;
    for (int i = 0; i < 3; ++i) {
      const QString copy = backups + QLatin1Char('/') + stamps[i] + QStringLiteral("/Config/Config.qzr");
      copies << copy;
      ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path()));
      switch (c.copies[i]) {
        case Copy::Sound: WriteFile(copy, config); break;
        case Copy::CutShort:
          WriteFile(copy, config);
          Truncate(copy);
          break;
        case Copy::DamagedPages: {
          QByteArray bytes = config;
          bytes.replace(4096, bytes.size() - 8192, QByteArray(bytes.size() - 8192, '\x55'));
          WriteFile(copy, bytes);
          break;
        }
        case Copy::Empty: WriteFile(copy, {}); break;
        case Copy::TemplateInstead: WriteFile(copy, ReadFile(ProgramFolder::TemplateDbPath())); break;
        case Copy::NoUserTables:
          WriteClashingDatabase(copy, QStringLiteral("TBL_Memory"));
          Change(copy, QStringLiteral("PRAGMA user_version=5"));
          break;
        case Copy::NoPasswords:
          WriteFile(copy, config);
          Change(copy, QStringLiteral("ALTER TABLE TBL_User DROP COLUMN USR_Pwd"));
          break;
      }
    }
    const QByteArray damaged = QByteArray("no database here ").repeated(400);
    WriteFile(path, damaged);
    QString error;
    ProgramFolder::Repairs repairs;
    EXPECT_FALSE(ProgramFolder::Prepare(&error, &repairs));
    QStringList unsound;
    for (int i = 2; i > c.named; --i) unsound << copies[i];
    const QString afresh = QStringLiteral("把它移到别处后重新启动本系统，系统将重新建立配置数据库，用户和密码将恢复为初始设置。");
    const QString expected =
        c.named < 0
            ? QString(QStringLiteral("），无法使用。本系统不备份配置数据库（“备份与恢复”只备份账套）。升级账套前的安全备份中有它的副本，"
                             "但都已损坏，不能使用：\n") +
                  unsound.join(u'\n') + QStringLiteral("\n如果您另外保存过它的副本，可以用副本替换它后重新启动本系统；否则可以") + afresh)
            : QStringLiteral("），无法使用。本系统不备份配置数据库（“备份与恢复”只备份账套），但升级账套前的安全备份中有它当时的副本：") +
                  copies[c.named] +
                  (unsound.isEmpty() ? QString()
                                     : QStringLiteral("\n更新的安全备份中的副本已损坏，不能使用：\n") + unsound.join(u'\n')) +
                  QStringLiteral("\n可以用这个副本替换它后重新启动本系统（此后对用户和密码所作的更改需要重新设置）；也可以") + afresh;
    EXPECT_TRUE(error.endsWith(expected)) << error.toStdString();
    // The copies are the user's remedy: judging them changes none of them.
    for (int i = 0; i < 3; ++i) {
      if (c.copies[i] == Copy::Sound) {
        EXPECT_EQ(ReadFile(copies[i]), config) << i;
      }
      EXPECT_FALSE(QFileInfo::exists(copies[i] + QStringLiteral("-wal"))) << i;
    }
    EXPECT_EQ(ReadFile(path), damaged);
    WriteFile(path, config);
  }
}

// The engine opens any database, and the scripts of one whose version is above theirs never run: a
// set's year file copied over the configuration (a backup chooser pointed at the wrong folder) was
// taken for it, and the logon offered nobody. Another of the program's databases is named for what
// it is; any other database, or the configuration without a table or column of its own, is damaged.
// Each is refused with the remedy a damaged configuration gets, and left exactly as it is.
TEST_F(ProgramFolderTest, ADatabaseOfAnotherKindAtTheConfigurationsPlaceIsRefusedAndLeftAsItIs) {
  const QString path = ProgramFolder::ConfigDbPath();
  const QByteArray config = ReadFile(path);
  const QString copy = ProgramFolder::BackupFolder() + QStringLiteral("/20090301000000/Config/Config.qzr");
  ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path()));
  WriteFile(copy, config);
  const QString year = MakeSetFile(QStringLiteral("甲公司"), 2009);
  Change(year, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='甲公司', AWI_KJND='2009'"));
  struct Case {
    const char* name;
    std::function<void()> put;
    QString said;  // what follows the file's name
  };
  const Case cases[] = {
      {"a set's year file", [&] { WriteFile(path, ReadFile(year)); },
       QStringLiteral("是账套【甲公司】的2009年度文件，不是配置数据库")},
      {"the template", [&] { WriteFile(path, ReadFile(ProgramFolder::TemplateDbPath())); },
       QStringLiteral("是模板数据库，不是配置数据库")},
      {"the statistics", [&] { WriteFile(path, ReadFile(ProgramFolder::StatisticsDbPath())); },
       QStringLiteral("是统计数据库，不是配置数据库")},
      {"somebody else's database", [&] { WriteClashingDatabase(path, QStringLiteral("Customers")); },
       QStringLiteral("已损坏（含有本程序没有建立的表 Customers）")},
      {"without the users' table",
       [&] {
         WriteFile(path, config);
         Change(path, QStringLiteral("DROP TABLE TBL_User"));
       },
       QStringLiteral("已损坏（缺少本程序建立的表 TBL_User）")},
      {"without the users' passwords",
       [&] {
         WriteFile(path, config);
         Change(path, QStringLiteral("ALTER TABLE TBL_User DROP COLUMN USR_Pwd"));
       },
       QStringLiteral("已损坏（表 TBL_User 缺少本程序建立的列 USR_Pwd）")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.put();
    const QByteArray put = ReadFile(path);
    QString error;
    ProgramFolder::Repairs repairs;
    EXPECT_FALSE(ProgramFolder::Prepare(&error, &repairs));
    EXPECT_EQ(error, QStringLiteral("配置数据库") + path + c.said +
                         QStringLiteral("，无法使用。本系统不备份配置数据库（“备份与恢复”只备份账套），"
                                        "但升级账套前的安全备份中有它当时的副本：") +
                         copy +
                         QStringLiteral("\n可以用这个副本替换它后重新启动本系统（此后对用户和密码所作的更改需要重新设置）；"
                                        "也可以把它移到别处后重新启动本系统，系统将重新建立配置数据库，用户和密码将恢复为初始设置。"));
    EXPECT_EQ(ReadFile(path), put);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-shm")));
    EXPECT_TRUE(Aside(path).isEmpty());
    EXPECT_TRUE(repairs.setAside.isEmpty());
    EXPECT_TRUE(prompter.Messages().empty());
  }
}

// The template and the statistics are made from their scripts alone: another database at their
// place is set aside under a name of its own, as a damaged one is, said for what it is in the log,
// and made again. A set's year file at the template's place would have handed its books to every
// set made from it.
TEST_F(ProgramFolderTest, ADatabaseOfAnotherKindAtADerivedPlaceIsSetAsideAndMadeAgain) {
  const QString year = MakeSetFile(QStringLiteral("甲公司"), 2009);
  Change(year, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='甲公司', AWI_KJND='2009'"));
  struct Case {
    const char* name;
    QString place;
    QString title;
    QString from;
    QString said;
  };
  const Case cases[] = {
      {"a set's year file as the template", ProgramFolder::TemplateDbPath(), QStringLiteral("模板数据库"), year,
       QStringLiteral("是账套【甲公司】的2009年度文件，不是模板数据库")},
      {"a set's year file as the statistics", ProgramFolder::StatisticsDbPath(), QStringLiteral("统计数据库"), year,
       QStringLiteral("是账套【甲公司】的2009年度文件，不是统计数据库")},
      {"the configuration as the statistics", ProgramFolder::StatisticsDbPath(), QStringLiteral("统计数据库"),
       ProgramFolder::ConfigDbPath(), QStringLiteral("是配置数据库，不是统计数据库")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(PathOf(QStringLiteral("Logs/20090331.log")));
    for (const QString& old : Aside(c.place)) QFile::remove(QFileInfo(c.place).path() + QLatin1Char('/') + old);
    const QByteArray put = ReadFile(c.from);
    WriteFile(c.place, put);

    QString error;
    ProgramFolder::Repairs repairs;
    ASSERT_TRUE(ProgramFolder::Prepare(&error, &repairs)) << error.toStdString();
    const QString aside = c.place + QStringLiteral(".damaged-20090331102030");
    EXPECT_EQ(ReadFile(aside), put);
    EXPECT_EQ(repairs.setAside, QStringList{aside});
    EXPECT_TRUE(Sound(c.place));
    EXPECT_NE(ReadFile(c.place), put);
    const QStringList log = ReadLines(QStringLiteral("Logs/20090331.log"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(c.title + c.place + c.said + QStringLiteral("，已改名为") + aside +
                                QStringLiteral("，并重新建立。")))
        << log[0].toStdString();
    EXPECT_TRUE(prompter.Messages().empty());
  }
}

TEST_F(ProgramFolderTest, AConfigurationMadeAgainAmongExistingSetsTellsThatTheUsersWereReset) {
  struct Case {
    const char* name;
    const char* setFile;  // below DB, or nothing
    bool emptyConfig;     // an empty file instead of none
    bool told;
  };
  const Case cases[] = {
      {"no set", nullptr, false, false},
      {"a set folder without a year file", "甲公司/readme.txt", false, false},
      {"a set", "甲公司/甲公司_2009.qzr", false, true},
      {"a set not yet converted", "乙公司/乙公司_2008.mdb", false, true},
      {"an empty configuration among sets", "甲公司/甲公司_2009.qzr", true, true},
  };
  const QString path = ProgramFolder::ConfigDbPath();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(ProgramFolder::DbFolder() + QStringLiteral("/甲公司")).removeRecursively();
    QDir(ProgramFolder::DbFolder() + QStringLiteral("/乙公司")).removeRecursively();
    QFile::remove(PathOf(QStringLiteral("Logs/20090331.log")));
    prompter.Clear();
    if (c.setFile) {
      const QString file = ProgramFolder::DbFolder() + QLatin1Char('/') + QString::fromUtf8(c.setFile);
      QDir().mkpath(QFileInfo(file).path());
      WriteFile(file, "year");
    }
    ASSERT_TRUE(QFile::remove(path));
    if (c.emptyConfig) WriteFile(path, {});

    // Told by the preparation itself: every start, whoever calls it, comes through here.
    QString error;
    ASSERT_TRUE(ProgramFolder::Prepare(&error)) << error.toStdString();
    EXPECT_TRUE(Sound(path));
    if (!c.told) {
      EXPECT_TRUE(prompter.Messages().empty());
      EXPECT_TRUE(ReadLines(QStringLiteral("Logs/20090331.log")).isEmpty());
      continue;
    }
    const QString text = QStringLiteral("配置数据库") + path +
                         (c.emptyConfig ? QStringLiteral("是空的") : QStringLiteral("不存在")) +
                         QStringLiteral("，已重新建立，用户和密码已恢复为初始设置。");
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, text);
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
    const QStringList log = ReadLines(QStringLiteral("Logs/20090331.log"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(text));
  }
}

TEST_F(ProgramFolderTest, AFirstStartTellsNothing) {
  ProgramFolder::SetPath(PathOf(QStringLiteral("first")));
  ProgramFolder::Repairs repairs;
  ASSERT_TRUE(ProgramFolder::Prepare(nullptr, &repairs));
  EXPECT_TRUE(repairs.notices.isEmpty());
  EXPECT_TRUE(repairs.setAside.isEmpty());
  EXPECT_TRUE(prompter.Messages().empty());
}

// A program folder that was prepared once and can no longer be written: Prepare refuses it once,
// saying which folder and why, and shows nothing itself.
class UnwritableProgramFolderTest : public ProgramFolderTest {
 protected:
  void TearDown() override {
    for (const QString& folder : locked_) {
      QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ProgramFolderTest::TearDown();
  }
  void LockFolder(const QString& folder) {
    locked_ << folder;
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                  QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
  }
  QStringList locked_;
};

TEST_F(UnwritableProgramFolderTest, AReadOnlyFolderIsRefusedOnce) {
  for (const QString& folder : {QFileInfo(ProgramFolder::TemplateDbPath()).path(),
                                 QFileInfo(ProgramFolder::ConfigDbPath()).path(), ProgramFolder::DbFolder(), Root()}) {
    LockFolder(folder);
  }
  // Permissions do not bind root: the start runs as another user.
  OtherUser::RunAsColleague(Root(), [this] {
    const QByteArray config = ReadFile(ProgramFolder::ConfigDbPath());
    QString error;
    EXPECT_FALSE(ProgramFolder::Prepare(&error));
    EXPECT_EQ(error, QStringLiteral("文件夹") + Root() + QStringLiteral("不能写入（Permission denied），请检查它的权限。"));
    EXPECT_EQ(ReadFile(ProgramFolder::ConfigDbPath()), config);
    EXPECT_TRUE(prompter.Messages().empty());
  });
}

TEST_F(UnwritableProgramFolderTest, AFullDiskIsRefusedOnce) {
  if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full to stand for a full disk";
  // Every write to /dev/full fails as on a full disk; the folder's test write is sent there.
  const QString folder = QFileInfo(ProgramFolder::ConfigDbPath()).path();
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), folder + QStringLiteral("/.quorvane-write-test")));
  QString error;
  EXPECT_FALSE(ProgramFolder::Prepare(&error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("文件夹") + folder + QStringLiteral("所在的磁盘空间不足（")))
      << error.toStdString();
  EXPECT_TRUE(error.endsWith(QStringLiteral("），请清理磁盘后再启动本系统。")));
  EXPECT_TRUE(prompter.Messages().empty());
}

// One of the program's own databases that this user may not write (another account's file; here
// marked immutable, which binds root too): the start refuses once, naming it, and changes nothing.
class UnwritableProgramDatabaseTest : public ProgramFolderTest {
 protected:
  void TearDown() override {
    for (const QString& file : frozen_) Chattr(QStringLiteral("-i"), file);
    ProgramFolderTest::TearDown();
  }
  static bool Chattr(const QString& flag, const QString& file) {
    QProcess chattr;
    chattr.start(QStringLiteral("chattr"), {flag, file});
    return chattr.waitForFinished() && chattr.exitStatus() == QProcess::NormalExit && chattr.exitCode() == 0;
  }
  bool Freeze(const QString& file) {
    if (!Chattr(QStringLiteral("+i"), file)) return false;
    frozen_ << file;
    return true;
  }
  QStringList frozen_;
};

TEST_F(UnwritableProgramDatabaseTest, EachIsRefusedOnceByName) {
  ASSERT_TRUE(ProgramFolder::Prepare(nullptr));
  const std::pair<QString, QString> cases[] = {{ProgramFolder::ConfigDbPath(), QStringLiteral("配置数据库")},
                                               {ProgramFolder::StatisticsDbPath(), QStringLiteral("统计数据库")}};
  for (const auto& [path, title] : cases) {
    SCOPED_TRACE(title.toStdString());
    if (!Freeze(path)) GTEST_SKIP() << "this file system or user cannot mark a file immutable";
    const QByteArray before = ReadFile(path);
    QString error;
    EXPECT_FALSE(ProgramFolder::Prepare(&error));
    EXPECT_EQ(error, title + QDir::toNativeSeparators(path) + QStringLiteral("不能写入（Operation not permitted），请检查它的权限。"));
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_TRUE(prompter.Messages().empty());
    Chattr(QStringLiteral("-i"), path);
    frozen_.removeAll(path);
  }
  EXPECT_TRUE(ProgramFolder::Prepare(nullptr));
}

TEST(ProgramFolderEnvironmentTest, QuorvaneHomeWins) {
  QTemporaryDir dir;
  {
    const EnvironmentOverride home("QUORVANE_HOME", dir.path());
    EXPECT_EQ(ProgramFolder::Path(), dir.path());
  }
  const EnvironmentOverride blank("QUORVANE_HOME", QString());
  EXPECT_TRUE(ProgramFolder::Path().endsWith(QStringLiteral("/quorvane")));
}

}  // namespace
