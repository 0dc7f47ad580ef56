#pragma once

// The account books' windows, by name: the three query dialogs, which the menu and the
// accounting-process panel open and which open their books, and the two bank-statement windows,
// which nothing in the program opens yet.
namespace ModBookWindows {

void RegisterAll();

}  // namespace ModBookWindows
