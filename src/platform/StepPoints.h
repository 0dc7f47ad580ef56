#pragma once

#include <functional>

// The seams between the steps of work that spans several files or commits (a set's folder, a
// rename, a workbook beside its row). The program passes through them without effect; tests
// install an observer that stops the process at one of them, to prove that whatever is left
// behind is the old state or the complete new state.
namespace Platform {

using StepObserver = std::function<void(const char* step)>;

// Replaces the observer until reset with an empty function.
void SetStepObserver(StepObserver observer);

// Called between two steps; `step` names what has just been done.
void StepDone(const char* step);

}  // namespace Platform
