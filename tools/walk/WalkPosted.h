#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// Posted vouchers are the books: once posted, nothing but a reopen of their month may touch them,
// and the reopen only puts them back to reviewed. What the open year holds of them is kept before
// a step and held against what it holds after.
namespace WalkPosted {

struct Voucher {
  QString header;  // the header but its state, poster and number
  std::vector<std::pair<QString, QString>> lines;  // each line's figures and parties, and its account
  qint64 number = 0;
  bool closed = false;   // its month was closed
  // Made by the program ("机制 ...", or from a transfer scheme or a business record): made again
  // while its month is open, it takes the place of the one made before.
  bool machine = false;
  int status = 0;
  QString poster;
};
using Posted = std::map<qint64, Voucher>;

// Every voucher of the open year, by id (a reopened month's too: what became of its posted ones);
// nothing when the file cannot be read.
std::optional<Posted> Read();

// What became of `before`'s vouchers in `after`, one fault a voucher ("过账不变: ..."): a voucher
// of a closed month stands as it was, number and all, unless its month was reopened and it went
// back to reviewed; one of an open month keeps its lines and header (a voucher deleted before it
// may move its number up) and goes only when the program made it.
QStringList Compare(const Posted& before, const Posted& after);

}  // namespace WalkPosted
