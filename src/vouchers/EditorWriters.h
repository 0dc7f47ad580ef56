#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "assets/Disposal.h"
#include "data/DbConnection.h"

class ClsBillMaster;

// The statements that store a voucher typed in the editor, for one batch: header, lines (with
// their business numbers and the voucher date), the asset card's link and the current-account
// item rows. Every value is bound.
namespace EditorWriters {

// A new voucher. In the modes "GDZCAdd" and "GDZCCut" the card `cardId` is linked to it; in
// "GDZCCut" the card is also marked disposed on the disposal's date with its method.
std::vector<DbStatement> InsertStatements(const ClsBillMaster& bill, const QString& gdzcMode = QString(),
                                          const QString& cardId = QString(),
                                          const ModDisposal::CardDisposal& disposal = {});
// A stored voucher of the same id saved again: its header rewritten (state, reversal link and
// transfer id kept), its lines and item rows replaced. Nothing when its item rows cannot be read.
std::optional<std::vector<DbStatement>> UpdateStatements(const ClsBillMaster& bill);

}  // namespace EditorWriters
