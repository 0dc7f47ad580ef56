#pragma once

#include <QString>

#include "data/DbValue.h"

namespace ModMasterData {

// How every text field of the item records takes a value: numbers as their decimal text, a null
// (or no value at all) refused with false and the field left as it was, so that a loader copying
// a NULL column never blanks what the record held.
inline bool AssignText(QString& field, const DbValue& value) {
  if (!value.HasValue()) return false;
  field = value.ToString();
  return true;
}

}  // namespace ModMasterData
