#pragma once

#include "walk/WalkSteps.h"

// The walk's steps through what the user sets up to make vouchers later: the transfer schemes and
// the business journal's definitions, each changed as its editor and list change it.
namespace Walk::WalkSchemes {

// A transfer scheme added, edited (its months, its name, a line's account, side, mode or ratio, a
// line added or taken out) or deleted as the scheme editor and list do it; a scheme just saved is
// now and then run into its voucher at once. Now and then the scheme is one the editor refuses.
StepResult Scheme(WalkRng& rng, Session& session);
// A business definition added, edited or deleted as the definition editor and list do it, or a
// journal record entered from one of the definitions as smart entry enters it.
StepResult Business(WalkRng& rng, Session& session);

}  // namespace Walk::WalkSchemes
