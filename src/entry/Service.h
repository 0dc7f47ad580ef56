#pragma once

#include <QString>
#include <optional>
#include <vector>

// One account row of a business definition.
class ClsServiceAccount {
 public:
  QString ID;  // SVA_ID, the owning definition's number
  QString AccCode;
  int AccJD = 0;      // 1 借, 2 贷
  int IsDisplay = 0;  // 1 the user types the amount, 2 the row balances the others
  QString FrontDes;
  QString AfterDes;
};

// One business definition: a recurring transaction entered later by typing amounts only.
class ClsService {
 public:
  QString ID;  // SVC_ID
  QString Content;
  int BillType = 0;  // 1 收, 2 付, 3 转
  std::vector<ClsServiceAccount> ServiceAccount;

  void AddServiceAccount(const ClsServiceAccount& row) { ServiceAccount.push_back(row); }
};

// Storage of business definitions in TBL_Service and TBL_ServiceAccount of the open year file.
// Every write is one transaction; values are bound, so any text is stored as typed.
namespace ModService {

bool InsertService(const ClsService& service);
// Replaces the definition stored under oldId (its number may change) and all its rows. Its
// business type and note stay as they were.
bool UpdateService(const QString& oldId, const ClsService& service);
bool DeleteService(const QString& id);
// The definition with its rows in the order they were written; nothing when there is no such
// definition or the query failed.
std::optional<ClsService> LoadService(const QString& id);
// True when no definition has this number; nothing when the query failed.
std::optional<bool> IsServiceIDFree(const QString& id);

struct ServiceListRow {
  QString id;
  QString content;
};
// Every definition, by number; nothing when the query failed.
std::optional<std::vector<ServiceListRow>> GetServiceList();

}  // namespace ModService
