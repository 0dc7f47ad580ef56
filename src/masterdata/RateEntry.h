#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "masterdata/FieldRefusal.h"

// What the currency editor holds when the user saves, and the rules it is held to. The window
// fills the entry from its boxes; the checks and the save live here.
struct RateEntry {
  QString mode;    // "NEW" or "EDIT"
  QString serial;  // the edited row's RAT_Serial as the hidden box holds it (EDIT)
  QString code;    // as typed
  QString name;    // as typed
  QDate date;
  QString rate;    // as the rate box shows it, thousands separators allowed
};

namespace ModRateEntry {

enum class Field { None, Code, Name, Rate };
using Refusal = FieldRefusal<Field>;

// The editor's eleven rules in order; the first one broken, or nothing when the entry passes. A
// lookup that fails refuses the entry as an internal error.
std::optional<Refusal> CheckRate(const RateEntry& entry);

// The rate box's text as the number stored: four decimals, no separators; nothing when it does
// not read as a number.
std::optional<double> RateValue(const QString& text);

struct Save {
  bool saved = false;
  std::optional<Refusal> refusal;  // a broken rule for the caller to tell; other failures are told here
};
// The save of the editor: the checks, then the insert or the update of the row. A serial that is
// no number is told ("汇率编辑程序发生内部错误！"); a failed write has been told by the database.
// Either leaves the entry unsaved.
Save SaveRate(const RateEntry& entry);

enum class DeleteResult { Deleted, Refused, Cancelled, Failed };
// The list's delete of the row of a serial: refused while an account carries the currency, then
// asked. A failed delete has been told by the database.
DeleteResult DeleteCurrency(const QString& serial);

}  // namespace ModRateEntry
