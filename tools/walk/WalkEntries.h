#pragma once

#include "walk/WalkSteps.h"

// The walk's steps through the other roads into the books: simple entry, the business journal,
// the exchange adjustment and the transfers.
namespace Walk::WalkEntries {

// A simple-entry voucher from one of the set's templates, its line details filled where the
// template's account needs them.
StepResult Simple(WalkRng& rng, Session& session);
// A business-journal record added, changed or deleted with its voucher.
StepResult Journal(WalkRng& rng, Session& session);
// A simple-entry template changed to other accounts (a parent or an unknown code now and then,
// refused), one added, or one deleted, as the template editor and its list make the change.
StepResult EditTemplate(WalkRng& rng, Session& session);
// The dollar's rate changed now and then, and the month's exchange adjustment run.
StepResult Adjust(WalkRng& rng, Session& session);
// The set's transfer schemes run, all or one.
StepResult Transfer(WalkRng& rng, Session& session);

}  // namespace Walk::WalkEntries
