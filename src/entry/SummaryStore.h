#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "data/StoreLookup.h"
#include "entry/ClsSummary.h"

// One row of tbl_SummaryAccount as the template editor holds it, with what the user did to it.
struct SummaryAccountRow {
  enum class Status { Unchanged, Modified, New };
  qint64 ID = 0;  // the stored row's key; unused for a new row
  QString AccountCode;
  QString AccountName;
  std::optional<double> DebitAmount;  // nothing when the cell is empty
  std::optional<double> CreditAmount;
  Status RowStatus = Status::Unchanged;
};

// Voucher templates in tbl_Summary and their account rows in tbl_SummaryAccount of the open year
// file. Ids and texts go in as typed (values are bound). Each write is one transaction: after a
// failure, or a stop at any point, the template is as it was before.
namespace ModSummary {

// Nothing when the table could not be read.
std::optional<bool> SummaryExists(const QString& id);
std::optional<bool> SummaryHasAccounts(const QString& id);

// The template with its rows in the order they were stored; an amount stored empty reads as 0.
// Rows whose account has left the chart are loaded too.
StoreLookup<clsSummary> GetSummary(const QString& id);

// Deletes the template and its rows; true when that committed (also when nothing was stored).
bool DeleteSummary(const QString& id);

// Writes the header (inserted when the id is not stored, else its content rewritten), then every
// modified row and every new row that has an account code, in the order given; unchanged rows
// are left alone. An amount that is empty or 0 is stored empty. True when it all committed.
bool SaveSummary(const clsSummary& summary, const std::vector<SummaryAccountRow>& rows = {});

}  // namespace ModSummary
