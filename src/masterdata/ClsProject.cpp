/*
 * Fills a project record from database values; a refused value leaves the field untouched because
 * each setter assigns only after its last test.
 */
#include "masterdata/ClsProject.h"

#include <cmath>
#include <limits>

#include "data/DbValue.h"
#include "data/VbFormat.h"

namespace {

bool SetText(QString& field, const DbValue& value) {
  if (!value.HasValue()) return false;
  field = value.ToString();
  return true;
}

}  // namespace

bool ClsProject::SetProjectID(const DbValue& value) { return SetText(id_, value); }

bool ClsProject::SetProjectName(const DbValue& value) { return SetText(name_, value); }

bool ClsProject::SetParentId(const DbValue& value) { return SetText(parentId_, value); }

bool ClsProject::SetProjectLayer(const DbValue& value) {
  if (!value.HasValue()) return false;
  double number = 0;
  switch (value.kind()) {
    case DbValue::Kind::Integer:
    case DbValue::Kind::Real: number = value.ToDouble(); break;
    default: {
      bool ok = false;
      // A layer held as text is parsed after trimming, so " 2 " gives 2, while text that is no
      // number is refused.
      number = value.ToString().trimmed().toDouble(&ok);
      if (!ok) return false;
    }
  }
  // A whole number as the old records converted it: halves go to the even neighbour.
  number = ModFormat::VbRound(number, 0);
  // The range is tested after rounding: 32767.4 becomes 32767 and is kept, 32767.5 becomes 32768
  // and is refused. Testing before the cast matters, since converting an infinite or far too large
  // double to int is undefined.
  if (!std::isfinite(number) || number < std::numeric_limits<qint16>::min() ||
      number > std::numeric_limits<qint16>::max())
    return false;
  layer_ = static_cast<int>(number);
  return true;
}
