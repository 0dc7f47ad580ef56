#pragma once

#include <QString>

#include "masterdata/ItemField.h"

// One clerk of the open set (TBL_Clerk). Setters refuse a null with false and keep the old value.
class ClsClerk {
 public:
  const QString& ClerkID() const { return id_; }
  bool SetClerkID(const DbValue& value) { return ModMasterData::AssignText(id_, value); }
  const QString& ClerkName() const { return name_; }
  bool SetClerkName(const DbValue& value) { return ModMasterData::AssignText(name_, value); }
  const QString& ClerkDesc() const { return desc_; }
  bool SetClerkDesc(const DbValue& value) { return ModMasterData::AssignText(desc_, value); }

 private:
  QString id_;
  QString name_;
  QString desc_;
};
