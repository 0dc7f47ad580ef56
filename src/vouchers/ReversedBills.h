#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// A voucher that a reversing voucher (红字冲销) points at stays while the reversal does: removed or
// replaced, it would leave the reversal negating a voucher that is gone, and the month would hold
// the negated old amounts beside whatever replaced them. Every command that removes stored
// vouchers asks here first, before it writes anything.
namespace ModBill {

// "" when no voucher's VCH_RelatedID names the voucher; otherwise the refusal naming it by its
// type and padded number, "凭证[记账-005]已被冲销，请先删除冲销凭证。". Nothing when it cannot be read.
std::optional<QString> ReversedRefusal(qint32 masterId, qint16 billType, qint32 no);

}  // namespace ModBill
