#include "app/ui/MenuFocus.h"

#include <QLabel>
#include <QPointer>

namespace ModMenuFocus {
namespace {

QPointer<QLabel>& Remembered() {
  static QPointer<QLabel> label;
  return label;
}

// The colour of a label that can be used: a disabled label keeps the style's grey, or a step that
// was pointed at before it was disabled would look as if it could still be clicked.
void Paint(QLabel* label, const QColor& color, bool underline) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::Active, QPalette::WindowText, color);
  palette.setColor(QPalette::Inactive, QPalette::WindowText, color);
  label->setPalette(palette);
  QFont font = label->font();
  font.setUnderline(underline);
  label->setFont(font);
}

}  // namespace

void HighlightLabel(QLabel* label) {
  if (!label) return;
  if (QLabel* current = Remembered(); current && current->text() == label->text()) return;
  ResetHighlight();
  Paint(label, QColor(255, 143, 2), true);
  Remembered() = label;
}

void ResetHighlight() {
  if (QLabel* current = Remembered()) Paint(current, QColor(0, 0, 0), false);
  Remembered() = nullptr;
}

QLabel* Highlighted() { return Remembered().data(); }

}  // namespace ModMenuFocus
