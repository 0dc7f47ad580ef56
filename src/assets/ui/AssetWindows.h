#pragma once

#include <QString>

class QWidget;

// The fixed-asset windows opened by name: the asset card, the card list, the depreciation run and
// the depreciation detail.
namespace ModAssetWindows {

void RegisterAll();

// The asset card editor, made through its factory, without owner and gone once closed, in `mode`
// ("NEW" or "EDIT") with its caption on the card `code`; not shown yet, so that its opener can
// watch it first. nullptr when the program has none.
QWidget* MakeCardEditor(const QString& mode, const QString& caption, const QString& code);

}  // namespace ModAssetWindows
