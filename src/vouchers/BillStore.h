#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "data/DbConnection.h"

class ClsBillMaster;

// The write side of the voucher store in the open year file: ids and numbers, the state tests,
// whole vouchers inserted in one transaction, deletes and the renumbering that keeps the numbers
// of a type and month 1..n. Every value goes in bound. A month is the range of date texts from
// its first day to the next month's first day, so that the date index serves every lookup.
namespace ModBill {

// The machine-voucher tags written into VCH_Checked by the generators.
inline const QString kCarryForwardTag = QStringLiteral("机制 结转损益");
inline const QString kExchangeAdjustTag = QStringLiteral("机制 期末调汇");
inline const QString kDepreciationTag = QStringLiteral("机制 计提折旧");

// The modes of InsertBill that also link the voucher to a fixed-asset card.
inline const QString kAssetAddMode = QStringLiteral("GDZCAdd");
inline const QString kAssetCutMode = QStringLiteral("GDZCCut");

// The largest voucher id plus 1; 1 in an empty table. -1 when the table cannot be read.
// Nothing is reserved: a caller building several vouchers adds its own running offset.
qint32 GetNewMasterId();
// The id an editor shows for the voucher it begins: GetNewMasterId, or nothing when the table cannot
// be read, after telling why (the year's damage once, with its remedy; another failure on the set in
// its words), so that no -1 stands as a number.
std::optional<qint32> ProposedMasterId();
// The largest number of the type in the month of the date plus 1; 1 when there is none.
// -1 when the table cannot be read.
qint32 GetNewBillNo(qint16 billType, const QDate& enterDate);

// Each true when its count is above 0; false also when the table cannot be read.
bool IsBillNoExist(qint16 billType, const QDate& enterDate, qint32 no);
bool IsBillExist(qint32 masterId);
// The same, telling a failed read apart: nothing when the table cannot be read.
std::optional<bool> IsBillExistChecked(qint32 masterId);
// A reversing voucher: VCH_RelatedID neither null nor 0.
bool IsRedBill(qint32 masterId);
// Tagged by the carry-forward or the exchange adjustment (a depreciation voucher is not).
bool IsMachineBill(qint32 masterId);
// Whether a VCH_Checked value is one of those two tags.
bool IsMachineBillTag(const QString& checked);

// The statements that write a voucher, header first, then each line in collection order, for a
// caller's own batch. Empty texts, zero dates, ids and a RelatedID of 0 go in as null; an
// explanation or account code that is empty goes in as ''. The line's Rate and UnitPrice are
// not stored (the loader derives them).
std::vector<DbStatement> InsertBillStatements(const ClsBillMaster& bill);

// Inserts the header and its lines in one transaction. In the mode kAssetAddMode or
// kAssetCutMode the card's acquisition or disposal voucher id is written in the same
// transaction. True when everything was committed; false, silent, when it was rolled back.
bool InsertBill(const ClsBillMaster& bill, const QString& mode = QString(), const QString& cardId = QString());
// Every voucher that has lines, all in one transaction; vouchers without lines are skipped.
bool InsertBills(const std::vector<ClsBillMaster>& bills);

// Deletes the header (its lines go with it). True when a row was deleted; false when none was or
// the statement failed (after the database's message).
bool DeleteBill(qint32 masterId);
DbStatement DeleteBillStatement(qint32 masterId);
// Deletes the vouchers of the current period tagged with the tag. False when the statement
// failed (after the database's message).
bool DeleteMachineBills(const QString& tag);

// Moves every number from `no` upward of the type in the month of the date up by one (`up`) or
// down by one. Up opens the gap for a voucher that keeps a number already taken; down closes
// the gap a deleted voucher left, after its delete. Numbers count from 1: for a `no` below 1
// nothing moves. False when the statement failed (after the database's message).
bool ShiftBillNo(qint32 no, qint16 billType, const QDate& enterDate, bool up);
// The same statement for a caller's own batch, so that the shift and the write it makes room
// for, or the delete whose gap it closes, commit together.
DbStatement ShiftBillNoStatement(qint32 no, qint16 billType, const QDate& enterDate, bool up);

}  // namespace ModBill
