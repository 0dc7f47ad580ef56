#pragma once

namespace mduGraphic {

// True when at least one printer is installed; asked before vouchers and reports are printed.
bool HasPrinter();

}  // namespace mduGraphic
