#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "data/Messages.h"
#include "platform/ui/QtPrompter.h"
#include "platform/ui/WaitNotes.h"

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


// A wait note ("请稍候") is never drawn behind a message: hidden while the box is up, back after it,
// and a widget whose note has ended is left as it is.
TEST_F(QtPrompterTest, WaitNotesAreHiddenWhileAMessageIsShown) {
  QWidget window;
  auto* box = new QLabel(QStringLiteral("自动汇总中，请稍候……"), &window);
  auto* line = new QLabel(QStringLiteral("正在新建账套，请稍候……"), &window);
  auto* other = new QLabel(QStringLiteral("行业说明:"), &window);
  window.show();
  std::optional<WaitNotes::Note> boxNote(std::in_place, box);
  std::optional<WaitNotes::Note> lineNote(std::in_place, line);
  bool seenBox = true, seenLine = true, seenOther = false;
  QTimer::singleShot(0, [&] {
    seenBox = box->isVisible();
    seenLine = line->isVisible();
    seenOther = other->isVisible();
    if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) message->accept();
  });
  ModCommon::ShowMsg(QStringLiteral("保存成功。"));
  EXPECT_FALSE(seenBox);
  EXPECT_FALSE(seenLine);
  EXPECT_TRUE(seenOther);
  EXPECT_TRUE(box->isVisible());
  EXPECT_TRUE(line->isVisible());

  lineNote.reset();
  QTimer::singleShot(0, [&] {
    seenLine = line->isVisible();
    if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) message->accept();
  });
  ModCommon::ShowMsg(QStringLiteral("新建账套成功。"));
  EXPECT_TRUE(seenLine);
}

}  // namespace
