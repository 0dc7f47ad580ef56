/*
 * Reads and writes single rows of TBL_Project. Both reads, by id and by name, run through one
 * helper that keeps a failed read apart from an absent project. Writes report row counts, and the
 * delete adds its own condition on sub-projects to the shared guard's check for uses.
 */
#include "masterdata/ModProject.h"

#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Recordset.h"
#include "masterdata/ItemGuards.h"

namespace ModProject {
namespace {

const QString kColumns = QStringLiteral("SELECT PRJ_Id, PRJ_Name, PRJ_Layer, PRJ_ParentId FROM TBL_Project ");

// Has three outcomes: ok false when the query fails or the record refuses a field, ok true without
// a project when no row matches, and ok true with the project otherwise. The condition is joined
// to the SQL as it stands, so it must be fixed text with one placeholder for the value.
ProjectRead ReadWhere(const QString& condition, const QString& value) {
  ProjectRead read;
  const std::optional<Recordset> rs = Database::GetRecordset(kColumns + condition, {value});
  if (!rs) return read;
  if (rs->RecordCount() == 0) {
    read.ok = true;
    return read;
  }
  // Only the first row is used; a name held by several projects gives whichever the database
  // returns first.
  ClsProject project;
  read.ok = project.SetProjectID(rs->Field(0)) && project.SetProjectName(rs->Field(1)) &&
            project.SetProjectLayer(rs->Field(2)) && project.SetParentId(rs->Field(3));
  if (read.ok) read.project = project;
  return read;
}

}  // namespace

ProjectRead ReadProject(const QString& id) { return ReadWhere(QStringLiteral("WHERE PRJ_Id = ?"), id); }

ProjectRead ReadProjectByName(const QString& name) { return ReadWhere(QStringLiteral("WHERE PRJ_Name = ?"), name); }

std::optional<ClsProject> GetProject(const QString& id) { return ReadProject(id).project; }

bool IsProjectUsed(const QString& id) { return ModMasterData::IsItemUsed(ModMasterData::ItemKind::Project, id); }

int InsertProject(const ClsProject& project) {
  return Database::ExecuteSql(
      QStringLiteral("INSERT INTO TBL_Project (PRJ_Id, PRJ_Name, PRJ_Layer, PRJ_ParentId) VALUES (?, ?, ?, ?)"),
      {project.ProjectID(), project.ProjectName(), project.ProjectLayer(), project.ParentId()});
}

int UpdateProjectName(const QString& id, const QString& name) {
  return Database::ExecuteSql(QStringLiteral("UPDATE TBL_Project SET PRJ_Name = ? WHERE PRJ_Id = ?"), {name, id});
}

ModMasterData::GuardedDelete DeleteProject(const QString& id) {
  // The id is bound twice, once for the row itself and once for the search for children. NOCASE
  // lets a child that names its parent as "a1" hold back project "A1".
  return ModMasterData::DeleteUnlessUsed(ModMasterData::ItemKind::Project, id,
                                         {QStringLiteral("DELETE FROM TBL_Project WHERE PRJ_Id = ? AND NOT EXISTS "
                                                         "(SELECT 1 FROM TBL_Project WHERE PRJ_ParentId = ? COLLATE NOCASE)"),
                                          {id, id}});
}

}  // namespace ModProject
