#pragma once

#include <QString>
#include <functional>
#include <optional>

// The openings stay as the end of initialisation judged them. A window of the opening figures
// opened while the set was under preparation may still be open in another copy of the program when
// this one ends the initialisation (or the other way round); its saves must then write nothing.
namespace Opening {

// Whether the set has been started (AWI_StartStatus); nothing when it cannot be read. Silent.
std::optional<bool> ReadStarted();

// Runs `write` in one transaction begun as the writer, unless the set has been started: read in
// that transaction, where no other copy can start the set before the write. False, nothing
// written, when the set is started, the read failed or `write` failed, and for a user of no role
// (ModRights). Nothing is shown.
bool WriteBeforeStart(const std::function<bool()>& write);

// What a refused or failed save of opening figures shows: its own text, with "已结束初始化。" on
// a second line when the set has been started meanwhile, or a set another program holds or one
// gone named (ModCommon::FailureText, which logs under `where`). For a user of no role, the
// program's refusal (ModRights::kRefusal) alone.
QString SaveFailedText(const QString& own, const QString& where);

}  // namespace Opening
