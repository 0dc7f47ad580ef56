/*
 * Lets a test work a calculator window through its widgets: key and button clicks go in, and the
 * text of its boxes and list comes back as strings. Nothing is kept between calls; widgets are
 * found afresh by focus or object name, so the names used here must match those the form gives
 * them.
 */
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "widgets/ui/WindowRegistry.h"
#include "desk/ui/frmCalculator.h"

// Driving the adding machine as its user does: keys go to the control that has its focus, buttons
// are clicked by name.
namespace CalculatorDriver {

inline frmCalculator* Loaded() {
  return qobject_cast<frmCalculator*>(ModWindows::FindLoaded(QStringLiteral("frmCalculator")));
}

inline int LoadedCount() {
  int count = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (QWidget* w : ModWindows::LoadedWindows()) count += w->objectName() == QStringLiteral("frmCalculator");
  return count;
}

inline QWidget* KeyTarget(frmCalculator* calculator) {
  // With no focused child the window itself takes the key.
  return calculator->focusWidget() ? calculator->focusWidget() : calculator;
}

// Characters are typed; "E" is Enter, "S" Space, "D" Delete, "B" Backspace, "X" Esc.
inline void Keys(frmCalculator* calculator, const char* keys) {
  for (const char* k = keys; *k; ++k) {
    // Looked up again for each key, since the key before may have moved the focus.
    QWidget* target = KeyTarget(calculator);
    switch (*k) {
      case 'E': QTest::keyClick(target, Qt::Key_Return); break;
      case 'S': QTest::keyClick(target, Qt::Key_Space); break;
      case 'D': QTest::keyClick(target, Qt::Key_Delete); break;
      case 'B': QTest::keyClick(target, Qt::Key_Backspace); break;
      case 'X': QTest::keyClick(target, Qt::Key_Escape); break;
      // The five capitals above are taken as commands, so they can't be typed as letters.
      default: QTest::keyClick(target, *k); break;
    }
  }
}

inline void Click(frmCalculator* calculator, const char* button) {
  auto* found = calculator->findChild<QPushButton*>(QString::fromLatin1(button));
  // A fatal failure leaves only this helper; the calling test runs on.
  ASSERT_NE(found, nullptr) << button;
  found->click();
}

inline QString ResultText(frmCalculator* calculator) {
  return calculator->findChild<QLineEdit*>(QStringLiteral("txtResult"))->text();
}
inline QString CountText(frmCalculator* calculator) {
  return calculator->findChild<QLineEdit*>(QStringLiteral("txtTime"))->text();
}
inline QString TapeText(frmCalculator* calculator) {
  auto* list = calculator->findChild<QListWidget*>(QStringLiteral("listNote"));
  QStringList lines;
  // Entries a and b come back as a|b, an empty list as an empty string.
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines.join(QLatin1Char('|'));
}

}  // namespace CalculatorDriver
