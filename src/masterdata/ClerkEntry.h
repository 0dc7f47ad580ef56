#pragma once

#include <QString>
#include <optional>

#include "masterdata/ClsClerk.h"
#include "masterdata/ItemRules.h"

// What the clerk dialog holds when the user saves: the boxes as typed.
struct ClerkEntry {
  QString id;
  QString name;
  QString desc;
};

namespace ModClerk {

// The record the entry stores: each text trimmed, otherwise as typed.
ClsClerk RecordOf(const ClerkEntry& entry);
// DataCheck: the first of the six rules the entry breaks (empty id, empty name, id over 20, name
// over 30, description over 100 characters, a new clerk whose id is taken). The id's row is read
// first; a read that fails refuses with the internal-error message.
std::optional<ModMasterData::Refusal> DataCheck(const ClerkEntry& entry, bool isNew);
// 保存: the checks (told), then the insert or update. A statement that fails (told by the
// database layer) keeps the dialog open; an update of a clerk deleted meanwhile writes nothing
// and counts as saved.
ModMasterData::SaveOutcome SaveClerk(const ClerkEntry& entry, bool isNew);
// 删除 of the list window: the delete guard, the confirmation, the delete, each told to the user.
ModMasterData::DeleteResult DeleteAfterChecks(const QString& id);

}  // namespace ModClerk
