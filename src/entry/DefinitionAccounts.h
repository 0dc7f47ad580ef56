#pragma once

#include <QString>
#include <vector>

#include "entry/Document.h"

// Whether the accounts a definition file brings may join the open set's chart.
namespace DefinitionFiles {

struct AccountCheck {
  enum class Verdict { Fits, Refused, Unreadable };
  Verdict verdict = Verdict::Fits;
  QString message;  // with Refused: what to tell the user, naming the account
};

// Codes the chart already holds are left out: the import keeps their rows as they are. Every
// other account must be digits cut by the set's levels, state the level its code reaches, and
// hang below a parent that the chart holds or the file itself adds. A parent in the chart must
// not be a leaf that already carries postings (voucher lines, balances, current-account items,
// item balances): only the account editor turns such a leaf into a parent, by moving them to the
// new child. The first account that fails, in file order, is named. Unreadable when the chart, the
// set's levels or the postings could not be read.
AccountCheck CheckNewAccounts(const std::vector<ModDocument::AccountRecord>& accounts);

}  // namespace DefinitionFiles
