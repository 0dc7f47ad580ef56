#pragma once

#include <QString>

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

// The mode the dialogs are opened in: "NEW" adds, anything else changes SendId's record.
inline bool IsNewMode(const QString& mode) { return mode == QLatin1String("NEW"); }

}  // namespace ModMasterData
