#pragma once

#include "platform/Prompter.h"

class QWidget;

namespace Platform {

// Shows the core's messages as modal message boxes over the active window.
class QtPrompter : public Prompter {
 public:
  int Show(const QString& text, int style, const QString& caption) override;
};

}  // namespace Platform
