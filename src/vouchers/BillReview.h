#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class ClsUser;

// Review (审核) of single vouchers and whether a voucher may still be changed.
namespace ModBill {

// Sets the voucher reviewed with the user as reviewer. A user who is not a supervisor (role 4)
// may not review a voucher they entered: Refused, and one line ending in "\r\n" is appended to
// `errorText` ("2009-04期间的收-12凭证的制表人与审核人是同一人，审核失败，请使用另外用户审核。").
// A failed or empty update appends "审核2009-04期间的收-12凭证失败。" (Failed). A voucher no longer
// stored (another copy of the program deleted it) appends "该凭证已被其它程序删除。" (Gone): no retry
// could review it. A voucher that cannot be read appends nothing (Failed; the last database failure
// says why). Callers reviewing many vouchers pass one text to every call and show it at the end.
// Only an entered voucher (state 0) is changed, never a machine voucher (VCH_Checked begins
// "机制": review would overwrite its tag); either counts as a failed update, so a window showing
// an older state never reviews a reviewed or posted voucher. The voucher is judged and written in
// one transaction; nothing is shown (a failed statement is the last database failure).
enum class ReviewStep { Reviewed, Refused, Gone, Failed };
ReviewStep ReviewBill(qint32 masterId, const ClsUser& user, QString& errorText);
// ReviewBill, true when Reviewed.
bool CheckBill(qint32 masterId, const ClsUser& user, QString& errorText);
// Back to entered, reviewer cleared, for the reviewer or a supervisor (MayUnreview). Only a
// reviewed voucher (state 1) that is no machine voucher changes: never a posted one, never a tag.
// True when a row changed. Nothing is shown.
bool CancelCheckBill(qint32 masterId, const ClsUser& user);

// A machine voucher's tag (carry-forward, exchange adjustment, depreciation) stands where a
// reviewer's name would.
bool IsMachineTag(const QString& checked);

// Who may review and who may take a review back: anyone but the preparer may review, the reviewer
// may unreview; a supervisor (role 4) may do both. The editor's review entry and the batch review
// of the list ask the same rule.
bool MayReview(const QString& preparer, const ClsUser& user);
bool MayUnreview(const QString& reviewer, const ClsUser& user);

// False for an empty text or one that is not a number; true when no voucher has the id (a
// voucher not yet saved) or it is entered (state 0); false for a reviewed or posted voucher;
// nothing when its state cannot be read, which is neither.
std::optional<bool> IsBillEditable(const QString& masterIdText);

}  // namespace ModBill
