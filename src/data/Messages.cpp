#include "data/Messages.h"

namespace ModCommon {

int MsgBox(const QString& prompt, int style, const QString& caption) {
  Platform::Prompter* prompter = Platform::CurrentPrompter();
  return prompter ? prompter->Show(prompt, style, caption) : 0;
}

int ShowMsg(const QString& prompt, int style) {
  const int withIcon = Msg::IconOf(style) != 0 ? style : style + Msg::Information;
  return MsgBox(prompt, withIcon, QStringLiteral("提示信息"));
}

void ShowInternalError(const QString& context) {
  ShowMsg(context + QStringLiteral("程序发生内部错误！"), Msg::OKOnly);
}

}  // namespace ModCommon
