/*
 * Estimates a title bar's width by measuring the caption in an enlarged bold font and adding a
 * fixed allowance.
 */
#include "platform/ui/TitleBar.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>

namespace Platform {

int TitleBarWidth(const QString& caption, const QFont& font) {
  QString shown = caption;
  const QString program = QGuiApplication::applicationDisplayName();
  if (!program.isEmpty() && !caption.endsWith(program)) shown += QStringLiteral(" — ") + program;
  QFont title = font;
  title.setBold(true);
  // A QFont sized in pixels answers -1 for its point size, so whichever unit is set gets scaled.
  if (title.pointSizeF() > 0) {
    title.setPointSizeF(title.pointSizeF() * 1.2);
  } else if (title.pixelSize() > 0) {
    title.setPixelSize(title.pixelSize() * 6 / 5);
  }
  constexpr int kIconAndButtons = 4 * 32 + 24;
  return QFontMetrics(title).horizontalAdvance(shown) + kIconAndButtons;
}

}  // namespace Platform
