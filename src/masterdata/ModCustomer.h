#pragma once

#include <QString>
#include <optional>

#include "masterdata/ItemGuards.h"
#include "masterdata/clsCustomer.h"

class Recordset;

// Current-account parties of the open set (tbl_Customer). Ids and texts go in as bound values,
// exactly as the record carries them.
namespace ModCustomer {

// The party of that id; a NULL name or type leaves that field empty. Nothing when there is none
// (or the table cannot be read).
std::optional<clsCustomer> GetCustomer(const QString& id);
// Whether the id is taken (ids compare without regard to case); nothing when the query failed.
std::optional<bool> CustomerExists(const QString& id);
// Writers: true when a row was written. An empty name is stored as NULL. A failed statement has
// shown the database message and gives false, as does an id that is not in the table.
bool InsertCustomer(const clsCustomer& customer);
bool UpdateCustomer(const clsCustomer& customer);
// Deletes the party unless the delete guard finds a use, read in the delete's own transaction.
ModMasterData::GuardedDelete DeleteCustomer(const QString& id);

// The type words of the digits "1", "2", "3": 客户, 供应商, 其他; "" for anything else.
QString TypeName(const QString& type);
// The stored name: the type word, a colon and the name ("供应商:ABC").
QString StoredName(const QString& type, const QString& name);
// The part of a stored name after its first colon; "" when it holds none.
QString NamePart(const QString& storedName);

// The list of the party window and picker: CTM_Id, CTM_Type (as its type word), CTM_Name (whole,
// with its prefix) of the parties whose id and name contain the filters (trimmed; empty means
// any) and, unless type is 0, of that type (1-3); in id order. Nothing when the query failed.
std::optional<Recordset> ListCustomers(const QString& idFilter, int type, const QString& nameFilter);

}  // namespace ModCustomer
