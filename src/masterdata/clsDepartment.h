#pragma once

#include <QString>

#include "masterdata/ItemField.h"

// One department of the open set (TBL_Department), as loaders, pickers and dialogs pass it on.
// Setters refuse a null with false and keep the old value.
class clsDepartment {
 public:
  const QString& DepartmentID() const { return id_; }
  bool SetDepartmentID(const DbValue& value) { return ModMasterData::AssignText(id_, value); }
  const QString& DepartmentName() const { return name_; }
  bool SetDepartmentName(const DbValue& value) { return ModMasterData::AssignText(name_, value); }
  // The memo; empty when the row holds none.
  const QString& DepartmentMome() const { return memo_; }
  bool SetDepartmentMome(const DbValue& value) { return ModMasterData::AssignText(memo_, value); }

 private:
  QString id_;
  QString name_;
  QString memo_;
};
