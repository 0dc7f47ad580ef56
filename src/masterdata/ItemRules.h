#pragma once

#include <QString>
#include <functional>

#include "masterdata/ItemGuards.h"

// What the edit dialogs and list windows of departments, clerks and parties share: the answer of
// a check, of a save and of a delete. The messages are told through the prompter; the windows only
// move the focus and close.
namespace ModMasterData {

// The box a refusal points at: the id, the name, or the third box (memo, description).
enum class Field { None, Id, Name, Third };

// The first rule an entry breaks, told as a message box.
struct Refusal {
  QString message;
  int style = 0;  // Msg icon and buttons
  QString caption;
  Field field = Field::None;
};
void Tell(const Refusal& refusal);

enum class SaveResult {
  Saved,    // written; the dialog closes and its opener refreshes
  Refused,  // a check refused it (told); the focus goes to the field
  Failed,   // the write did not happen; the dialog stays open with the typed values
};
struct SaveOutcome {
  SaveResult result = SaveResult::Refused;
  Field field = Field::None;
};

enum class DeleteResult { Deleted, InUse, Declined, Failed, NotAllowed };

// A user of no role keeps no master data: ModRights::kRefusal told, and true.
bool RefusedToRole();

// The words of a list window's delete of one kind of item.
struct DeleteTexts {
  QString inUse;     // the refusal of an item in use ("该部门已被使用，不能被删除。"), information, 提示信息
  QString question;  // asked first, OK or Cancel, 提示信息
  QString failed;    // a delete that did not happen
  int failedStyle = 0;
  QString failedCaption;
  QString where;  // the error log's place of a failure on the set itself
};
// A list window's delete of the item `id` of `kind`: a user of no role is refused; an item in use
// (ReadItemUse) is refused with texts.inUse before the question, and one whose use cannot be read
// fails as below; after it, `remove` deletes it
// unless it finds a use inside its own write (another copy of the program may have used the item
// meanwhile), refused in the same words. A failure, or an item already gone, says texts.failed,
// with the set named when another program holds it or it is gone.
DeleteResult DeleteAsked(ItemKind kind, const QString& id, const DeleteTexts& texts,
                         const std::function<GuardedDelete()>& remove);

// The mode the dialogs are opened in: "NEW" adds, anything else changes SendId's record.
inline bool IsNewMode(const QString& mode) { return mode == QLatin1String("NEW"); }

}  // namespace ModMasterData
