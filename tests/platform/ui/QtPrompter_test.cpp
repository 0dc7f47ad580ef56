#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "data/Messages.h"
#include "platform/ui/QtPrompter.h"

namespace {

struct QtPrompterSeen {
  QString title;
  int width = 0;
  QFont font;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
};

// Answers the box that is about to open by clicking the button with the given caption.
void ClickWhenShown(const QString& caption, QtPrompterSeen* seen) {
  QTimer::singleShot(0, [caption, seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen->title = box->windowTitle();
    seen->width = box->width();
    seen->font = box->font();
    seen->text = box->text();
    seen->icon = box->icon();
    for (QAbstractButton* b : box->buttons()) seen->buttons << b->text();
    for (QAbstractButton* b : box->buttons()) {
      if (b->text() == caption) b->click();
    }
  });
}

class QtPrompterTest : public ::testing::Test {
 protected:
  void SetUp() override { Platform::InstallPrompter(&prompter_); }
  void TearDown() override { Platform::InstallPrompter(nullptr); }
  Platform::QtPrompter prompter_;
};

TEST_F(QtPrompterTest, ShowsTheQuestionAndReturnsTheAnswer) {
  QtPrompterSeen seen;
  ClickWhenShown(QStringLiteral("否"), &seen);
  EXPECT_EQ(ModCommon::ShowMsg(QStringLiteral("是否退出程序?"), Msg::YesNo), Msg::No);
  EXPECT_EQ(seen.title, QStringLiteral("提示信息"));
  EXPECT_EQ(seen.text, QStringLiteral("是否退出程序?"));
  EXPECT_EQ(seen.icon, QMessageBox::Information);
  EXPECT_EQ(seen.buttons.size(), 2);
}

TEST_F(QtPrompterTest, BoxesWithoutCaptionCarryTheApplicationTitle) {
  QtPrompterSeen seen;
  ClickWhenShown(QStringLiteral("确定"), &seen);
  EXPECT_EQ(ModCommon::MsgBox(QStringLiteral("数据库连接错误。")), Msg::OK);
  EXPECT_EQ(seen.title, QStringLiteral("Quorvane"));
  EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("确定")});
}

TEST_F(QtPrompterTest, CancelAnswersCancel) {
  QtPrompterSeen seen;
  ClickWhenShown(QStringLiteral("取消"), &seen);
  EXPECT_EQ(ModCommon::ShowMsg(QStringLiteral("继续吗？"), Msg::OKCancel + Msg::Exclamation), Msg::Cancel);
  EXPECT_EQ(seen.icon, QMessageBox::Warning);
}

TEST_F(QtPrompterTest, AShortMessageGetsABoxWideEnoughForItsCaption) {
  // The title bar shows the caption in bold with the program's name after it, beside the
  // window's icon and its three buttons.
  QtPrompterSeen seen;
  ClickWhenShown(QStringLiteral("确定"), &seen);
  ModCommon::MsgBox(QStringLiteral("下载完成！"), Msg::OKOnly, QStringLiteral("系统升级"));
  QFont bold = seen.font;
  bold.setBold(true);
  const QString shown = QStringLiteral("系统升级 — ") + QGuiApplication::applicationDisplayName();
  EXPECT_GE(seen.width, QFontMetrics(bold).horizontalAdvance(shown) + 4 * 24);
}

}  // namespace
