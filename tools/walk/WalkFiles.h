#pragma once

#include "walk/WalkSteps.h"

// The walk's roads through the sets' files as the set chooser, the backup window and the converter
// take them: a damaged year recovered from its backup, a backup into a folder of the user's, a set
// renamed, a year or a whole set deleted, every set exported and a set imported again.
namespace WalkFiles {

// The open year's file damaged while the set is closed (cut short, emptied or its header
// overwritten), met by the opening as the chooser meets it and recovered from a backup of the
// year (one taken now when the walk has none) through the restore of a year that will not open.
// Restored, the year must hold what its backup held ("损坏恢复").
Walk::StepResult Recover(Walk::WalkRng& rng, Walk::Session& session);

// A backup of the open year into a folder of the user's rather than the set's backup folder.
Walk::StepResult BackupElsewhere(Walk::WalkRng& rng, Walk::Session& session);

// The set renamed from the chooser (a name refused now and then, the set now and then still open
// and so in use); the walk goes on in it under its new name.
Walk::StepResult RenameSet(Walk::WalkRng& rng, Walk::Session& session);

// A year of a set deleted from the chooser, the whole set where it has one year left (never the
// last year of the last set); the walk goes on in a year that is left.
Walk::StepResult DeleteYear(Walk::WalkRng& rng, Walk::Session& session);

// Every set exported by the converter into a folder of its own; what each year file held is kept.
Walk::StepResult Export(Walk::WalkRng& rng, Walk::Session& session);

// The sets of an export imported again over those of their names, with no set open; every year
// file the import brought must hold what it held when exported ("导入").
Walk::StepResult Import(Walk::WalkRng& rng, Walk::Session& session);

}  // namespace WalkFiles
