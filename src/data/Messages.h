#pragma once

#include <QString>
#include <functional>

#include "platform/Prompter.h"

namespace ModCommon {

// The caption of message boxes that carry no caption of their own.
inline const QString AppTitle = QStringLiteral("Quorvane");

// The program's shared message box: the caller's buttons with the information icon, captioned
// "提示信息". A caller that names an icon of its own keeps it. Returns the answer code (Msg::OK,
// Msg::Yes, ...), or 0 when no box could be shown.
int ShowMsg(const QString& prompt, int style = Msg::OKOnly);

// A box with exactly the given style and caption; the application title when none is given.
// No box is shown while this program holds a write transaction: the user's reading (or the lunch
// break before the answer) would hold every other copy's write and fail it as busy. Such a box is a
// fault of its caller, which tells after its write: it is refused (0), logged as an internal error,
// and reported to the watcher when one is installed.
int MsgBox(const QString& prompt, int style = Msg::OKOnly, const QString& caption = AppTitle);

// The message most error branches show: the context words followed at once by "程序发生内部错误！".
// Logs nothing. When the last failure was the open year's damage, that is told instead (TellDamage).
void ShowInternalError(const QString& context = QString());

// Called with the text of each box refused because a write was held (the tests fail there); none
// unless installed, an empty function uninstalls.
void WatchBoxesInWrites(std::function<void(const QString&)> watcher);

}  // namespace ModCommon
