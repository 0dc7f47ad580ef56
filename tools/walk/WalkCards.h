#pragma once

#include "walk/WalkSteps.h"

// The walk's steps on the asset register: a card added with its acquisition voucher, a card's
// figures corrected, a card disposed of with its disposal voucher.
namespace Walk::WalkCards {

StepResult Add(WalkRng& rng, Session& session);
StepResult Correct(WalkRng& rng, Session& session);
StepResult Dispose(WalkRng& rng, Session& session);

}  // namespace Walk::WalkCards
