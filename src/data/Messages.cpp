#include "data/Messages.h"

#include <vector>

#include "data/DamagedSet.h"
#include "data/DbConnection.h"
#include "data/HeldNotices.h"
#include "data/ModLog.h"

namespace ModCommon {
namespace {

std::function<void(const QString&)>& Watcher() {
  static std::function<void(const QString&)> watcher;
  return watcher;
}

struct HeldNotice {
  QString prompt;
  int style;
};
std::vector<HeldNotice>& Held() {
  static std::vector<HeldNotice> held;
  return held;
}

}  // namespace

void NoticeAfterWrite(const QString& prompt, int style) {
  if (DbConnection::AnyHoldsWrite()) {
    Held().push_back({prompt, style});
    return;
  }
  ShowMsg(prompt, style);
}

void ShowHeldNotices() {
  if (Held().empty() || DbConnection::AnyHoldsWrite()) return;
  const std::vector<HeldNotice> notices = std::move(Held());
  Held().clear();
  for (const HeldNotice& notice : notices) ShowMsg(notice.prompt, notice.style);
}

void WatchBoxesInWrites(std::function<void(const QString&)> watcher) { Watcher() = std::move(watcher); }

int MsgBox(const QString& prompt, int style, const QString& caption) {
  if (DbConnection::AnyHoldsWrite()) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModCommon.MsgBox"),
                                            QStringLiteral("程序发生内部错误：写入未结束时要显示的提示未显示：") + prompt));
    if (Watcher()) Watcher()(prompt);
    // A notice still reaches the user, once the write is over; a question cannot wait for it and
    // is answered by no button.
    if (Msg::ButtonsOf(style) == Msg::OKOnly) NoticeAfterWrite(prompt, style);
    return 0;
  }
  Platform::Prompter* prompter = Platform::CurrentPrompter();
  return prompter ? prompter->Show(prompt, style, caption) : 0;
}

int ShowMsg(const QString& prompt, int style) {
  const int withIcon = Msg::IconOf(style) != 0 ? style : style + Msg::Information;
  return MsgBox(prompt, withIcon, QStringLiteral("提示信息"));
}

void ShowInternalError(const QString& context) {
  // A read that met the open year's damage failed for that, and is told so rather than as the
  // program's own fault.
  if (ToldDamage(context.isEmpty() ? QStringLiteral("ModCommon.ShowInternalError") : context)) return;
  ShowMsg(context + QStringLiteral("程序发生内部错误！"), Msg::OKOnly);
}

}  // namespace ModCommon
