#pragma once

// The fixed-asset windows opened by name: the asset card, the card list, the depreciation run and
// the depreciation detail.
namespace ModAssetWindows {

void RegisterAll();

}  // namespace ModAssetWindows
