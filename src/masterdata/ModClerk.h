#pragma once

#include <QString>
#include <optional>

#include "masterdata/ClsClerk.h"
#include "masterdata/ItemGuards.h"

class Recordset;

// Clerks of the open set (TBL_Clerk). Ids and texts go in as bound values, exactly as given.
namespace ModClerk {

// The clerk of that id; nothing when there is none (or the table cannot be read).
std::optional<ClsClerk> GetClerk(const QString& id);
// The rows of that id (0 or 1); nothing when the query failed.
std::optional<int> CountClerks(const QString& id);
// Writers: the rows written, or -1 when the statement failed (after the database message). An
// update or delete of an id that is not there writes 0 rows.
int InsertClerk(const ClsClerk& clerk);
int UpdateClerk(const ClsClerk& clerk);
// Deletes the clerk unless the delete guard finds a use, read in the delete's own transaction.
ModMasterData::GuardedDelete DeleteClerk(const QString& id);

// The list of the clerk window and picker: CLK_Id, CLK_Name, CLK_Desc of the clerks whose id and
// name contain the filters, taken as typed (a blank is a character here; empty means any), in id
// order. Nothing when the query failed.
std::optional<Recordset> ListClerks(const QString& idFilter, const QString& nameFilter);

}  // namespace ModClerk
