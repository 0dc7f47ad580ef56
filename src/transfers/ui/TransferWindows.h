#pragma once

// The automatic-transfer windows the program opens by name: the scheme list (menu 自动转帐(&T) and
// the accounting-process page's 自动转账).
namespace ModTransferWindows {

void RegisterAll();

}  // namespace ModTransferWindows
