/*
 * Override keeps the one function SetClock stores; while that is empty, Now falls back to the
 * system's local time.
 */
#include "platform/Clock.h"

namespace Platform {
namespace {
std::function<QDateTime()>& Override() {
  static std::function<QDateTime()> clock;
  return clock;
}
}  // namespace

QDateTime Now() { return Override() ? Override()() : QDateTime::currentDateTime(); }
QDate Today() { return Now().date(); }
void SetClock(std::function<QDateTime()> clock) { Override() = std::move(clock); }

}  // namespace Platform
