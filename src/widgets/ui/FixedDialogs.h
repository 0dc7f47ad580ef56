#pragma once

// A dialog of fixed size (one whose flags carry Qt::MSWindowsFixedSizeDialogHint, as every dialog
// the program makes with ModCommon::MakeFixedDialog does) keeps the size it shows at: the hint
// alone holds only on Windows, and elsewhere the window manager framed such a dialog as one to
// resize, with a maximise button and an empty grip strip below its buttons.
namespace ModFixedDialogs {

// Installed once for the whole program, for every such dialog made before or after; calling it
// again changes nothing.
void Install();

}  // namespace ModFixedDialogs
