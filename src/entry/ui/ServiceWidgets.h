#pragma once

#include <QColor>

class QPushButton;
class QString;
class QWidget;

// What the two business definition dialogs share: their pale paper and their buttons.
namespace ServiceWidgets {

inline const QColor kBackground(252, 254, 233);

// A named button that Enter never presses by default (Enter moves the focus on in these dialogs).
QPushButton* Button(const char* name, const QString& text, QWidget* parent);

}  // namespace ServiceWidgets
