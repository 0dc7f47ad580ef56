/*
 * Holds one process-wide observer and calls it at each step; while it is empty, a step does
 * nothing.
 */
#include "platform/StepPoints.h"

namespace Platform {
namespace {

StepObserver& Observer() {
  static StepObserver observer;
  return observer;
}

}  // namespace

void SetStepObserver(StepObserver observer) { Observer() = std::move(observer); }

void StepDone(const char* step) {
  if (Observer()) Observer()(step);
}

}  // namespace Platform
