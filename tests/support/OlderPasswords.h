#pragma once

#include <QString>
#include <gtest/gtest.h>

#include "data/DbConnection.h"

// A configuration database as an older release left it: two users' passwords kept as typed,
// 管理员's (id 1) and 审核员's (id 3); the other two users keep their empty ones.
inline const QString kAdminTyped = QStringLiteral("old-pass7");
inline const QString kReviewerTyped = QStringLiteral("Zq8#legacy");

inline void KeepTwoAsTyped(const QString& configPath) {
  DbConnection db;
  ASSERT_TRUE(db.Open(configPath)) << db.LastError().toStdString();
  for (const auto& [id, typed] : {std::pair{1, kAdminTyped}, std::pair{3, kReviewerTyped}}) {
    ASSERT_EQ(db.Execute(QStringLiteral("UPDATE TBL_User SET USR_Pwd=? WHERE USR_Id=?"), {typed, id}), 1);
  }
}

// What the row of the user with this id keeps for a password; "<unread>" when it cannot be read.
inline QString StoredPassword(const QString& configPath, int id) {
  DbConnection db;
  if (!db.Open(configPath)) return QStringLiteral("<unread>");
  const auto rows = db.Query(QStringLiteral("SELECT USR_Pwd FROM TBL_User WHERE USR_Id=?"), {id});
  return rows && rows->RecordCount() == 1 ? rows->Value(0, 0).ToString() : QStringLiteral("<unread>");
}
