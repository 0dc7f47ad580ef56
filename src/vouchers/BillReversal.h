#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <vector>

#include "data/DbConnection.h"
#include "vouchers/ClsBillMaster.h"

// The reversing voucher (红字冲销) of a stored voucher, as data: its date by the periods, the voucher
// itself, and the statements that store it with its current-account item rows.
namespace ModBill {

// Where the reversal goes. The fiscal year may not lie after today's year (a wrong clock); the
// reversal stays on the reversed voucher's date while its month is open, and goes to the first
// day of the current period once that month is closed; with the whole year closed (current period
// 13) it cannot be made in this year's file. Never before the set's start date (`startDate`, when
// valid): a voucher dated before it counts in no period, so a reversal there would correct no
// balance.
struct ReversalDate {
  enum class Kind { Ok, ClockBehindYear, YearClosed };
  Kind kind = Kind::Ok;
  QDate date;
};
ReversalDate ReversalDateOf(const QDate& sourceDate, int fiscalYear, const QDate& today, bool sourceMonthClosed,
                            int currentPeriod, const QDate& startDate = QDate());

// "冲销 2009年04月20日 记账-5": the reversed voucher's date, type name and number.
QString ReversalExplanation(const ClsBillMaster& source, const QString& typeName);

// The reversing voucher: the source's type and remark, entered by `enterer` in state 0, red, related
// to the source; one line per source line in the source's order with the same account, items,
// settlement and cheque numbers and business number, every amount, foreign amount and quantity
// negated on its own side, and the explanation (left empty where the source line's was empty).
ClsBillMaster BuildReversal(const ClsBillMaster& source, qint32 masterId, qint32 no, const QDate& date,
                            const QString& enterer, const QString& typeName);

// Header, lines (with their business numbers and the voucher date) and one current-account item
// row per line, for one transaction. The item rows carry the lines' negated amounts under the same
// business numbers, so that a reversed item nets to zero in the item ledger.
std::vector<DbStatement> ReversalStatements(const ClsBillMaster& reversal);

}  // namespace ModBill
