/*
 * Registers a factory under the name "frmAutoBill" that builds the scheme list for whatever parent
 * it is given.
 */
#include "transfers/ui/TransferWindows.h"

#include "widgets/ui/WindowRegistry.h"
#include "transfers/ui/frmAutoBill.h"

namespace ModTransferWindows {

void RegisterAll() {
  ModWindows::RegisterFactory(QStringLiteral("frmAutoBill"), [](QWidget* parent) { return new frmAutoBill(parent); });
}

}  // namespace ModTransferWindows
