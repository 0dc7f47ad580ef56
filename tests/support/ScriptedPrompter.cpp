#include "support/ScriptedPrompter.h"

#include <QStringList>
#include <gtest/gtest.h>

ScriptedPrompter::ScriptedPrompter() : previous_(Platform::CurrentPrompter()) {
  Platform::InstallPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter() { Platform::InstallPrompter(previous_); }

int ScriptedPrompter::Show(const QString& text, int style, const QString& caption) {
  shown_.push_back({text, caption, Msg::ButtonsOf(style), Msg::IconOf(style), style});
  if (watcher_) watcher_(shown_.back());
  if (!answers_.empty()) {
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  // A question nobody scripted would otherwise take the first answer silently, and a test could
  // walk through a destructive branch it never meant to.
  if (Msg::ButtonsOf(style) != Msg::OKOnly) {
    ADD_FAILURE() << "unscripted question: " << text.toStdString();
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
