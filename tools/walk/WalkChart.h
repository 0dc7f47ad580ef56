#pragma once

#include "walk/WalkSteps.h"

// The walk's roads through the chart and the master data after the set has started.
namespace WalkChart {

// One change to the chart as the account editor makes it: a sub-account under a leaf (mostly one
// that carries postings, the user answering the move's question), an account renamed, made
// foreign or kept by quantity, or deleted.
Walk::StepResult Account(Walk::WalkRng& rng, Walk::Session& session);

}  // namespace WalkChart

namespace WalkChart {

// The leaf the walk posts to for one of its fixed accounts: the account itself, or once the chart
// has been given sub-accounts under it, its first leaf.
QString LeafUnder(const QString& code);

// One change to the master data as its editors make it: a party, department or clerk added,
// renamed or deleted (one in use refused), or a new currency with its rate.
Walk::StepResult MasterData(Walk::WalkRng& rng, Walk::Session& session);

// A project added (at the top or under a project of the first two levels), renamed or deleted (one
// with sub-projects or in use refused), as the project editor and list make the change.
Walk::StepResult Project(Walk::WalkRng& rng, Walk::Session& session);

}  // namespace WalkChart
