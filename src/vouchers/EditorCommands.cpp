/*
 * Works out the state of the voucher toolbar in two steps: Read collects everything that needs the
 * store into a Facts value, and Refresh computes the new state from those facts and the previous
 * toolbar. Refresh first applies the rule of the window's mode, then sets navigation and
 * editability, and finally applies the asset, machine and line-entry exceptions. That order
 * matters, since later steps override what the mode rule set. Enabled and visible are separate
 * flags, and the helpers change one without touching the other.
 */
#include "vouchers/EditorCommands.h"

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapFiles.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/User.h"
#include "vouchers/BillLoad.h"
#include "vouchers/BillNavigation.h"
#include "vouchers/BillReview.h"

namespace EditorCommands {
namespace {

using E = Entry;

struct Designed {
  const char* key;
  const char* caption;  // nullptr for a separator
  const char* tooltip;
};

// The rows must stand in the order of Entry, whose values index this table and Toolbar alike. F9
// and F10 each serve two entries, so the mode rules hide Check and Modify where lines are entered,
// and Insert and Delete where vouchers are reviewed or unposted.
constexpr std::array<Designed, kEntryCount> kDesigned{{
    {"NewBill", "新增(F2)", "F2"},
    {"Save", "保存(F3)", "F3"},
    {"DeleteBill", "删除(F4)", "F4"},
    {"sp1", nullptr, nullptr},
    {"First", "第一(F5)", "F5"},
    {"Previous", "上一(F6)", "F6"},
    {"Next", "下一(F7)", "F7"},
    {"Last", "最后(F8)", "F8"},
    {"sp2", nullptr, nullptr},
    {"Insert", "插行(F9)", "F9"},
    {"Delete", "删行(F10)", "F10"},
    {"sp3", nullptr, nullptr},
    {"Check", "审核(F9)", "F9"},
    {"sp4", nullptr, nullptr},
    {"Modify", "冲销(F10)", "F10"},
    {"sp5", nullptr, nullptr},
    {"Print", "打印(F11)", "F11"},
    {"Close", "关闭(F12)", "F12"},
}};

const QString kMachinePrefix = QStringLiteral("机制");

// Enables without showing: an entry hidden earlier stays hidden and is still not offered.
void On(Toolbar& t, std::initializer_list<E> entries) {
  for (const E e : entries) t[e].enabled = true;
}
void Off(Toolbar& t, std::initializer_list<E> entries) {
  for (const E e : entries) t[e].enabled = false;
}
void Hide(Toolbar& t, std::initializer_list<E> entries) {
  for (const E e : entries) t[e].visible = false;
}
void Show(Toolbar& t, std::initializer_list<E> entries) {
  for (const E e : entries) t[e].visible = true;
}
void Caption(Toolbar& t, E e, const QString& caption, const QString& tooltip) {
  t[e].caption = caption;
  t[e].tooltip = tooltip;
}

// The review entry goes back to its designed caption whenever it is hidden in the entry modes.
void HideReview(Toolbar& t) {
  Hide(t, {E::Check, E::Sp4, E::Modify, E::Sp5});
  Caption(t, E::Check, QStringLiteral("审核(F9)"), QStringLiteral("F9"));
}

// "New" on a stored voucher: a new voucher at once, unless the year is closed, when it is only
// switched off and keeps its caption.
void NewOnStored(Toolbar& t, bool yearClosed) {
  if (yearClosed) {
    Off(t, {E::NewBill});
    return;
  }
  On(t, {E::NewBill});
  Caption(t, E::NewBill, QStringLiteral("新建(F2)"), QStringLiteral("F2"));
}

// Goes by RelatedID, not by the RedBlue field.
bool IsReversing(const ClsBillMaster& bill) { return bill.RelatedID != 0; }

// The entry modes: NEW, and UPDATE (also for UPDATEA, the voucher opened from the current-account
// statement, which would otherwise keep every command offered whatever the voucher's state).
void EntryModes(Toolbar& t, const Facts& facts, bool newMode) {
  const std::optional<ClsBillMaster>& stored = facts.stored;
  if (!stored) {
    if (!newMode) return;  // nothing is stored under the id: the entries stay as they were
    if (facts.yearClosed) {
      Off(t, {E::NewBill, E::Save, E::DeleteBill, E::Insert, E::Delete});
      // The four navigation settings in this function are provisional: Refresh sets them again
      // from the first and next ids.
      On(t, {E::First, E::Previous, E::Next, E::Last, E::Print, E::Close});
    } else {
      On(t, {E::NewBill, E::Save, E::First, E::Previous, E::Insert, E::Delete, E::Close});
      Caption(t, E::NewBill, QStringLiteral("清除(F2)"), QStringLiteral("F2"));
      Off(t, {E::DeleteBill, E::Next, E::Last, E::Print});
    }
    HideReview(t);
    return;
  }
  const int state = stored->Status;
  // With a status outside 0 to 2 the entries keep their previous state, apart from what Refresh
  // does afterwards.
  if (state != 0 && state != 1 && state != 2) return;
  if (newMode) {
    NewOnStored(t, facts.yearClosed);
  } else {
    Hide(t, {E::NewBill});
  }
  On(t, {E::First, E::Previous, E::Next, E::Last, E::Print, E::Close});
  if (state == 0) {
    On(t, {E::Save, E::DeleteBill, E::Insert, E::Delete});
    // Must follow the On above, which would otherwise give Save back. DeleteBill stays available
    // for a reversing voucher.
    if (IsReversing(*stored)) Off(t, {E::Save});
  } else {
    Off(t, {E::Save, E::DeleteBill, E::Insert, E::Delete});
  }
  HideReview(t);
}

void CheckMode(Toolbar& t, const Facts& facts, const ClsBillMaster& stored) {
  const int state = stored.Status;
  if (state != 0 && state != 1 && state != 2) return;
  Hide(t, {E::NewBill, E::Save, E::DeleteBill, E::Insert, E::Delete, E::Sp3, E::Modify, E::Sp5});
  Show(t, {E::Sp1, E::Sp2, E::First, E::Previous, E::Next, E::Last, E::Sp4, E::Print, E::Close});
  // The review rules take a user object, so one is filled from the facts; the answer then depends
  // on the user captured by Read.
  ClsUser user;
  user.UserName = facts.userName;
  user.UserAuth = facts.userAuth;
  // Judged by the voucher as stored, so that a window shown before someone else reviewed it
  // offers what the stored voucher allows.
  const bool machine = stored.Checked.startsWith(kMachinePrefix);
  if (state == 0 || state == 1) {
    // An unreviewed voucher is judged by who entered it, a reviewed one by who reviewed it.
    const bool allowed = state == 0 ? ModBill::MayReview(stored.Enter, user) : ModBill::MayUnreview(stored.Checked, user);
    if (state == 0) {
      Caption(t, E::Check, QStringLiteral("审核(F9)"), QStringLiteral("F9"));
    } else {
      Caption(t, E::Check, QStringLiteral("取审(F10)"), QStringLiteral("F10"));
    }
    t[E::Check].enabled = allowed;
    // A machine voucher only loses the entry's visibility, which is enough to keep its function
    // key from acting.
    t[E::Check].visible = allowed && !machine;
  } else {
    // Only the enabled flag is cleared; caption and visibility stay as the previous toolbar had
    // them.
    Off(t, {E::Check});
  }
}

void UnpostMode(Toolbar& t, const ClsBillMaster& stored) {
  const int state = stored.Status;
  if (state != 0 && state != 1 && state != 2) return;
  Hide(t, {E::NewBill, E::Save, E::DeleteBill, E::Insert, E::Delete, E::Sp3, E::Check, E::Sp4});
  if (state != 2) Show(t, {E::Sp1, E::Sp2, E::First, E::Previous, E::Next, E::Last, E::Sp5, E::Print, E::Close});
  if (state != 0) On(t, {E::First, E::Previous, E::Next, E::Last, E::Print, E::Close});
  // Only a posted voucher enables Modify. Whether it is visible is not set here but carried over
  // from the previous toolbar.
  if (state == 2) {
    On(t, {E::Modify});
  } else {
    Off(t, {E::Modify});
  }
}

}  // namespace

QString Key(Entry e) { return QString::fromLatin1(kDesigned[size_t(e)].key); }

bool IsSeparator(Entry e) { return kDesigned[size_t(e)].caption == nullptr; }

Toolbar InitialToolbar() {
  Toolbar toolbar;
  for (size_t i = 0; i < kDesigned.size(); ++i) {
    EntryState& entry = toolbar.entries[i];
    // Separators are skipped and so keep empty texts. Key and IsSeparator read the same table.
    if (kDesigned[i].caption != nullptr) {
      entry.caption = QString::fromUtf8(kDesigned[i].caption);
      entry.tooltip = QString::fromUtf8(kDesigned[i].tooltip);
    }
  }
  Off(toolbar, {E::Insert, E::Delete});
  return toolbar;
}

Facts Read(const QString& mode, qint32 shownId, const QString& enterText, const QString& checkText,
           const QDate& enterDate, const ClsUser& user) {
  Facts facts;
  facts.mode = mode;
  facts.shownId = shownId;
  // Id 0 stands for a voucher not stored yet, so nothing is loaded and Refresh takes its branches
  // for an unstored one.
  if (shownId != 0) facts.stored = ModBill::GetBill(shownId);
  facts.enterText = enterText;
  facts.checkText = checkText;
  facts.userName = user.UserName;
  facts.userAuth = user.UserAuth;
  facts.yearClosed = IsYearClosed();
  // Uses the date passed in, not the stored voucher's, so the answer can change while the date is
  // being edited.
  facts.monthClosed = IsMonthClosed(enterDate);
  // May show the internal error message when the asset cards cannot be read, so gathering the
  // facts is not silent.
  facts.assetBill = IsGDZCBill(shownId);
  // A year that cannot be read offers no step: the read has told the damage.
  facts.firstId = ModBill::GetFirstBillId().value_or(-1);
  facts.nextId = ModBill::GetNextBillId(shownId).value_or(-1);
  return facts;
}

State Refresh(const Facts& facts, const Toolbar& previous) {
  State state;
  Toolbar& t = state.toolbar;
  // Starting from a copy is what lets a mode rule return early and leave entries alone. A mode
  // that matches none of the names below skips straight to the common steps.
  t = previous;
  const QString mode = facts.mode.toUpper();
  const std::optional<ClsBillMaster>& stored = facts.stored;

  if (mode == QLatin1String("NEW")) {
    EntryModes(t, facts, true);
  } else if (mode == QLatin1String("UPDATE") || mode == QLatin1String("UPDATEA")) {
    EntryModes(t, facts, false);
  } else if (mode == QLatin1String("CHECK")) {
    if (stored) CheckMode(t, facts, *stored);
  } else if (mode == QLatin1String("UNPOST")) {
    if (stored) UnpostMode(t, *stored);
  }

  // Navigation, in every mode.
  const bool back = facts.firstId != -1 && facts.firstId != facts.shownId;
  // With first id 12, showing 12 disables both entries and showing 15 enables them. An unstored
  // voucher has id 0, so it can step back as soon as a first voucher exists.
  t[E::First].enabled = t[E::Previous].enabled = back;
  t[E::Next].enabled = t[E::Last].enabled = facts.nextId != -1;

  // Whether the voucher may be typed into.
  const bool entryMode = mode == QLatin1String("NEW") || mode == QLatin1String("UPDATE") || mode == QLatin1String("UPDATEA");
  if (!stored) {
    const bool locked = mode == QLatin1String("NEW") && facts.yearClosed;
    // Only NEW in a closed year is locked here.
    state.editable = !locked;
    state.isEditable = !locked;
  } else if (stored->Status != 0) {
    state.editable = false;  // the flag stays as it was
  } else {
    // Being entered is not enough: in CHECK or UNPOST mode even a voucher of status 0 stays closed
    // to typing.
    const bool open = entryMode && !IsReversing(*stored);
    state.editable = open;
    state.isEditable = open;
  }

  // A voucher an asset card names is deleted from the card, never here.
  if (facts.assetBill) Off(t, {E::DeleteBill});
  // Machine vouchers are regenerated, not edited: they may be deleted while their month is open.
  const QString tag = stored ? stored->Checked : facts.checkText;
  // The stored tag wins over the shown text, even when it is empty; the text counts only while
  // nothing is stored.
  if (tag.startsWith(kMachinePrefix)) {
    state.moveToFirstCell = true;
    // Can switch deletion back on after EntryModes switched it off, for instance for a machine
    // voucher of status 1. The asset test is repeated because On would otherwise undo the Off just
    // above.
    if (!facts.monthClosed && !facts.assetBill) On(t, {E::DeleteBill});
  }

  // The review and unpost rules hide these two without disabling them, so an enabled flag carried
  // over from the previous toolbar is cleared here once the voucher is past entry.
  if ((t[E::Insert].enabled || t[E::Delete].enabled) && stored && stored->Status != 0) Off(t, {E::Insert, E::Delete});
  return state;
}

bool IsYearClosed() {
  // A current period ending in November answers false at once, without asking about period 12.
  if (ModAccountWrap::GetCurrentRangeEndDate().month() != 12) return false;
  return ModAccountWrap::AccountWrap().IsRangeClosed(12);
}

bool IsMonthClosed(const QDate& enterDate) {
  const std::optional<DbValue> last = Database::GetValue(QStringLiteral("SELECT max(RST_Range) FROM TBL_Rest"));
  // max over an empty table still returns a row, holding null, so the value is tested as well as
  // the result. Closed is the cautious answer: it keeps Refresh from re-enabling deletion of a
  // machine voucher.
  if (!last || !last->HasValue() || !enterDate.isValid()) return true;
  // With 6 as the last period, a June date is closed and a July date open.
  return enterDate.month() <= last->ToInt64();
}

std::optional<bool> FindGDZCBill(qint32 masterId) {
  // A missing table is a definite no, whereas a failed count below returns nothing, so that
  // callers can tell the two apart.
  if (!Database::HasTable(QStringLiteral("TBL_GLInfo"))) return false;
  const std::optional<DbValue> count = Database::GetValue(
      QStringLiteral("SELECT count(*) FROM TBL_GLInfo WHERE GLI_GDZCAddBillId = ? OR GLI_GDZCCutBillId = ?"),
      {masterId, masterId});
  if (!count) return std::nullopt;
  return count->ToInt64() > 0;
}

bool IsGDZCBill(qint32 masterId) {
  const std::optional<bool> found = FindGDZCBill(masterId);
  if (!found) ModCommon::ShowInternalError();
  // After a failed read Refresh treats the voucher as an ordinary one, and DeleteBill stays as the
  // mode rule left it.
  return found.value_or(false);
}

bool MayChangeLines(qint32 shownId) {
  // Reads the store anew instead of relying on the last Facts, so a voucher reviewed elsewhere
  // since the last refresh is refused.
  const std::optional<ClsBillMaster> stored = ModBill::GetBill(shownId);
  return stored ? stored->Status == 0 : !IsYearClosed();
}

}  // namespace EditorCommands
