#pragma once

#include "walk/WalkSteps.h"

// The walk's steps on the asset register: a card added with its acquisition voucher, a card's
// figures corrected (life, name or cost), a card disposed of with its disposal voucher.
namespace Walk::WalkCards {

StepResult Add(WalkRng& rng, Session& session);
StepResult Correct(WalkRng& rng, Session& session);
StepResult Dispose(WalkRng& rng, Session& session);
// A card in use disposed of in the current month (its run made first, or not), the month's run
// then deleted, and the month ended: the close must not lose the month's charge of the card.
StepResult DisposeInUnrunMonth(WalkRng& rng, Session& session);
// A card's cost corrected (up or down) after the runs have charged it.
StepResult CorrectCost(WalkRng& rng, Session& session);

}  // namespace Walk::WalkCards
