#include "support/ScriptedPrompter.h"

#include <QStringList>

ScriptedPrompter::ScriptedPrompter() : previous_(Platform::CurrentPrompter()) {
  Platform::InstallPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter() { Platform::InstallPrompter(previous_); }

int ScriptedPrompter::Show(const QString& text, int style, const QString& caption) {
  shown_.push_back({text, caption, Msg::ButtonsOf(style), Msg::IconOf(style), style});
  if (!answers_.empty()) {
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  switch (Msg::ButtonsOf(style)) {
    case Msg::YesNo:
    case Msg::YesNoCancel: return Msg::Yes;
    case Msg::AbortRetryIgnore: return Msg::Abort;
    case Msg::RetryCancel: return Msg::Retry;
    default: return Msg::OK;
  }
}

QStringList ScriptedPrompter::Texts() const {
  QStringList texts;
  for (const Shown& s : shown_) texts << s.text;
  return texts;
}
