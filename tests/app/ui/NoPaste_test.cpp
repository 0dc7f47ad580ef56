// A box that refuses pasting: the paste keys leave it as it was, typing still works, and the
// user's clipboard keeps what it held.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "app/ui/NoPaste.h"

namespace {

TEST(RefusePaste, PasteKeysDoNothingAndTheClipboardStays) {
  QApplication::clipboard()->setText(QStringLiteral("粘贴'%"));
  QLineEdit box;
  ModCommon::RefusePaste(&box);
  box.show();
  box.setFocus();
  QTest::keyClicks(&box, QStringLiteral("ab"));
  QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(box.text(), QStringLiteral("ab"));
  EXPECT_EQ(box.contextMenuPolicy(), Qt::NoContextMenu);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("粘贴'%"));

  QLineEdit ordinary;
  ordinary.show();
  ordinary.setFocus();
  QTest::keyClick(&ordinary, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(ordinary.text(), QStringLiteral("粘贴'%")) << "the check itself must be able to paste";
}

}  // namespace
