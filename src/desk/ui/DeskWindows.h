#pragma once

// The desk tools: the adding machine and the memos with their reminder.
namespace ModDeskWindows {

void RegisterAll();

}  // namespace ModDeskWindows
