#pragma once

#include <QString>
#include <optional>

#include "masterdata/ClsProject.h"
#include "masterdata/ItemGuards.h"

// The projects of the open set (TBL_Project). Ids and names go in as bound values, as typed: a
// quote in a name is just a character.
namespace ModProject {

// A read by id that tells "no such project" from "the table could not be read".
struct ProjectRead {
  bool ok = false;
  std::optional<ClsProject> project;
};
ProjectRead ReadProject(const QString& id);
// The same by name (the first project of that name).
ProjectRead ReadProjectByName(const QString& name);

// The project of that id; nothing when there is none or it could not be read.
std::optional<ClsProject> GetProject(const QString& id);

// True while anything names the project: a voucher line, a current-account item, an auxiliary
// balance (type 4) or a transfer line, of the tables the file has. A count that cannot be read
// counts as a use, so a database fault never lets a project go.
bool IsProjectUsed(const QString& id);

// Writers: the rows written, or -1 after the database's own message.
int InsertProject(const ClsProject& project);
int UpdateProjectName(const QString& id, const QString& name);
// Deletes the project only while no project names it as its parent (0 rows otherwise): the tree a
// window shows may be older than a sub-project another window added. Refused while the delete
// guard finds a use, read in the delete's own transaction.
ModMasterData::GuardedDelete DeleteProject(const QString& id);

}  // namespace ModProject
