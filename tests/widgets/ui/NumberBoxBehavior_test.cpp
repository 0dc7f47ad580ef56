#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/ui/AppWindows.h"
#include "widgets/ui/NumberBoxBehavior.h"
#include "support/ScriptedPrompter.h"

namespace {

class AmountBox : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    box = new QLineEdit(&window);
    other = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(other);
    NumberBoxBehavior::Attach(box);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(AppWindows::WaitActive(&window));
    box->setFocus();
  }
  ScriptedPrompter prompter;
  QWidget window;
  QLineEdit* box = nullptr;
  QLineEdit* other = nullptr;
};

TEST_F(AmountBox, GroupsThousandsWhileTheUserTypes) {
  QTest::keyClicks(box, QStringLiteral("1234"));
  EXPECT_EQ(box->text(), QStringLiteral("1,234"));
  QTest::keyClicks(box, QStringLiteral(".56"));
  EXPECT_EQ(box->text(), QStringLiteral("1,234.56"));
  EXPECT_EQ(box->cursorPosition(), box->text().size());
  EXPECT_TRUE(prompter.Texts().isEmpty());
  // A third decimal is not rounded into the figure: refused, and said.
  QTest::keyClick(box, Qt::Key_7);
  EXPECT_EQ(box->text(), QStringLiteral("1,234.56"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("输入的数字最多只能有2位小数。")});
  // Over a selected decimal a digit is no third one.
  box->setSelection(box->text().size() - 1, 1);
  QTest::keyClick(box, Qt::Key_8);
  EXPECT_EQ(box->text(), QStringLiteral("1,234.58"));
}

TEST_F(AmountBox, SwallowsWhatIsNoPartOfAnAmount) {
  QTest::keyClicks(box, QStringLiteral("1a2-"));
  EXPECT_EQ(box->text(), QStringLiteral("12"));
  box->setCursorPosition(0);
  QTest::keyClick(box, Qt::Key_Minus);
  EXPECT_EQ(box->text(), QStringLiteral("-12"));
}

TEST_F(AmountBox, KeepsElevenIntegerDigits) {
  QTest::keyClicks(box, QStringLiteral("123456789012"));
  EXPECT_EQ(box->text(), QStringLiteral("12,345,678,901"));
}

TEST_F(AmountBox, LeavingWritesThePatternAndZeroShowsBlankOnReturn) {
  QTest::keyClicks(box, QStringLiteral("5"));
  other->setFocus();
  EXPECT_EQ(box->text(), QStringLiteral("5.00"));
  box->setText(QStringLiteral("0"));
  box->setFocus();
  other->setFocus();
  EXPECT_EQ(box->text(), QStringLiteral("0.00"));
  box->setFocus();
  EXPECT_EQ(box->text(), QString());
}

TEST_F(AmountBox, AnInvalidTextKeepsTheFocus) {
  box->setText(QStringLiteral("12a"));
  other->setFocus();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请输入数字!")});
  QApplication::processEvents();
  EXPECT_TRUE(box->hasFocus());
  EXPECT_EQ(box->text(), QStringLiteral("12a"));
}

}  // namespace
