/*
 * Builds a set with opening balances on top of the base fixture: SetUp() logs the enterer on,
 * OpenOpeningSet() opens a set not yet started and replaces its chart, and the other helpers run
 * SQL and read TBL_Rest through the shared connection.
 */
#include "support/OpeningSet.h"

#include <gtest/gtest.h>

#include "data/Database.h"
#include "data/User.h"

void OpeningSetTest::SetUp() {
  TempProgramFolder::SetUp();
  LogOn(ClsUser::Enterer);
}

bool OpeningSetTest::OpenOpeningSet(const QString& startDate) {
  SetState state;
  state.started = false;
  state.startDate = startDate;
  if (!OpenDemoSet(state)) return false;
  // The accounts and balances already there go first, so that only the rows below make up the
  // chart. Their codes follow '4,2,2': 10020201 is 1002, then 02, then 01, and so stands at level
  // 3.
  Exec({QStringLiteral("DELETE FROM TBL_Account"), QStringLiteral("DELETE FROM TBL_Rest"),
        QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccLen = '4,2,2'"),
        QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Rate) VALUES ('USD', '美元', 6.8), "
                       "('JPY', '日元', 0.07)"),
        QStringLiteral(
            "INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ, ACC_Quantity, ACC_FZHS) VALUES "
            "('1001', '现金', 1, 1, 'RMB', 0, '0000'), ('1002', '银行存款', 1, 1, 'RMB', 0, '0000'), "
            "('100201', '工行', 2, 1, 'RMB', 0, '0000'), ('100202', '美元户', 2, 1, 'USD', 0, '0000'), "
            "('10020201', '美元一', 3, 1, 'USD', 0, '0000'), ('100203', '日元户', 2, 1, 'JPY', 0, '0000'), "
            "('1131', '应收账款', 1, 1, 'RMB', 0, '1000'), ('1243', '库存商品', 1, 1, 'RMB', 1, '0000'), "
            "('124301', '甲商品', 2, 1, 'RMB', 1, '0000'), ('124302', '乙商品', 2, 2, 'RMB', 1, '0000'), "
            "('1501', '固定资产', 1, 1, 'RMB', 0, '0000'), ('2121', '应付账款', 1, 2, 'RMB', 0, '0000'), "
            "('212101', '甲', 2, 2, 'RMB', 0, '0000'), ('212102', '乙', 2, 1, 'RMB', 0, '0000'), "
            "('3101', '实收资本', 1, 2, 'RMB', 0, '0000'), ('5101', '主营业务收入', 1, 2, 'RMB', 0, '0000')")});
  // Exec() returns nothing and reports through EXPECT_GE, so its failures are found here, along
  // with those the test recorded earlier.
  return !HasFailure();
}

void OpeningSetTest::Exec(const QStringList& statements) {
  for (const QString& sql : statements) {
    EXPECT_GE(Database::ExecuteOn(sql, Database::Connection()), 0) << sql.toStdString() << ": "
                                                                    << Database::LastError().toStdString();
  }
}

double OpeningSetTest::Stored(const QString& accId, int range, const QString& column) {
  // The column is pasted into the SQL because a placeholder can stand only for a value, not for a
  // name.
  const auto value = Database::GetValue(
      QStringLiteral("SELECT ") + column + QStringLiteral(" FROM TBL_Rest WHERE RST_AccId = ? AND RST_Range = ?"),
      {accId, range});
  if (!value) return -1e9;
  return value->HasValue() ? value->ToDouble() : 0;
}

int OpeningSetTest::RowCount(const QString& where) {
  const auto value = Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Rest WHERE ") + where);
  // A count is never negative, so -1 tells a failed query from an empty table.
  return value ? value->ToInt() : -1;
}
