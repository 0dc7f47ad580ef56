// A box that refuses pasting: the paste keys leave it as it was, typing still works, and the
// user's clipboard keeps what it held.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QDropEvent>
#include <QTest>

#include "widgets/ui/NoPaste.h"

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

namespace {

// The other ways text comes in without a key: dropped on the box, or the selection pasted with the
// middle button, as X11 does. A number box judges its figure key by key; these would bring in
// "12,34,5" whole, and the box would regroup it into another figure without a word.
TEST(RefusePaste, DroppedOrMiddleClickedTextStaysOut) {
  QLineEdit box;
  ModCommon::RefusePaste(&box);
  box.show();
  box.setFocus();
  QTest::keyClicks(&box, QStringLiteral("12"));
  EXPECT_FALSE(box.acceptDrops());

  QMimeData dropped;
  dropped.setText(QStringLiteral("12,34,5"));
  const QPointF at(box.rect().center());
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&box, &enter);
  QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&box, &drop);
  EXPECT_EQ(box.text(), QStringLiteral("12")) << "dropped";

  if (QApplication::clipboard()->supportsSelection()) {
    QApplication::clipboard()->setText(QStringLiteral("12,34,5"), QClipboard::Selection);
    QTest::mouseClick(&box, Qt::MiddleButton);
    EXPECT_EQ(box.text(), QStringLiteral("12")) << "middle button";
  }
}

}  // namespace
