#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>
#include <functional>

// Helpers of the item-window tests.
namespace ItemWindowsTest {

// Types text into the focused-or-given control as key presses that carry it (Chinese included).
inline void Type(QWidget* box, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
  }
}

inline void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(target, &press);
}

// Runs `step` on the modal window once it shows.
inline void WhenModal(std::function<void(QWidget*)> step) {
  QTimer::singleShot(0, [step] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal) step(modal);
  });
}

// The texts of a grid's column.
inline QStringList Column(const QTableView* grid, int column = 0) {
  QStringList texts;
  for (int row = 0; row < grid->model()->rowCount(); ++row) texts << grid->model()->index(row, column).data().toString();
  return texts;
}

}  // namespace ItemWindowsTest
