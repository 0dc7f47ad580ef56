// The workstation settings' store and rules: the row a configuration database is made with or
// given at the next start, the record read and written with bound values, a write that fails and
// says so, where the management end's database is looked for, the read-only test of it, the
// web service's reply, and OK in both modes.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "ConfigRows.h"
#include "admin/Config.h"
#include "admin/Installation.h"
#include "data/Database.h"
#include "data/Passwords.h"
#include "data/ProgramFolder.h"
#include "support/TempProgramFolder.h"

namespace {

using ModConfig::ConfigRecord;

// The fixture puts each test in a program folder of its own, with a runtime folder beside it for
// the shares a desktop would mount. The tests put the stored row into a known state through
// ConfigRows, call ModConfig, and read the row back through ConfigRows again, so a mistake shared
// by the module's own reading and writing can't hide itself. The messages the module shows are
// collected in prompter and checked next to the row and the caller's copy.
class ConfigTest : public TempProgramFolder {
 protected:
  // A management end's database below a folder of the test, at <folder>/<relative>.
  QString AdminFolder(const QString& relative = QStringLiteral("DB/admin.qzr")) const {
    const QString folder = PathOf(QStringLiteral("mnt/admin"));
    // A fatal assertion inside MakeDatabase ends only that helper, so the folder is returned even
    // when the database could not be made; the test is marked failed all the same.
    ConfigRows::MakeDatabase(folder + QLatin1Char('/') + relative);
    return folder;
  }

  // As a member it is built before the test body runs and lives until the body is over, so
  // XDG_RUNTIME_DIR points at this folder for the whole test.
  ConfigRows::RuntimeFolder runtime;
};

// The expected "1|" is mode 1, the separator and an empty address. A NULL address would turn the
// whole SQL concatenation into NULL, so this also shows that the column holds empty text.
TEST_F(ConfigTest, AFreshDatabaseWorksStandaloneWithoutAnAddress) {
  EXPECT_EQ(ConfigRows::Rows(), QStringList{QStringLiteral("1|")});
  const std::optional<ConfigRecord> record = ModConfig::ReadConfig();
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->IsSingle);
  EXPECT_EQ(record->ServerPath, QString());
}

TEST_F(ConfigTest, AnEarlierConfigurationDatabaseGetsTheRowAtTheNextStart) {
  // As a release that carried only the users and the update queue made it, a user's password
  // changed since.
  const QString path = ProgramFolder::ConfigDbPath();
  ASSERT_TRUE(QFile::remove(path));
  // SQLite takes a file of zero bytes as an empty database, so the scripts below start from
  // nothing.
  ConfigRows::WriteFile(path, {});
  {
    // The block ends this connection before the row is read and the program folder is prepared,
    // both of which work on the same file.
    DbConnection db;
    ASSERT_TRUE(db.Open(path, true));
    for (const char* script : {":/sql/config/001_users.sql", ":/sql/config/002_update_list.sql"}) {
      QFile file(QString::fromLatin1(script));
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << script;
      ASSERT_TRUE(db.ExecuteScript(QString::fromUtf8(file.readAll()))) << db.LastError().toStdString();
    }
    ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_User SET USR_Pwd='kept' WHERE USR_Id=4")), 0);
    // The version is set by hand to match the two scripts just run, so the file looks like one
    // that stopped after the second.
    ASSERT_GE(db.Execute(QStringLiteral("PRAGMA user_version=2")), 0);
  }
  // Confirms the starting state: with the table already there, the row found after Prepare would
  // prove nothing.
  EXPECT_EQ(ConfigRows::Rows(), QStringList{QStringLiteral("no TBL_Config")});

  QString error;
  ASSERT_TRUE(ProgramFolder::Prepare(&error)) << error.toStdString();
  EXPECT_EQ(ConfigRows::Rows(), QStringList{QStringLiteral("1|")});
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  ASSERT_TRUE(config);
  // The user's password is kept, no longer as typed: the same one logs on.
  EXPECT_EQ(Passwords::Check(
                Database::GetTemplateValue(QStringLiteral("SELECT USR_Pwd FROM TBL_User WHERE USR_Id=4"), *config).ToString(),
                QStringLiteral("kept")),
            Passwords::Verdict::Right);
}

