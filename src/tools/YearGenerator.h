#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// A realistic bookkeeping year built through the core: a set, its chart, master data, opening
// balances and a year of reviewed and posted vouchers. The same seed and size always give the same
// content, so that benchmarks and comparisons can be repeated on identical data.
namespace YearGenerator {

// Bumped whenever the same options would give different content: caches key on it.
inline constexpr int kVersion = 4;

// How many accounts and items of each kind the set holds.
struct Sizes {
  int bankAccounts = 10;
  int receivables = 60;
  int payables = 60;
  int claims = 20;
  int stock = 80;
  int salesLines = 10;
  int projectAccounts = 5;
  int departments = 20;
  int clerks = 100;
  int parties = 500;  // customers, suppliers and others in the ratio 5:4:1
};

struct Options {
  quint64 seed = 1;
  int lines = 100000;                         // voucher lines wanted; the year stops at the first voucher reaching it
  int scheme = 0;                             // 0 记账, 1 收/付/转
  QString setName = QStringLiteral("生成账套");
  int year = 2009;
  // The month the set starts in: a later start opens with the position at the month before, the
  // year's opening and what the months before moved typed into the opening sheets, and books its
  // vouchers from the start on.
  int startMonth = 1;
  Sizes sizes{};
};

struct Result {
  bool ok = false;
  QString error;
  int vouchers = 0;
  int lines = 0;
};

// Builds the set into the current program folder (ProgramFolder::Path()), which must not yet hold
// a set of that name, and leaves it open as the current set with the generator's users logged on
// and the clock set after the year. Messages of the core go to whatever prompter is installed.
Result Generate(const Options& options);

// The open year's own checks: each voucher balanced to the cent and not empty, numbers 1..n per
// type and month, every voucher posted, every line (and current-account item) on an existing leaf
// account with existing items; every parent's opening row the sum of its leaves'; in every closed
// period a row for every account, each leaf's closing its opening plus the lines up to that month
// and each parent's the sum of its leaves'. One reason per fault found; empty when the year passes.
QStringList CheckYear();

// Closes every month of the open year in turn as the accountant does, the profit-and-loss
// carry-forward (posted at once) before each close. For a year just generated; empty when every
// month closed, else why not.
QString CloseEveryMonth();

// A hex SHA-256 over an ordered dump of the voucher tables (headers, lines, current-account items).
QString VoucherChecksum();

}  // namespace YearGenerator
