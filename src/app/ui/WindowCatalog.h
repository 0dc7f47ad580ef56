#pragma once

// The windows the program can open by name. Each part of the program that builds a window other
// windows open adds one line for it in WindowCatalog.cpp; the menu commands and page labels that
// open it become available with that line.
namespace ModWindowCatalog {

void RegisterAll();

}  // namespace ModWindowCatalog
