#pragma once

#include <QString>

#include "platform/Prompter.h"

// Notices (OK only) that may come from inside a caller's write, as the set's own questions do when a
// read fails: shown now outside a write, else held and shown once no write of this program is held
// any more (the connection's commit or rollback of its outermost transaction shows them).
namespace ModCommon {

void NoticeAfterWrite(const QString& prompt, int style = Msg::OKOnly);
void ShowHeldNotices();

}  // namespace ModCommon
