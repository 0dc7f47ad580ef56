#pragma once

#include <QDate>
#include <QString>
#include <gtest/gtest.h>

#include "data/Database.h"
#include "data/User.h"
#include "desk/Memos.h"
#include "support/TempProgramFolder.h"

// A fresh program folder with 主管 (key 4) logged on, and the memo table read and written
// directly, as another window or a reminder would leave it.
class MemoFixture : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    LogOn(QStringLiteral("主管"));
  }
  void TearDown() override {
    ModCommon::ClearCurrentUser();
    TempProgramFolder::TearDown();
  }

  static void LogOn(const QString& name) {
    const std::optional<std::vector<ClsUser>> users = ClsUser::GetUsers();
    ASSERT_TRUE(users.has_value());
    for (const ClsUser& user : *users) {
      if (user.UserName == name) {
        ModCommon::SetCurrentUser(user);
        return;
      }
    }
    ADD_FAILURE() << "no user " << name.toStdString();
  }
  static QString CurrentKey() { return ModCommon::CurrentUser()->UserID; }

  static void ConfigExec(const QString& sql, const DbParams& params = {}) {
    auto config = Database::GetTemplateConnect(Database::ConfigKind);
    ASSERT_TRUE(config);
    ASSERT_GE(Database::ExecuteTemplate(sql, *config, params), 0) << sql.toStdString();
  }
  static DbValue ConfigValue(const QString& sql, const DbParams& params = {}) {
    auto config = Database::GetTemplateConnect(Database::ConfigKind);
    return config ? Database::GetTemplateValue(sql, *config, params) : DbValue();
  }

  // A memo stored for the user with that key; its key.
  static qint64 StoreFor(const QString& userKey, const QDate& start, int days, const QString& time,
                         const QString& content) {
    ConfigExec(QStringLiteral("INSERT INTO TBL_Memory (Me_UserID, Me_UserNM, Memory_StartDay, Memory_ExeDays, "
                              "Memory_Content, Memory_Time) VALUES (?, '', ?, ?, ?, ?)"),
               {userKey.toLongLong(), start.toString(Qt::ISODate), days, content, time});
    return ConfigValue(QStringLiteral("SELECT max(Memory_ID) FROM TBL_Memory")).ToInt64();
  }
  static qint64 Store(const QDate& start, int days, const QString& time, const QString& content) {
    return StoreFor(CurrentKey(), start, days, time, content);
  }
  static int DaysOf(qint64 id) {
    return ConfigValue(QStringLiteral("SELECT Memory_ExeDays FROM TBL_Memory WHERE Memory_ID = ?"), {id}).ToInt();
  }
  // start|days|content|time|owner as stored; "" when the memo is gone.
  static QString Stored(qint64 id) {
    return ConfigValue(QStringLiteral("SELECT Memory_StartDay||'|'||Memory_ExeDays||'|'||Memory_Content||'|'||"
                                      "Memory_Time||'|'||Me_UserID FROM TBL_Memory WHERE Memory_ID = ?"),
                       {id})
        .ToString();
  }
  static int MemoCount() { return ConfigValue(QStringLiteral("SELECT count(*) FROM TBL_Memory")).ToInt(); }
  // Every statement of that kind on the memo table fails from now on.
  static void RefuseOnMemos(const char* what) {
    ConfigExec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON TBL_Memory BEGIN SELECT RAISE(ABORT, 'refused'); END")
                   .arg(QString::fromLatin1(what)));
  }
};
