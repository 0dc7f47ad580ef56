#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "transfers/ClsAutoBillMaster.h"

// The transfer schemes of the open year file (TBL_AutoBillMaster with its lines in
// TBL_AutoBillDetail). Every value goes in bound. A save writes the header and all the lines in
// one transaction: a scheme is never left without lines, and a failed save leaves the stored
// scheme as it was. Nothing here shows a message: the windows tell the user.
namespace ModAutoBill {

// Every scheme's header (no lines) in key order; nothing when the table could not be read.
std::optional<std::vector<ClsAutoBillMaster>> GetAutoBillMasters();

// The scheme with its lines; nothing when no scheme has the id or it could not be read.
std::optional<ClsAutoBillMaster> GetAutoBillMaster(qint32 id);

// The scheme's lines in the order they were saved; empty when it has none, nothing when they
// could not be read.
std::optional<std::vector<ClsAutoBillDetail>> GetAutoBillDetails(qint32 masterId);

// Stores a new scheme with its lines. On success the scheme gets its ID and every line its ID and
// MasterId. False, with nothing stored and the scheme unchanged, when it has no lines or a
// statement failed.
bool InsertAutoBill(ClsAutoBillMaster& scheme);

// Rewrites a stored scheme: its header, and its lines replaced by the scheme's (which get new
// IDs). False, with the stored scheme and the object as they were, when it has no lines, no
// stored scheme has its ID, or a statement failed.
bool UpdateAutoBill(ClsAutoBillMaster& scheme);

// Deletes the scheme and its lines; the vouchers it made stay. False when the statement failed;
// an id no scheme has deletes nothing and is true.
bool DeleteAutoBill(qint32 id);

// The names of the line's items as the editor shows them after the account: " ---" + name for
// the project, the party, the department and the clerk, in that order, each only when the line
// names one that exists. "" for a line without items or that could not be read.
QString GetLineAssistantText(qint32 lineId);

}  // namespace ModAutoBill
