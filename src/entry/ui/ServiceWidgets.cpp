/*
 * Makes named buttons with auto-default off and a common minimum width.
 */
#include "entry/ui/ServiceWidgets.h"

#include <QPushButton>

#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"

namespace ServiceWidgets {

QPushButton* Button(const char* name, const QString& text, QWidget* parent) {
  auto* button = Paper::Named(new QPushButton(text, parent), name);
  button->setAutoDefault(false);
  // 1200 twips are 1200 / 1440 of an inch, 80 pixels at 96 dpi.
  button->setMinimumWidth(ModCommon::TwipsToPixels(1200));
  return button;
}

}  // namespace ServiceWidgets
