#pragma once

// Whether a depreciation run has booked the current period since month close or reopen was last
// pressed. Held in memory for the program's run, never stored: the run sets it, month close and
// reopen clear it first thing. Nothing depends on it: a run takes every amount from the cards'
// dates, so a repeated run, or one after a restart, books the same.
namespace ModCommon {

extern bool IsDepreciationRun;

}  // namespace ModCommon
