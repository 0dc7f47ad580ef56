#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

#include "vouchers/ClsBillMaster.h"

class ClsUser;

// The voucher editor's toolbar as data and the rule that sets it after every change of the shown
// voucher: which of the 18 entries are enabled, visible and how captioned, by the window's mode,
// the stored voucher, its state, the user and whether the year or month is closed. A function key
// acts only through an entry that is enabled and visible ("offered").
namespace EditorCommands {

enum class Entry {
  NewBill, Save, DeleteBill, Sp1, First, Previous, Next, Last, Sp2,
  Insert, Delete, Sp3, Check, Sp4, Modify, Sp5, Print, Close,
};
inline constexpr int kEntryCount = 18;

struct EntryState {
  bool enabled = true;
  bool visible = true;
  QString caption;  // empty for a separator
  QString tooltip;
  bool Offered() const { return enabled && visible; }
};

struct Toolbar {
  std::array<EntryState, kEntryCount> entries;
  EntryState& operator[](Entry e) { return entries[size_t(e)]; }
  const EntryState& operator[](Entry e) const { return entries[size_t(e)]; }
};

// The entry's key ("NewBill", "Save", ..., "sp1", ...), the toolbar action's object name.
QString Key(Entry e);
bool IsSeparator(Entry e);
// The toolbar as the window loads it: designed captions, every entry enabled and visible except
// Insert and Delete, which start disabled.
Toolbar InitialToolbar();

// What the rule reads; `Read` gathers it from the store for the shown voucher.
struct Facts {
  QString mode;                         // the window's Mode, compared in capitals
  qint32 shownId = 0;                   // txtMasterID
  std::optional<ClsBillMaster> stored;  // the voucher stored under shownId
  QString enterText;                    // txtEnter as shown
  QString checkText;                    // txtCheck as shown (a machine tag begins "机制")
  QString userName;
  int userAuth = 0;
  bool yearClosed = false;   // IsYearClosed
  bool monthClosed = true;   // IsMonthClosed of the shown date
  bool assetBill = false;    // IsGDZCBill(shownId)
  qint32 firstId = -1;       // GetFirstBillId
  qint32 nextId = -1;        // GetNextBillId(shownId)
};
Facts Read(const QString& mode, qint32 shownId, const QString& enterText, const QString& checkText,
           const QDate& enterDate, const ClsUser& user);

struct State {
  Toolbar toolbar;
  bool editable = true;               // header fields and grid accept input
  std::optional<bool> isEditable;     // the window's IsEditable flag; nothing leaves it as it was
  bool moveToFirstCell = false;       // a machine voucher puts the cursor on line 1, column 1
};

// Entries the rule does not set keep their state in `previous`.
State Refresh(const Facts& facts, const Toolbar& previous);

// The last day of the current period is in December and period 12 is closed.
bool IsYearClosed();
// The date's month is not after the last period with balance rows (also on any failure).
bool IsMonthClosed(const QDate& enterDate);
// A fixed-asset card names the voucher as its acquisition or disposal voucher (false without
// TBL_GLInfo); nothing when the cards cannot be read.
std::optional<bool> FindGDZCBill(qint32 masterId);
// FindGDZCBill, where an unread answer shows the internal error and counts as false.
bool IsGDZCBill(qint32 masterId);
// Whether lines may be inserted into or deleted from the shown voucher while the grid has the
// focus: a stored voucher only while it is entered, one not yet stored unless the year is closed.
bool MayChangeLines(qint32 shownId);

}  // namespace EditorCommands