// Each record overwrites the one before, so the last also shows that a stored address can be
// cleared. One row after every save means that saving replaces and doesn't add, and the four users
// counted at the end show that the quoted DROP TABLE stayed text.
TEST_F(ConfigTest, WhatIsSavedIsReadBackExactly) {
  const ConfigRecord records[] = {
      {false, QStringLiteral("acct-server")},
      // Quotes and semicolons are text, not SQL.
      {false, QStringLiteral("o'brien'; DROP TABLE TBL_User; --")},
      {true, QStringLiteral("192.168.1.5")},
      {true, QString()},
  };
  for (const ConfigRecord& record : records) {
    ASSERT_TRUE(ModConfig::SaveConfig(record)) << record.ServerPath.toStdString();
    const std::optional<ConfigRecord> read = ModConfig::ReadConfig();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->IsSingle, record.IsSingle) << record.ServerPath.toStdString();
    EXPECT_EQ(read->ServerPath, record.ServerPath);
    EXPECT_EQ(ConfigRows::Rows().size(), 1);
  }
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  ASSERT_TRUE(config);
  EXPECT_EQ(Database::GetTemplateValue(QStringLiteral("SELECT count(*) FROM TBL_User"), *config).ToInt(), 4);
}

TEST_F(ConfigTest, AFailedSaveSaysSoAndLeavesTheRow) {
  // The row has to be stored before updates are refused, because Store is itself an UPDATE and the
  // trigger would abort it too.
  ConfigRows::Store(false, QStringLiteral("old-server"));
  ConfigRows::RefuseUpdates();
  EXPECT_FALSE(ModConfig::SaveConfig({true, QStringLiteral("new-server")}));
  EXPECT_EQ(ConfigRows::Rows(), QStringList{QStringLiteral("0|old-server")});
  // The text comes from the trigger's RAISE, so finding it shows that the database's own reason
  // reaches the log and not just a general failure.
  EXPECT_TRUE(ReadLines(QStringLiteral("Logs/20090331.log")).join(u'\n').contains(QStringLiteral("settings are locked")));
}

TEST_F(ConfigTest, AMissingRowIsNoRecordAndTheNextSaveBringsItBack) {
  ConfigRows::Exec(QStringLiteral("DELETE FROM TBL_Config"));
  EXPECT_FALSE(ModConfig::ReadConfig());
  // An UPDATE alone would match no row here and change nothing, so saving has to insert the row
  // when it is gone.
  ASSERT_TRUE(ModConfig::SaveConfig({false, QStringLiteral("srv")}));
  EXPECT_EQ(ConfigRows::Rows(), QStringList{QStringLiteral("0|srv")});

  // Without the table there is nothing to insert into either: reading gives no record and saving
  // returns false.
  ConfigRows::Exec(QStringLiteral("DROP TABLE TBL_Config"));
  EXPECT_FALSE(ModConfig::ReadConfig());
  EXPECT_FALSE(ModConfig::SaveConfig({true, QString()}));
}

// The path is worked out from the text alone; this test makes none of these places. A computer's
// name is trimmed and lower-cased, so "Acct-Server" leads to the share of "acct-server". Text
// starting with a slash is a folder that gets DB/admin.qzr added, without doubling a slash at its
// end. Whatever is refused gives an empty path.
TEST_F(ConfigTest, WhereTheManagementEndIsLookedFor) {
  const QString share = runtime.Path() + QStringLiteral("/gvfs/smb-share:server=");
  const struct {
    const char* typed;
    QString path;
  } cases[] = {
      {"Acct-Server", share + QStringLiteral("acct-server,share=db/admin.qzr")},
      {"  192.168.1.5\t", share + QStringLiteral("192.168.1.5,share=db/admin.qzr")},
      {"财务服务器", share + QStringLiteral("财务服务器,share=db/admin.qzr")},
      {"/mnt/admin/", QStringLiteral("/mnt/admin/DB/admin.qzr")},
      {"", QString()},
      {"   ", QString()},
      // Nothing a computer is named with: no way out of the mount folder, no other share.
      {"../../etc", QString()},
      {"srv,share=c$", QString()},
      {"two words", QString()},
      {"\\\\srv\\DB", QString()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ModConfig::AdminDbPath(QString::fromUtf8(c.typed)), c.path) << c.typed;
  }
}

