#pragma once

// Whether a depreciation run has stepped the cards' used months on since the asset list last
// listed them. Held in memory for the program's run, never stored: the asset list steps the
// counters back and clears it; month close and reopen clear it first thing.
namespace ModCommon {

extern bool IsDepreciationRun;

}  // namespace ModCommon
