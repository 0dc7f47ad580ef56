// A typing limit stops what the user types at the limit but never cuts what the program puts in:
// a stored longer text is shown whole, can be shortened, and cannot be made to grow again.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QTest>

#include "widgets/ui/TypingLimit.h"

namespace {

TEST(TypingLimit, TypedKeysStopAtTheLimitAndPastedTextThatWouldPassItIsRefused) {
  QLineEdit box;
  ModCommon::LimitTyping(&box, 4);
  box.show();
  box.setFocus();
  QTest::keyClicks(&box, QStringLiteral("abcdef"));
  EXPECT_EQ(box.text(), QStringLiteral("abcd"));
  QTest::keyClick(&box, Qt::Key_Backspace);
  box.insert(QStringLiteral("xyz"));
  EXPECT_EQ(box.text(), QStringLiteral("abc"));
  // A selection replaced by a text of the same length keeps the text at the limit.
  QTest::keyClick(&box, Qt::Key_D);
  box.setSelection(0, 2);
  QTest::keyClick(&box, Qt::Key_Q);
  EXPECT_EQ(box.text(), QStringLiteral("qcd"));
}

TEST(TypingLimit, AStoredLongerTextIsShownWholeCanBeShortenedButNeverGrows) {
  QLineEdit box;
  ModCommon::LimitTyping(&box, 4);
  box.show();
  box.setFocus();
  box.setText(QStringLiteral("ABCDEFG"));
  EXPECT_EQ(box.text(), QStringLiteral("ABCDEFG"));
  EXPECT_TRUE(box.hasAcceptableInput()) << "Enter and leaving the box must still report the text";

  QTest::keyClick(&box, Qt::Key_H);
  EXPECT_EQ(box.text(), QStringLiteral("ABCDEFG"));
  QTest::keyClick(&box, Qt::Key_Backspace);
  QTest::keyClick(&box, Qt::Key_Home);
  QTest::keyClick(&box, Qt::Key_Delete);
  EXPECT_EQ(box.text(), QStringLiteral("BCDEF"));
  QTest::keyClick(&box, Qt::Key_X);
  EXPECT_EQ(box.text(), QStringLiteral("BCDEF"));

  // Undo brings back what the box held, step by step, and the limit holds after it as before.
  QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box.text(), QStringLiteral("ABCDEF"));
  QTest::keyClick(&box, Qt::Key_X);
  EXPECT_EQ(box.text(), QStringLiteral("ABCDEF"));
  EXPECT_TRUE(box.hasAcceptableInput());
  QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box.text(), QStringLiteral("ABCDEFG"));

  // Filled anew, the box shows the new text whole too.
  box.setText(QStringLiteral("1234567890"));
  EXPECT_EQ(box.text(), QStringLiteral("1234567890"));
  box.setText(QString());
  QTest::keyClicks(&box, QStringLiteral("123456"));
  EXPECT_EQ(box.text(), QStringLiteral("1234"));
}

TEST(TypingLimit, TheBoxsOwnValidatorKeepsItsSay) {
  QLineEdit box;
  box.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &box));
  ModCommon::LimitTyping(&box, 3);
  box.show();
  box.setFocus();
  QTest::keyClicks(&box, QStringLiteral("1a2b3c4"));
  EXPECT_EQ(box.text(), QStringLiteral("123"));
  box.setText(QStringLiteral("98765"));
  QSignalSpy finished(&box, &QLineEdit::editingFinished);
  QTest::keyClick(&box, Qt::Key_Backspace);
  QTest::keyClick(&box, Qt::Key_Return);
  EXPECT_EQ(box.text(), QStringLiteral("9876"));
  EXPECT_EQ(finished.count(), 1);
}

}  // namespace
