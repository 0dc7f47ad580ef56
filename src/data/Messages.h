#pragma once

#include <QString>

#include "platform/Prompter.h"

namespace ModCommon {

// The caption of message boxes that carry no caption of their own.
inline const QString AppTitle = QStringLiteral("Quorvane");

// The program's shared message box: the caller's buttons with the information icon, captioned
// "提示信息". A caller that names an icon of its own keeps it. Returns the answer code (Msg::OK,
// Msg::Yes, ...), or 0 when no box could be shown.
int ShowMsg(const QString& prompt, int style = Msg::OKOnly);

// A box with exactly the given style and caption; the application title when none is given.
int MsgBox(const QString& prompt, int style = Msg::OKOnly, const QString& caption = AppTitle);

// The message most error branches show: the context words followed at once by "程序发生内部错误！".
// Logs nothing.
void ShowInternalError(const QString& context = QString());

}  // namespace ModCommon
