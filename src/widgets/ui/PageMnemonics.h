#pragma once

class QWidget;

// Pages inside the main window whose buttons share an Alt letter with the menu bar (账套信息查看(&V)
// and 账簿(&V)): Qt finds two shortcuts for the letter and presses neither. While the focus is in
// such a page, its own button of that letter is pressed; elsewhere the letter opens the menu.
namespace ModPageMnemonics {

void PreferOwn(QWidget* page);

}  // namespace ModPageMnemonics
