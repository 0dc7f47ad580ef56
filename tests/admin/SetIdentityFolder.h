#pragma once

// A program folder with the supervisor logged on, for the tests of which set a year file belongs
// to: sets made, backed up and restored through the program.

#include <QDir>
#include <QFileInfo>

#include "../accountsets/SampleEntries.h"
#include "accountsets/AccountWrap.h"
#include "accountsets/WrapCreation.h"
#include "accountsets/WrapOpen.h"
#include "admin/Backup.h"
#include "admin/Restore.h"
#include "data/DbConnection.h"
#include "data/Messages.h"
#include "data/User.h"
#include "support/AccountSetFolder.h"

class SetIdentityFolder : public AccountSetFolder {
 protected:
  void SetUp() override {
    AccountSetFolder::SetUp();
    if (HasFatalFailure()) return;
    LogOn(ClsUser::Supervisor);
  }

  static void Exec(const QString& path, const QString& sql) {
    DbConnection db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_GE(db.Execute(sql), 0) << db.LastError().toStdString();
  }

  void Create(const QString& name) {
    prompter.Clear();
    ASSERT_EQ(ModCreateWrap::CreateWrap(SampleEntries(name)), ModCreateWrap::Outcome::Created)
        << prompter.Texts().join('|').toStdString();
  }

  // A backup of the set's year, made through the program, at Back/<folder>/<file>.
  QString BackUp(const ClsWrap& wrap, const QString& file) {
    EXPECT_TRUE(ModAccountWrap::OpenWrap(wrap)) << prompter.Texts().join('|').toStdString();
    const QString path = PathOf(QStringLiteral("Back/") + file);
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    EXPECT_TRUE(ModBackup::Backup(path));
    ModAccountWrap::CloseWrap();
    return path;
  }

  // The restore of `file` over the open year of `wrap`, the warning answered yes.
  ModRestore::Outcome RestoreOpen(const ClsWrap& wrap, const QString& file) {
    EXPECT_TRUE(ModAccountWrap::OpenWrap(wrap)) << prompter.Texts().join('|').toStdString();
    prompter.Clear();
    prompter.Answer(Msg::OK);
    const ModRestore::Outcome outcome = ModRestore::Restore(file);
    ModAccountWrap::CloseWrap();
    return outcome;
  }
};
