#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "platform/Prompter.h"

// Records every message the core shows and answers from a queue. A plain message (OK only) needs
// no answer; a question with nothing queued fails the test, then takes its first button.
// Installs itself for its lifetime.
class ScriptedPrompter : public Platform::Prompter {
 public:
  struct Shown {
    QString text;
    QString caption;
    int buttons = 0;  // Msg::OKOnly, Msg::YesNo, ...
    int icon = 0;     // Msg::Information, ...
    int style = 0;    // as passed
  };

  ScriptedPrompter();
  ~ScriptedPrompter() override;

  int Show(const QString& text, int style, const QString& caption) override;

  void Answer(int code) { answers_.push_back(code); }
  // Called as each message shows, to look at the windows at that moment.
  void OnShow(std::function<void(const Shown&)> watcher) { watcher_ = std::move(watcher); }
  const std::vector<Shown>& Messages() const { return shown_; }
  QStringList Texts() const;
  void Clear() { shown_.clear(); }

 private:
  Platform::Prompter* previous_;
  std::deque<int> answers_;
  std::vector<Shown> shown_;
  std::function<void(const Shown&)> watcher_;
};
