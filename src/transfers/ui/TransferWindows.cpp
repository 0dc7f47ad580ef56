#include "transfers/ui/TransferWindows.h"

#include "app/ui/WindowRegistry.h"
#include "transfers/frmAutoBill.h"

namespace ModTransferWindows {

void RegisterAll() {
  ModWindows::RegisterFactory(QStringLiteral("frmAutoBill"), [](QWidget* parent) { return new frmAutoBill(parent); });
}

}  // namespace ModTransferWindows
