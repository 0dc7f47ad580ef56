#pragma once

#include "entry/SimpleEntry.h"

class GridModel;

// The form's two line records as the line-detail dialog works on them: a plain two-row sheet of
// texts in the voucher grid's columns (row 1 the debit line, row 2 the credit line).
namespace SimpleEntry {

// Lays the records into the sheet, which becomes two rows of 21 text cells. A zero figure is an
// empty cell, as on a line nothing was typed into (the dialog proposes the account's rate then).
void WriteSheet(const Form& form, GridModel& sheet);
// Takes the sheet's two rows back into the records; an empty or unreadable figure is 0.
void ReadSheet(const GridModel& sheet, Form& form);

}  // namespace SimpleEntry
