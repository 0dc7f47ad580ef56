#pragma once

// Tells the open simple-entry windows that the simple templates have changed.
namespace TemplateNotice {

// RefreshData on every loaded window named "frmBillSimple": each reloads its template tree.
void RefreshSimpleEntry();

}  // namespace TemplateNotice
