/*
 * Stores, loads and lists definitions, each kept as a header in TBL_Service and account rows in
 * TBL_ServiceAccount, joined by the definition's number. A write gathers its statements in a
 * vector and hands them over as one batch; an update replaces the rows as a whole instead of
 * matching old ones to new.
 */
#include "entry/Service.h"

#include "data/Database.h"

namespace ModService {
namespace {

// Appends the rows in list order, which LoadService brings back by sorting on ID. Each row is
// filed under its own ID field, not the definition's, so the caller must set it first; rows from
// LoadService come without it.
void AddRows(std::vector<DbStatement>& batch, const ClsService& service) {
  for (const ClsServiceAccount& row : service.ServiceAccount) {
    batch.emplace_back(QStringLiteral("insert into TBL_ServiceAccount(SVA_ID,SVA_AccCode,SVA_AccJD,SVA_IsDisplay,"
                                      "SVA_FrontDes,SVA_AfterDes) values (?,?,?,?,?,?)"),
                       DbParams{DbValue(row.ID), DbValue(row.AccCode), DbValue(row.AccJD), DbValue(row.IsDisplay),
                                DbValue(row.FrontDes), DbValue(row.AfterDes)});
  }
}

}  // namespace

bool InsertService(const ClsService& service) {
  std::vector<DbStatement> batch;
  // Business type and note are not named here, so a new definition gets the columns' defaults for
  // them.
  batch.emplace_back(QStringLiteral("insert into TBL_Service(SVC_ID,SVC_Content,SVC_BillType) values (?,?,?)"),
                     DbParams{DbValue(service.ID), DbValue(service.Content), DbValue(service.BillType)});
  AddRows(batch, service);
  return Database::ExecuteBatch(batch);
}

bool UpdateService(const QString& oldId, const ClsService& service) {
  std::vector<DbStatement> batch;
  // The old rows must go before AddRows runs: when the number stays the same, a later delete would
  // take the new rows too. When 0003 becomes 0010, the rows of 0003 are removed, the header is
  // renumbered, and the new rows are filed under 0010.
  batch.emplace_back(QStringLiteral("delete from TBL_ServiceAccount where SVA_ID=?"), DbParams{DbValue(oldId)});
  batch.emplace_back(
      QStringLiteral("update TBL_Service set SVC_ID=?,SVC_Content=?,SVC_BillType=? where SVC_ID=?"),
      DbParams{DbValue(service.ID), DbValue(service.Content), DbValue(service.BillType), DbValue(oldId)});
  AddRows(batch, service);
  return Database::ExecuteBatch(batch);
}

bool DeleteService(const QString& id) {
  return Database::ExecuteBatch(std::vector<DbStatement>{
      {QStringLiteral("delete from TBL_ServiceAccount where SVA_ID=?"), DbParams{DbValue(id)}},
      {QStringLiteral("delete from TBL_Service where SVC_ID=?"), DbParams{DbValue(id)}}});
}

std::optional<ClsService> LoadService(const QString& id) {
  const auto header = Database::GetRecordset(
      QStringLiteral("select SVC_ID,SVC_Content,SVC_BillType from TBL_Service where SVC_ID=?"), {DbValue(id)});
  if (!header || header->RecordCount() == 0) return std::nullopt;
  ClsService service;
  service.ID = header->Value(0, 0).ToString();
  service.Content = header->Value(0, 1).ToString();
  service.BillType = header->Value(0, 2).ToInt();
  // Rows come back in the order they were written.
  const auto rows = Database::GetRecordset(
      QStringLiteral("select SVA_AccCode,SVA_AccJD,SVA_IsDisplay,SVA_FrontDes,SVA_AfterDes from TBL_ServiceAccount "
                     "where SVA_ID=? order by ID"),
      {DbValue(id)});
  // Gives nothing rather than a definition without rows, which the caller could not tell from a
  // complete one.
  if (!rows) return std::nullopt;
  for (int r = 0; r < rows->RecordCount(); ++r) {
    ClsServiceAccount row;
    row.AccCode = rows->Value(r, 0).ToString();
    row.AccJD = rows->Value(r, 1).ToInt();
    row.IsDisplay = rows->Value(r, 2).ToInt();
    row.FrontDes = rows->Value(r, 3).ToString();
    row.AfterDes = rows->Value(r, 4).ToString();
    service.AddServiceAccount(row);
  }
  return service;
}

std::optional<bool> IsServiceIDFree(const QString& id) {
  const auto rows = Database::GetRecordset(QStringLiteral("select SVC_ID from TBL_Service where SVC_ID=?"), {DbValue(id)});
  if (!rows) return std::nullopt;
  return rows->RecordCount() == 0;
}

std::optional<std::vector<ServiceListRow>> GetServiceList() {
  const auto rows = Database::GetRecordset(QStringLiteral("select SVC_ID,SVC_Content from TBL_Service order by SVC_ID"));
  if (!rows) return std::nullopt;
  std::vector<ServiceListRow> list;
  for (int r = 0; r < rows->RecordCount(); ++r) {
    list.push_back({rows->Value(r, 0).ToString(), rows->Value(r, 1).ToString()});
  }
  return list;
}

}  // namespace ModService
