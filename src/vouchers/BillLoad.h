#pragma once

#include <QtGlobal>
#include <optional>

class ClsBillMaster;

namespace ModBill {

// The stored voucher with its lines: the largest debit first, then the largest credit, lines equal
// in both in the order they were stored. A line's Rate and UnitPrice are derived from its
// amounts (4 and 2 decimals, half to even), 0 when the foreign amounts or quantities are 0.
// A header's null attachment count reads as 0; its AutoBillID is not read (0). Nothing when no
// voucher has the id, the tables cannot be read, or a stored value cannot be taken (a null id,
// type, number, state or explanation, or a value of the wrong kind); never a partial voucher.
std::optional<ClsBillMaster> GetBill(qint32 masterId);
// The same, told apart: nothing when the tables cannot be read (the caller tells the failure, the
// year's damage above all, which is never a voucher deleted or one to print bare) or a stored value
// cannot be taken (the last failure says which, of which voucher: such a voucher is stored, not
// missing); else the voucher, or no voucher when none has the id.
std::optional<std::optional<ClsBillMaster>> ReadBill(qint32 masterId);
// ReadBill for a window that opens the voucher: the tables unread, it tells so ("凭证无法打开。"
// and why: the year's damage with its remedy) and answers nothing; a voucher no longer stored the
// window tells its own way.
std::optional<std::optional<ClsBillMaster>> OpenBill(qint32 masterId);

}  // namespace ModBill
