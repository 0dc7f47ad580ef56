#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

// "Today" and "now" for every date guard, timer and log line, so that tests can set the time.
namespace Platform {

QDateTime Now();
QDate Today();

// Replaces the clock until reset with an empty function.
void SetClock(std::function<QDateTime()> clock);

}  // namespace Platform
