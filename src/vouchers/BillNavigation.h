#pragma once

#include <QtGlobal>
#include <optional>

class ClsBillMaster;

// Stepping through the vouchers of the open year file in voucher order: the month of the date,
// then the number, then the id (numbers 1 of every type come before numbers 2 of any type; the
// day plays no part). Each step reads one row of the order's index. Ids are -1 where there is no
// such voucher and nothing when the table cannot be read, so that damage is never taken for an
// empty year; vouchers are nothing in both cases.
namespace ModBill {

std::optional<qint32> GetFirstBillId();
std::optional<qint32> GetLastBillId();
// The voucher before it; its own id when it is the first; the last voucher's id when no stored
// voucher has the id (a voucher not yet saved); -1 for an empty table.
std::optional<qint32> GetPreviousBillId(qint32 masterId);
// The voucher after it; -1 when it is the last or no stored voucher has the id.
std::optional<qint32> GetNextBillId(qint32 masterId);
// The reversing voucher of the voucher (whose VCH_RelatedID is the id); -1 when there is none or
// the table cannot be read.
qint32 GetRedBillId(qint32 masterId);
// The same, telling a failed read apart: nothing when the table cannot be read.
std::optional<qint32> GetRedBillIdChecked(qint32 masterId);

std::optional<ClsBillMaster> GetFirstBill();
std::optional<ClsBillMaster> GetLastBill();
std::optional<ClsBillMaster> GetPreviousBill(qint32 masterId);
std::optional<ClsBillMaster> GetNextBill(qint32 masterId);
std::optional<ClsBillMaster> GetRedBill(qint32 masterId);

}  // namespace ModBill