TEST_F(ConfigTest, TheManagementEndIsReachedOnlyWhereItsDatabaseOpens) {
  const QString folder = PathOf(QStringLiteral("mnt"));
  ConfigRows::MakeDatabase(folder + QStringLiteral("/good/DB/admin.qzr"));
  // A share that names its folder and file in another case, as a Windows share would answer.
  ConfigRows::MakeDatabase(folder + QStringLiteral("/cased/db/ADMIN.QZR"));
  ConfigRows::WriteFile(folder + QStringLiteral("/text/DB/admin.qzr"), "not a database, only text");
  // SQLite would open a file of zero bytes as an empty database, so a successful open alone is not
  // enough to count as reached.
  ConfigRows::WriteFile(folder + QStringLiteral("/empty/DB/admin.qzr"), {});
  ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/nodb/DB")));
  // The share is made under the lower-case name, while the case below types "ACCT-SERVER"; it is
  // reached only because the name is lower-cased first.
  ConfigRows::MakeDatabase(runtime.Share(QStringLiteral("acct-server")) + QStringLiteral("/admin.qzr"));

  const struct {
    QString typed;
    bool reached;
  } cases[] = {
      {folder + QStringLiteral("/good"), true},
      {QStringLiteral("  ") + folder + QStringLiteral("/good  "), true},
      {folder + QStringLiteral("/cased"), true},
      {folder + QStringLiteral("/text"), false},
      {folder + QStringLiteral("/empty"), false},
      {folder + QStringLiteral("/nodb"), false},
      {folder + QStringLiteral("/missing"), false},
      {QStringLiteral("ACCT-SERVER"), true},
      {QStringLiteral("other-server"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(ModConfig::CanReachAdmin(c.typed), c.reached) << c.typed.toStdString();
  // The test only looks: no file is made where none was.
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/nodb/DB/admin.qzr")));
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/missing")));
}

TEST_F(ConfigTest, TheTestLeavesTheManagementEndsFileAsItWas) {
  const QString file = PathOf(QStringLiteral("mnt/ro/DB/admin.qzr"));
  ConfigRows::MakeDatabase(file);
  QFile before(file);
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  // The bytes are taken before the test of the connection, to be compared with those found after
  // it.
  const QByteArray bytes = before.readAll();
  before.close();
  // Shared read-only, as a management end may share it.
  const QString dbFolder = QFileInfo(file).path();
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
  // Without write permission on the folder SQLite can't create a journal, -wal or -shm file beside
  // the database, so the check has to manage without one. The execute permission stays because the
  // file can't be reached through the folder without it.
  ASSERT_TRUE(QFile::setPermissions(dbFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

  EXPECT_TRUE(ModConfig::CanReachAdmin(PathOf(QStringLiteral("mnt/ro"))));
  EXPECT_EQ(QDir(dbFolder).entryList(QDir::Files), QStringList{QStringLiteral("admin.qzr")});
  QFile after(file);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), bytes);
  // Files can't be removed from a folder that is not writable, so the permission is given back for
  // the temporary folder's removal.
  QFile::setPermissions(dbFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ConfigTest, TheServicesReplyGivesAnAddressOnlyAfterItsSuccessStatus) {
  const struct {
    const char* reply;
    std::optional<QString> address;
  } cases[] = {
      {"000192.168.1.5", QStringLiteral("192.168.1.5")},
      {"000", QString()},
      {"001192.168.1.5", std::nullopt},
      {"00", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ModConfig::AddressFromReply(QString::fromLatin1(c.reply)), c.address) << c.reply;
}

TEST_F(ConfigTest, FetchingAsksTheServiceWithThePassport) {
  EXPECT_EQ(ModConfig::FetchAdminAddress(), std::nullopt);  // no service configured
  ConfigRows::AdminIpService service(QStringLiteral("00010.0.0.8"));
  // The base address is known only once the loopback server exists, so the configuration is
  // written after it.
  ConfigRows::ConfigureService(service.BaseUrl());
  EXPECT_EQ(ModConfig::FetchAdminAddress(), QStringLiteral("10.0.0.8"));
  // Requests for the service description are not counted, so one call means that GetIP itself was
  // asked once.
  ASSERT_EQ(service.Calls(), 1);
  EXPECT_TRUE(service.LastBody().contains(ModInstallation::Passport().toUtf8()));
}

// Choosing standalone changes the mode alone, here from 0 to 1. Neither address leads to a
// database in this test, and still the call succeeds without a message, so the management end is
// not a condition for this mode.
TEST_F(ConfigTest, StandaloneKeepsTheStoredAddressWhateverWasTyped) {
  ConfigRows::Store(false, QStringLiteral("old-server"));
  ConfigRecord copy{false, QStringLiteral("old-server")};
  ASSERT_TRUE(ModConfig::ApplySettings(copy, true, QStringLiteral("typed-server")));
  EXPECT_EQ(ConfigRows::Rows(), QStringList{QStringLiteral("1|old-server")});
  EXPECT_TRUE(copy.IsSingle);
  EXPECT_EQ(copy.ServerPath, QStringLiteral("old-server"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(ConfigTest, ConnectedIsStoredOnlyWhenTheManagementEndAnswers) {
  const QString folder = AdminFolder();
  const struct {
    QString typed;
    bool saved;
    QString message;
  } cases[] = {
      {QStringLiteral("   "), false, ModConfig::kNoAddress},
      {PathOf(QStringLiteral("nowhere")), false, QStringLiteral("无法连接管理端。")},
      {QStringLiteral(" ") + folder + QStringLiteral(" "), true, QStringLiteral("成功连接管理端！")},
  };
  for (const auto& c : cases) {
    prompter.Clear();
    // Each case starts again from the same row and an empty message list, so nothing carries over
    // from the case before.
    ConfigRows::Store(true, QStringLiteral("old-server"));
    ConfigRecord copy{true, QStringLiteral("old-server")};
    EXPECT_EQ(ModConfig::ApplySettings(copy, false, c.typed), c.saved) << c.typed.toStdString();
    ASSERT_EQ(prompter.Messages().size(), 1u) << c.typed.toStdString();
    EXPECT_EQ(prompter.Messages()[0].text, c.message);
    EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Information);
    // The address is stored trimmed: the folder typed with a space on either side gives "0|" and
    // the bare folder. A refused case leaves both the row and the copy at standalone with
    // old-server.
    const QString stored = c.saved ? QStringLiteral("0|") + folder : QStringLiteral("1|old-server");
    EXPECT_EQ(ConfigRows::Rows(), QStringList{stored});
    EXPECT_EQ(copy.IsSingle, !c.saved);
    EXPECT_EQ(copy.ServerPath, c.saved ? folder : QStringLiteral("old-server"));
  }
}

TEST_F(ConfigTest, AFailedWriteIsToldAndTheCopyStaysAsStored) {
  // The management end is really there, so the write is the only step that can fail.
  const QString folder = AdminFolder();
  ConfigRows::Store(true, QStringLiteral("old-server"));
  ConfigRows::RefuseUpdates();
  ConfigRecord copy{true, QStringLiteral("old-server")};
  EXPECT_FALSE(ModConfig::ApplySettings(copy, false, folder));
  // The failure is the only message, so success must not be announced before the row is written.
  // The copy likewise may change only after the write, or it would differ from the stored row.
  EXPECT_EQ(prompter.Texts(), QStringList{ModConfig::kSaveFailed});
  EXPECT_EQ(ConfigRows::Rows(), QStringList{QStringLiteral("1|old-server")});
  EXPECT_TRUE(copy.IsSingle);
  EXPECT_EQ(copy.ServerPath, QStringLiteral("old-server"));
}

}  // namespace
