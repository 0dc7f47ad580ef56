#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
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


// The box's first button, then the user's key on the button that has the focus; once the key has been
// taken in, whether the box is still up. A box still up is then answered by a click on `then`.
struct EscSeen {
  bool up = false;
  bool closable = true;
  QString text;
};
void EscWhenShown(const QString& then, EscSeen* seen) {
  QTimer::singleShot(0, [then, seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen->text = box->text();
    seen->closable = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, Qt::Key_Escape);
    QTest::qWait(20);
    seen->up = box->isVisible();
    if (!seen->up) return;
    for (QAbstractButton* b : box->buttons()) {
      if (b->text() == then) {
        b->click();
        return;
      }
    }
  });
}

// Esc takes a box's way out where it has one (取消, or its only button); a question of 是 and 否
// has none, so Esc leaves it up with no close button until the user clicks an answer.
TEST_F(QtPrompterTest, EscAnswersOnlyWhereTheBoxHasAWayOut) {
  const struct {
    const char* buttons;
    int style;
    bool up;
    int answer;
  } cases[] = {
      {"确定", Msg::OKOnly, false, Msg::OK},
      {"确定/取消", Msg::OKCancel, false, Msg::Cancel},
      {"是/否/取消", Msg::YesNoCancel, false, Msg::Cancel},
      {"重试/取消", Msg::RetryCancel, false, Msg::Cancel},
      {"是/否", Msg::YesNo, true, Msg::Yes},
      {"是/否, 否 the default", Msg::YesNo + Msg::DefaultButton2, true, Msg::Yes},
      {"中止/重试/忽略", Msg::AbortRetryIgnore, true, Msg::Ignore},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buttons);
    EscSeen seen;
    EscWhenShown(c.answer == Msg::Ignore ? QStringLiteral("忽略") : QStringLiteral("是"), &seen);
    EXPECT_EQ(ModCommon::ShowMsg(QStringLiteral("继续吗？"), c.style), c.answer);
    EXPECT_EQ(seen.up, c.up);
    EXPECT_EQ(seen.closable, !c.up);
  }
}

