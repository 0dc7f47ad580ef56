#include "masterdata/ModProject.h"

#include <vector>

#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Recordset.h"

namespace ModProject {
namespace {

const QString kColumns = QStringLiteral("SELECT PRJ_Id, PRJ_Name, PRJ_Layer, PRJ_ParentId FROM TBL_Project ");

// One place that names a project: a table, its project column and a further condition.
struct Use {
  const char* table;
  const char* column;
  const char* extra;  // "" for none
};

// Voucher lines always exist; the other tables come with later parts of the program.
const std::vector<Use>& Uses() {
  static const std::vector<Use> uses{
      {"TBL_BillDetail", "DTL_ProjectID", ""},
      {"TBL_Business", "DTL_ProjectID", ""},
      {"TBL_FZHSRest", "CSR_HSId", "CSR_HSType = 4"},
      {"TBL_AutoBillDetail", "ABD_ProjectID", ""},
  };
  return uses;
}

bool Names(const Use& use, const QString& id) {
  const QString table = QString::fromLatin1(use.table);
  const QString column = QString::fromLatin1(use.column);
  const bool always = table == QLatin1String("TBL_BillDetail");
  if (!always && !Database::HasTable(table, column)) return false;
  QString sql = QStringLiteral("SELECT count(*) FROM ") + table + QStringLiteral(" WHERE ") + column +
                QStringLiteral(" = ?");
  if (*use.extra) sql += QStringLiteral(" AND ") + QString::fromLatin1(use.extra);
  const std::optional<DbValue> count = Database::GetValue(sql, {id});
  return !count || count->ToInt64() > 0;
}

ProjectRead ReadWhere(const QString& condition, const QString& value) {
  ProjectRead read;
  const std::optional<Recordset> rs = Database::GetRecordset(kColumns + condition, {value});
  if (!rs) return read;
  if (rs->RecordCount() == 0) {
    read.ok = true;
    return read;
  }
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

bool IsProjectUsed(const QString& id) {
  for (const Use& use : Uses()) {
    if (Names(use, id)) return true;
  }
  return false;
}

int InsertProject(const ClsProject& project) {
  return Database::ExecuteSql(
      QStringLiteral("INSERT INTO TBL_Project (PRJ_Id, PRJ_Name, PRJ_Layer, PRJ_ParentId) VALUES (?, ?, ?, ?)"),
      {project.ProjectID(), project.ProjectName(), project.ProjectLayer(), project.ParentId()});
}

int UpdateProjectName(const QString& id, const QString& name) {
  return Database::ExecuteSql(QStringLiteral("UPDATE TBL_Project SET PRJ_Name = ? WHERE PRJ_Id = ?"), {name, id});
}

int DeleteProject(const QString& id) {
  return Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_Project WHERE PRJ_Id = ?"), {id});
}

}  // namespace ModProject
