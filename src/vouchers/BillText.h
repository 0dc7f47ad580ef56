#pragma once

#include <QString>
#include <QtGlobal>

class ClsBillMaster;

// The small texts of a voucher: amounts and numbers as printed, the stored number, and the names
// of a line's auxiliary items.
namespace ModBill {

// Thousands separators and two decimals, half away from zero: "0.00" for 0, "0.50" for 0.5,
// "1,234,567.89"; a negative amount below 1 keeps its old printed form "-.50".
QString FormatAmount(double amount);
// Left-padded with "0" to three characters: "007", "012", "000" for an empty text; longer texts
// unchanged.
QString PadBillNo(const QString& no);
// The stored number of the voucher as text; "" when it is not stored or cannot be read.
QString GetBillNo(qint32 masterId);
// "2009-04期间的收-12": the voucher as the messages about one name it.
QString VoucherName(const ClsBillMaster& bill);
// " ---<project> ---<party> ---<department> ---<clerk>", each only for an item the line names that
// has a non-empty name; "" for a line without items, an unknown line or a failed read.
QString GetDetailAssistantText(qint32 detailId);

}  // namespace ModBill
