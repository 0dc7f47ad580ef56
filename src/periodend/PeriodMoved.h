#pragma once

#include <QString>

// What a period-end writer tells when the current period it read is no longer the current one
// inside its write: another copy of the program closed that month, or reopened a month before it,
// in between. The writer has written nothing.
namespace PeriodMoved {

// "<y>年<read>期已被其它程序结账" when the month read has been closed since (`now` later than
// `read`), "<y>年<now>期已被其它程序反结账" when a month before it has been reopened.
QString What(int year, int read, int now);

// "由于<What>，所以无法<action>。"
QString Refusal(int year, int read, int now, const QString& action);

}  // namespace PeriodMoved
