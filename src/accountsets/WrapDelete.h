#pragma once

#include "accountsets/WrapJournal.h"

class ClsWrap;

// Deleting an account set, or one year of it, from the set chooser.
namespace ModAccountWrap {

class WrapHold;

enum class DeleteResult {
  Refused,      // the user's role, in use, an unfinished operation waiting, or no set named: its
                // message was shown
  Cancelled,    // the user answered No
  YearDeleted,  // the chosen year file of a set with several years
  SetDeleted,   // the whole set folder
  Failed,       // nothing was deleted: the files could not be moved out of sight (logged "失败")
};
// Asks, then deletes the chosen year file (when the set has more than one) or the whole set: it
// is first moved out of sight under a hidden name in one step, then the operation log (and, for
// a whole set, the management end's queue) learn of it, then its files are removed. Journaled
// like a rename. The set is held (HoldWrap) from its in-use check to the end.
DeleteResult DeleteWrap(const ClsWrap& wrap);
// Carries a journaled delete to its end, from wherever it stopped, and removes the journal.
// `resuming`: run at start for a killed program. `hold`: the set's locks the delete holds, which
// go with its folder.
DeleteResult FinishDelete(ModWrapJournal::Entry entry, bool resuming, WrapHold* hold = nullptr);

}  // namespace ModAccountWrap
