/*
 * Writes a start state into a year file over a connection of its own, and separately makes a set
 * the one that the shared connection and ModCommon work on.
 */
#include "support/OpenSet.h"

#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/DbConnection.h"

void WriteSetState(const QString& path, int year, const SetState& state) {
  DbConnection db;
  ASSERT_TRUE(db.Open(path)) << db.LastError().toStdString();
  ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus=?, AWI_KJND=?, AWI_ZTQYRQ=?, AWI_HY=?"),
                       {state.started, QString::number(year), state.startDate, state.industry}),
            1)
      << db.LastError().toStdString();
  // With closedThrough 3 the comparison stores 1 for periods 1 to 3 and 0 for the later ones.
  ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_Range SET Flag=(Range<=?)"), {state.closedThrough}), 0)
      << db.LastError().toStdString();
}

bool OpenAsCurrentSet(const QString& name, int year) {
  Database::CloseConnection();
  if (!Database::OpenWrap(name, year)) return false;
  // The current set changes only once its file is open.
  ModCommon::SetCurrentWrap(ClsWrap(name, year));
  return true;
}
