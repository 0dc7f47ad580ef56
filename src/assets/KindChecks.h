#pragma once

#include <QString>
#include <optional>

#include "assets/CommonKind.h"

// The rules of maintaining the four asset code lists (categories, acquisition methods, use states,
// disposal methods): which list a key names, whether a card uses an entry, what an entry's name and
// a category's figures must be, and deleting an entry no card refers to.
namespace ModKindChecks {

// One maintained list: the key its openers name it by, its number in TBL_Kind, the captions of its
// window and edit dialog, and the card column that refers to its entries.
struct KindListInfo {
  QString key;
  int index = 0;
  QString frameCaption;
  QString addCaption;
  QString changeCaption;
  QString usedColumn;
};

// The list a key names ("GDZCType", "GDZCAddType", "GDZCUseType", "GDZCCutType"; compared exactly);
// nullptr for any other key.
const KindListInfo* ListOfKey(const QString& key);
// The same by list number (2-5); nullptr for any other.
const KindListInfo* ListOfIndex(int index);

// Whether any card, disposed ones included, refers to the entry in the list's column; for a number
// outside 2-5 any card at all counts. Nothing when the question could not be asked: the caller must
// then not delete.
std::optional<bool> CheckUsedKind(int index, int kindId);

// The text with ASCII spaces trimmed at both ends; a full-width space stays.
QString TrimSpaces(const QString& text);

// Whether the trimmed name is another entry's: an entry of the list has it exactly and it is not
// the name the edited entry had when the dialog opened (empty for a new entry).
bool IsNameTaken(const QString& name, const QString& originalName, const ModCommonKind::KindList& coll);

// What an edit dialog holds. The rate and the years are a category's only.
struct KindInput {
  QString name;
  QString rate;
  QString years;
};

enum class Field { Name, Rate, Years };

struct Refusal {
  QString message;
  Field field = Field::Name;
  int style = 0;        // the message box's buttons and icon
  bool focus = false;   // whether the box named by `field` takes the focus back
};

// The checks of an edit dialog in their order, the first failure returned: a name is given and not
// another entry's; a category's rate reads as a number, its life is given, a whole number and above 0.
std::optional<Refusal> CheckData(const KindInput& input, bool category, const QString& originalName,
                                 const ModCommonKind::KindList& coll);

// The entry as an edit dialog saves it: list number and trimmed name, for a category also the rate
// and years as trimmed texts; other values kept.
ClsCommonKind Applied(const ClsCommonKind& kind, int index, const KindInput& input, bool category);

// The residual-rate box once left: "0.0000" for an empty box, else the value in "#0.#000". The text
// must read as a number.
QString RateText(const QString& text);
// The useful-life box: the value as a whole number without grouping, "" for 0 (while typing).
QString YearsTyped(const QString& text);
// The useful-life box once left: as while typing, "0" for an empty result.
QString YearsText(const QString& text);

enum class DeleteOutcome { NoSelection, Used, CheckFailed, Cancelled, Deleted, Failed };

// The delete command of the code-list window on the selected name: asks for a selection, refuses an
// entry a card uses ("该" + the list's caption + "已被使用，不能删除。") or one whose use could not be
// checked, asks "确定删除该记录吗？" and deletes the first entry of that name. Messages go through
// the prompter.
DeleteOutcome DeleteKind(const QString& selectedName, const ModCommonKind::KindList& coll, int index,
                         const QString& frameCaption);

}  // namespace ModKindChecks
