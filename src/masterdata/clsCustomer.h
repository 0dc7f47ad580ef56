#pragma once

#include <QString>

#include "masterdata/ItemField.h"

// One current-account party of the open set (tbl_Customer). The name is stored with its type word
// in front ("供应商:ABC"); the type is the digit "1" 客户, "2" 供应商 or "3" 其他. Setters refuse a
// null with false and keep the old value.
class clsCustomer {
 public:
  const QString& CustomerID() const { return id_; }
  bool SetCustomerID(const DbValue& value) { return ModMasterData::AssignText(id_, value); }
  const QString& CustomerName() const { return name_; }
  bool SetCustomerName(const DbValue& value) { return ModMasterData::AssignText(name_, value); }
  const QString& CustomerType() const { return type_; }
  bool SetCustomerType(const DbValue& value) { return ModMasterData::AssignText(type_, value); }

 private:
  QString id_;
  QString type_;
  QString name_;
};
