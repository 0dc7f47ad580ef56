#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Carries the open year's closing again into the next year's file that exists already, as the
// year stands after a correction: the next year's openings (accounts, items, the items' foreign
// balances, where the cards stood as it began) follow the year before, and the closings of its
// closed months are worked out again from them in the same write. Everything else the next year
// holds stays as it is: its vouchers and their numbers, rates, closes, cards, items and schemes.
// A next year's openings are never typed (its set is started), so every one of them follows.
namespace NextYearCarry {

// What the next year's file holds.
struct Holding {
  int vouchers = 0;
  int closedThrough = 0;  // the last closed month; 0 when none is closed
};
// Read with the next year's lock held by the caller; nothing, with the reason in *why, when the
// file cannot be read.
std::optional<Holding> ReadHolding(const QString& path, QString* why);

// The question asked when the next year (`year` + 1) exists: what it holds (or that it cannot be
// read) and what each answer does. 是 carries, 否 makes the year anew over it, 取消 does neither.
QString Question(int year, const std::optional<Holding>& holding);

struct Outcome {
  bool done = false;
  QString refused;   // the user's text when nothing was written
  QStringList told;  // what the user reads after the carry
};

// Carries the open year's closing into its next year's file, which is first kept as a listed
// backup; all of it or nothing in one transaction on that file. With the next year's lock held by
// the caller. A year with a month open, a role that may not make the new year, a next year that is
// damaged or not of the program's schema, and a chart the closing cannot be placed in (an account
// missing there, or one given sub-accounts there) are refused, saying which and why.
Outcome Carry();

}  // namespace NextYearCarry
