#pragma once

#include <vector>

// The menu bar of the main window and its three popup menus, as control names and captions.
namespace ModMainMenus {

struct Entry {
  int level;            // 0 a menu of the bar (or a popup), 1 its item, 2 an item of a submenu
  const char* control;  // the control name
  const char* caption;
  bool hidden = false;  // defined but not shown; no visible command reaches it
};

// The bar's menus in order, each followed by its items; an item followed by deeper entries is a
// submenu.
const std::vector<Entry>& MenuBar();
// The popup menus, each followed by its items.
const std::vector<Entry>& Popups();

}  // namespace ModMainMenus
