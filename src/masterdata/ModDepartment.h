#pragma once

#include <QString>
#include <optional>

#include "masterdata/ItemGuards.h"
#include "masterdata/clsDepartment.h"

class Recordset;

// Departments of the open set (TBL_Department). Ids and texts go in as bound values, exactly as
// the record carries them, so a quote is just a character.
namespace ModDepartment {

// The department of that id; nothing when there is none (or the table cannot be read).
std::optional<clsDepartment> GetDepartment(const QString& id);
// Whether the id is taken (ids compare without regard to case); nothing when the query failed.
std::optional<bool> DepartmentExists(const QString& id);
// Writers: true when a row was written. An empty memo is stored as NULL. A failed statement has
// shown the database message and gives false, as does an id that is not in the table.
bool InsertDepartment(const clsDepartment& department);
bool UpdateDepartment(const clsDepartment& department);
// Deletes the department unless the delete guard finds a use, read in the delete's own transaction.
ModMasterData::GuardedDelete DeleteDepartment(const QString& id);

// The list of the department window and picker: Dpt_ID, Dpt_Name, Dpt_Mome of the departments
// whose id and name contain the filters (trimmed; empty means any), in id order. Nothing when the
// query failed.
std::optional<Recordset> ListDepartments(const QString& idFilter, const QString& nameFilter);

}  // namespace ModDepartment
