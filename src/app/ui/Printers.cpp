/*
 * Tells whether Qt's list of installed printer names has an entry.
 */
#include "app/ui/Printers.h"

#include <QPrinterInfo>

namespace mduGraphic {

bool HasPrinter() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

}  // namespace mduGraphic