// Every question of 是 and 否 the program asks, as its callers ask it: Esc leaves it up, whichever
// answer would throw work away; the click the user then makes is the answer.
TEST_F(QtPrompterTest, EscLeavesEveryYesNoQuestionOfTheProgramUp) {
  const QString info = QStringLiteral("提示信息");
  const struct {
    const char* where;
    QString text;
    int style;
    QString caption;  // empty: through ShowMsg
  } questions[] = {
      {"voucher editor closed, paged or F12", QStringLiteral("是否保存当前凭证？"), Msg::YesNo + Msg::Question, {}},
      {"voucher editor 清除", QStringLiteral("确定要清除当前输入吗？"), Msg::YesNo + Msg::Question, {}},
      {"voucher save over a fixed asset",
       QStringLiteral("当前凭证中固定资产值已经被修改，是否继续？\r\n点“是”将继续执行保存操作。"), Msg::YesNo | Msg::Information, {}},
      {"line detail", QStringLiteral("业务编号不存在是否继续"), Msg::YesNo + Msg::Information, info},
      {"simple entry closed", QStringLiteral("是否保存凭证"), Msg::YesNo, {}},
      {"summary edit closed", QStringLiteral("是否保存修改?"), Msg::YesNo, info},
      {"summary update saved", QStringLiteral("修改过数据，是否保存"), Msg::YesNo, {}},
      {"summary update closed", QStringLiteral("修改过数据并没有保存，是否退出？"), Msg::YesNo, {}},
      {"card closed", QStringLiteral("您输入过数据，并且没有保存。是否退出？"), Msg::YesNo, {}},
      {"card cost changed",
       QStringLiteral("当前固定资产原值已经被修改，是否继续？\n点“是”将保存并退出。\n点“否”将不退出，而继续编辑。"), Msg::YesNo, {}},
      {"openings closed", QStringLiteral("初始数据没有保存，关闭后将丢失。是否仍然关闭？"), Msg::YesNo + Msg::Question, {}},
      {"openings row", QStringLiteral("确定删除该记录吗?"), Msg::YesNo, {}},
      {"openings items into a row",
       QStringLiteral("科目1122的期初余额与下设核算项目的合计不同，是否以核算项目合计替换？"), Msg::YesNo + Msg::Question, {}},
      {"openings balance check closed",
       QStringLiteral("输入的数据没有保存,是否要退出?\n注: 选择“是”将强行退出而不保存刚才输入的数据！"), Msg::YesNo + Msg::Question, {}},
      {"openings deleted", QStringLiteral("初始余额一经删除将无法恢复，是否要删除初始余额?"), Msg::YesNo, {}},
      {"end of the openings' backup", QStringLiteral("在结束初始化之前建议先做数据备份，是否现在进行备份？"),
       Msg::YesNo + Msg::Question, {}},
      {"end of the openings", QStringLiteral("是否结束初始化？"), Msg::YesNo + Msg::Question, {}},
      {"month close", QStringLiteral("  是否进行2009年1期结账？"), Msg::YesNo + Msg::Question, {}},
      {"month close's backup", QStringLiteral("在结账之前建议先做数据备份，是否现在进行备份？"), Msg::YesNo + Msg::Question, {}},
      {"month reopened", QStringLiteral("当前期间是2009年2期，是否要通过反结账将期间恢复到2009年1期？"),
       Msg::YesNo + Msg::Question, {}},
      {"new year's backup", QStringLiteral("在生成新年度账套之前建议先备份原账套，是否现在进行备份？"),
       Msg::YesNo + Msg::Question, {}},
      {"new year over a set", QStringLiteral("已存在同名账套，是否覆盖？"), Msg::YesNo + Msg::Question + Msg::DefaultButton2, info},
      {"set deleted", QStringLiteral("是否要删除[星光2009]年度账套。"), Msg::YesNo + Msg::Exclamation, info},
      {"new set cancelled", QStringLiteral("是否取消新建账套？"), Msg::YesNo + Msg::Information + Msg::DefaultButton2, info},
      {"new set's date", QStringLiteral("当前默认日期是否为建帐日期？"), Msg::YesNo + Msg::Information, info},
      {"entrusting unit closed", QStringLiteral("是否保存委托信息？"), Msg::YesNo + Msg::Question, info},
      {"unfinished set operation",
       QStringLiteral("上一次的账套操作（删除账套）还没有完成，重新启动系统时将继续完成。\n是否放弃完成它，继续现在的操作？"),
       Msg::YesNo + Msg::Question + Msg::DefaultButton2, {}},
      {"lock taken over", QStringLiteral("[星光_2009.qzr]可能正在计算机[pc2]上使用中。\n是否接管？"),
       Msg::YesNo + Msg::Question + Msg::DefaultButton2, {}},
      {"sub-account under a leaf", QStringLiteral("如果您在1001科目下设明细科目……是否确认这种引起科目级别发生变化的修改？"),
       Msg::YesNo | Msg::Question, info},
      {"automatic transfer deleted", QStringLiteral("确定要删除自动转账凭证 [计提折旧]？"), Msg::YesNo, info},
      {"workbook overwritten", QStringLiteral("文件“总账.xlsx”已存在，是否覆盖？"), Msg::YesNo | Msg::Question | Msg::DefaultButton2, {}},
      {"no printer", QStringLiteral("没有可用的打印机，是否打印到PDF文件？"), Msg::YesNo | Msg::Question, {}},
      {"help file", QStringLiteral("没有找到帮助文件，是否从服务器下载？"), Msg::YesNo, {}},
      {"download failed", QStringLiteral("下载失败，是否重试？错误代码：404"), Msg::YesNo + Msg::Question, info},
      {"upgrade from a drive", QStringLiteral("已有从U盘复制来的更新版本 2.0003.0000，是否立即升级程序？"),
       Msg::YesNo + Msg::Exclamation + Msg::DefaultButton2, {}},
  };
  for (const auto& q : questions) {
    SCOPED_TRACE(q.where);
    for (const char* then : {"是", "否"}) {
      EscSeen seen;
      EscWhenShown(QString::fromUtf8(then), &seen);
      const int answer = q.caption.isEmpty() ? ModCommon::ShowMsg(q.text, q.style) : ModCommon::MsgBox(q.text, q.style, q.caption);
      EXPECT_EQ(seen.text, q.text);
      EXPECT_TRUE(seen.up) << "Esc answered it";
      EXPECT_FALSE(seen.closable);
      EXPECT_EQ(answer, QString::fromUtf8(then) == QStringLiteral("是") ? Msg::Yes : Msg::No);
    }
  }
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

namespace {

// Where no window manager gives the keys back when a box closes, the window the box was shown over
// would be left without them: the next key (Ctrl+F4, F12, a typed figure) would go nowhere.
TEST_F(QtPrompterTest, TheWindowTheBoxWasShownOverHasTheKeysAgain) {
  QWidget window;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QWidget other;  // where the keys may wander while the box is open
  QTimer::singleShot(0, [&other] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    box->hide();
    other.show();
    other.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
    box->button(QMessageBox::Ok)->click();
  });
  ModCommon::MsgBox(QStringLiteral("汇总成功。"));
  EXPECT_TRUE(QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }, 500));
}

}  // namespace
