#pragma once

#include <QString>
#include <QStringList>

#include "support/TempProgramFolder.h"

// A set under initialisation with a small chart that shows the opening rules: three levels
// (4,2,2), a parent over leaves of both sides, leaves in three currencies, quantity leaves, an
// account with per-item balances, a profit-and-loss leaf and a fixed-asset leaf.
//
//   1001      现金            借            2121      应付账款      贷
//   1002      银行存款        借 parent       212101  甲          贷
//     100201  工行            借 RMB           212102  乙          借 (against its parent)
//     100202  美元户          借 USD        3101      实收资本      贷
//       10020201 美元一       借 USD        5101      主营业务收入  贷 (P&L)
//     100203  日元户          借 JPY        1501      固定资产      借
//   1131      应收账款        借 items '1000'
//   1243      库存商品        借 parent, quantities
//     124301  甲商品          借 quantity
//     124302  乙商品          贷 quantity
class OpeningSetTest : public TempProgramFolder {
 protected:
  // The enterer keeps the openings and ends the initialisation.
  void SetUp() override;
  // Opens the set starting on the given date (not started) and puts the chart and rates in.
  bool OpenOpeningSet(const QString& startDate);
  // Runs statements on the open set; the test fails when one does.
  static void Exec(const QStringList& statements);
  // One stored figure of TBL_Rest (0 for a missing row; -1e9 flags a failed read).
  static double Stored(const QString& accId, int range, const QString& column);
  static int RowCount(const QString& where = QStringLiteral("1=1"));
};
