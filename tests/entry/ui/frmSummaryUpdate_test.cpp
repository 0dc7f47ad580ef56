// The simple template editor on its own: what 保存 refuses and where the cursor goes, the code
// boxes' key and paste rules, the account pickers, a stored template loaded for modification, and
// the questions asked before a modification is dropped.

#include <QClipboard>

#include "SimpleTemplateFixture.h"
#include "app/ui/AppWindows.h"

namespace {

// Each test opens an editor of its own with Editor, either empty or in EDIT mode on a stored
// content, fills the boxes by setText or by real keys, and then saves, picks or closes. The
// results are read from the boxes, the focus, the recorded prompts and the stored row. Answers and
// picker choices are queued before the action that uses them. The prompter keeps its texts until
// cleared, so a check for exact texts also covers what was asked earlier in the same test.
class SummaryUpdate : public SimpleTemplateFixture {
 protected:
  static QLineEdit* Box(QWidget* editor, const char* name) { return Child<QLineEdit>(editor, name); }
  static QString TypeShown(QWidget* editor) { return Child<QComboBox>(editor, "cmbBillType")->currentText(); }
};

TEST_F(SummaryUpdate, SaveTellsTheFirstProblemAndPutsTheCursorInItsBox) {
  // The one stored row supplies the content that the duplicate case runs into, and it makes the
  // final count 1.
  Store(Text("提现"), 1);
  constexpr int W = Msg::Exclamation;  // the entries' checks warn
  constexpr int I = Msg::Information;  // the rules of the codes inform
  // Each case fills the three boxes and names the one message expected. With everything empty only
  // the content is complained about, so checking stops at the first problem. A credit code of one
  // blank counts as missing, yet the blank stays in the box.
  const struct {
    const char* what;
    const char* content;
    const char* debit;
    const char* credit;
    const char* message;
    int icon;
    const char* focus;
    const char* boxAfter;  // the focused box's text afterwards
  } cases[] = {
      {"nothing typed", "", "", "", "请输入模板内容。", W, "txtSmr_Content", ""},
      {"no debit code", "新", "", "1002", "请输入借方科目编号。", W, "txt_DebitAccountCode", ""},
      {"no credit code", "新", "1001", " ", "请输入贷方科目编号。", W, "txt_CreditAccountCode", " "},
      {"a stored content", "提现", "1001", "1002", "模板内容已存在。", W, "txtSmr_Content", "提现"},
      {"an unknown debit account", "新", "9999", "1002", "该借方科目编号不存在，请重新输入。", W, "txt_DebitAccountCode", ""},
      {"an unknown credit account", "新", "1001", "9998", "贷方科目编号不存在，请重新输入。", W, "txt_CreditAccountCode", ""},
      {"a parent account", "新", "5502", "1002", "请选择它的一个子级科目", I, "txt_DebitAccountCode", "5502"},
      {"a letter in the debit code", "新", "10a1", "1002", "借方科目只能为数字！", I, "txt_DebitAccountCode", "10a1"},
      {"a letter in the credit code", "新", "1001", "b", "贷方科目只能为数字！", I, "txt_CreditAccountCode", "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prompter.Clear();
    auto editor = Editor();
    // setText goes round the rules for typed keys, so the checks made on saving are tested by
    // themselves.
    Box(editor.get(), "txtSmr_Content")->setText(Text(c.content));
    Box(editor.get(), "txt_DebitAccountCode")->setText(Text(c.debit));
    Box(editor.get(), "txt_CreditAccountCode")->setText(Text(c.credit));
    // The cursor starts in the content box, so finding it in a code box afterwards shows that the
    // save moved it.
    Into(editor.get(), "txtSmr_Content");
    Key(Qt::Key_F3);
    // The whole list is compared, so a second message after the first would fail as well.
    EXPECT_EQ(prompter.Texts(), QStringList{Text(c.message)});
    EXPECT_EQ(prompter.Messages().back().icon, c.icon);
    EXPECT_TRUE(editor->isVisible());
    QWidget* focus = FocusedWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->objectName(), QString::fromLatin1(c.focus));
    // A code that doesn't exist is cleared from its box, while a parent account such as 5502 or a
    // code with a letter stays there to be corrected.
    EXPECT_EQ(static_cast<QLineEdit*>(focus)->text(), Text(c.boxAfter));
  }
  // Still only the row stored at the start: none of the refused saves wrote anything.
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccountant")), QStringLiteral("1"));
}

TEST_F(SummaryUpdate, ACodeBoxTakesALetterButRefusesTheNextKey) {
  auto editor = Editor();
  QLineEdit* debit = Into(editor.get(), "txt_DebitAccountCode");
  // The letter goes in without a message, because the rule looks at what the box already holds
  // when a key arrives.
  Type(QStringLiteral("1a"));
  EXPECT_EQ(debit->text(), QStringLiteral("1a"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
  // The box now holds 1a, so this key is refused. The whole text is left selected, ready to be
  // replaced.
  Type(QStringLiteral("2"));
  // This wording differs from the message given on saving, which has no 代码 in it.
  EXPECT_EQ(prompter.Texts(), QStringList{Text("借方科目代码只能为数字！")});
  EXPECT_EQ(prompter.Messages().back().icon, Msg::Information);
  EXPECT_EQ(debit->text(), QStringLiteral("1a"));
  EXPECT_EQ(debit->selectedText(), QStringLiteral("1a"));
  EXPECT_EQ(FocusedWidget(), debit);
  // Backspace is let through and takes the selection away.
  Key(Qt::Key_Backspace);
  // All of 1a was selected, so a single Backspace empties the box.
  EXPECT_EQ(debit->text(), QString());
  Type(QStringLiteral("1'0"));
  EXPECT_EQ(debit->text(), QStringLiteral("10")) << "a typed apostrophe stays out of the debit code";

  prompter.Clear();
  QLineEdit* credit = Into(editor.get(), "txt_CreditAccountCode");
  // Unlike the debit box, the credit box lets an apostrophe in; it is then caught as a non-digit
  // at the next key.
  Type(QStringLiteral("'"));
  EXPECT_EQ(credit->text(), QStringLiteral("'"));
  Type(QStringLiteral("1"));
  EXPECT_EQ(prompter.Texts(), QStringList{Text("贷方科目代码只能为数字！")});
  EXPECT_EQ(credit->text(), QStringLiteral("'"));

  QLineEdit* content = Into(editor.get(), "txtSmr_Content");
  // Typing leaves the apostrophe out of the content, although a stored content may contain one, as
  // the loading test shows.
  Type(QStringLiteral("a'b"));
  EXPECT_EQ(content->text(), QStringLiteral("ab"));
}

TEST_F(SummaryUpdate, EnterWalksTheBoxesToSaveAndOnlyTheDebitCodeTakesAPaste) {
  auto editor = Editor();
  Into(editor.get(), "txtSmr_Content");
  // Each Enter moves one step along this list, so the order of the names is the order of the walk.
  for (const char* next : {"txt_DebitAccountCode", "txt_CreditAccountCode", "cmbBillType", "cmdSave"}) {
    Enter();
    EXPECT_EQ(FocusedWidget()->objectName(), QString::fromLatin1(next));
  }

  // The apostrophe in the middle shows whether a paste is filtered: the debit box is expected to
  // end up with 1002.
  QApplication::clipboard()->setText(QStringLiteral("10'02"));
  for (const char* box : {"txtSmr_Content", "txt_CreditAccountCode"}) {
    QLineEdit* edit = Into(editor.get(), box);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QString()) << box;
    // With the context menu off as well, the box offers no paste by mouse either.
    EXPECT_EQ(edit->contextMenuPolicy(), Qt::NoContextMenu) << box;
  }
  QLineEdit* debit = Into(editor.get(), "txt_DebitAccountCode");
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(debit->text(), QStringLiteral("1002"));
  // The account name follows the pasted code without the box being left.
  EXPECT_EQ(Child<QLabel>(editor.get(), "lbl_DebitAccountName")->text(), Text("银行存款"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("10'02")) << "the clipboard is the user's";
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
}

TEST_F(SummaryUpdate, ThePickersFillCodeAndNameAndMoveTheCursorOn) {
  auto editor = Editor();
  // The picker was the active window, so the editor has to be active again before the focus can be
  // read. The assertion ends only this lambda, not the test.
  const auto back = [&editor] {
    editor->activateWindow();
    ASSERT_TRUE(AppWindows::WaitActive(editor.get()));
  };
  // The choice is set before the click, since the picker opens inside it; nullptr stands for
  // cancelling.
  WhenPicker("550204");
  ClickPicture(editor.get(), "Image1");
  back();
  EXPECT_EQ(Box(editor.get(), "txt_DebitAccountCode")->text(), QStringLiteral("550204"));
  EXPECT_EQ(Child<QLabel>(editor.get(), "lbl_DebitAccountName")->text(), Text("办公费"));
  EXPECT_EQ(FocusedWidget()->objectName(), QStringLiteral("txt_CreditAccountCode"));

  // Cancelling after a click on the picture still moves the cursor on to the type, unlike F7 in
  // the credit box below.
  WhenPicker(nullptr);
  ClickPicture(editor.get(), "Image2");
  back();
  EXPECT_EQ(Box(editor.get(), "txt_CreditAccountCode")->text(), QString());
  EXPECT_EQ(FocusedWidget()->objectName(), QStringLiteral("cmbBillType"));

  // F7 in the empty credit box, cancelled: the cursor stays; a choice sends it to the type.
  Into(editor.get(), "txt_CreditAccountCode");
  WhenPicker(nullptr);
  Key(Qt::Key_F7);
  back();
  EXPECT_EQ(FocusedWidget()->objectName(), QStringLiteral("txt_CreditAccountCode"));
  WhenPicker("1002");
  Key(Qt::Key_F7);
  back();
  EXPECT_EQ(Box(editor.get(), "txt_CreditAccountCode")->text(), QStringLiteral("1002"));
  EXPECT_EQ(FocusedWidget()->objectName(), QStringLiteral("cmbBillType"));

  // F7 in the debit box moves on to the credit box whatever the picker answers.
  Into(editor.get(), "txt_DebitAccountCode");
  // The code picked at the start, 550204, must survive the cancelled picker.
  WhenPicker(nullptr);
  Key(Qt::Key_F7);
  back();
  EXPECT_EQ(Box(editor.get(), "txt_DebitAccountCode")->text(), QStringLiteral("550204"));
  EXPECT_EQ(FocusedWidget()->objectName(), QStringLiteral("txt_CreditAccountCode"));
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
}

TEST_F(SummaryUpdate, AStoredTemplateLoadsAsStored) {
  // Twenty characters, longer than the 17 that the name label shows.
  const QString twenty = Text("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸");
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_Name = ? WHERE ACC_Code = '1009'"), {twenty});
  // The third argument is the stored type: 3 loads as 转, and 0 matches no entry in the type box.
  const qint64 id = Store(Text("结转'费用"), 3, QStringLiteral("1009"));
  Store(Text("无类型"), 0);
  {
    auto editor = Editor(QStringLiteral("EDIT"), Text("结转'费用"));
    EXPECT_EQ(editor->EditedId(), id);
    EXPECT_EQ(Box(editor.get(), "txtSmr_Content")->text(), Text("结转'费用"));
    EXPECT_EQ(TypeShown(editor.get()), Text("转"));
    EXPECT_EQ(Child<QLabel>(editor.get(), "lbl_DebitAccountName")->text(), twenty.left(17));
    EXPECT_EQ(Box(editor.get(), "txt_CreditAccountCode")->toolTip(), QStringLiteral("1002"));
    // Loading fills the boxes from code, and that must not count as a change, or closing an
    // untouched template would ask questions.
    EXPECT_FALSE(editor->IsChanged());
  }
  {
    auto editor = Editor(QStringLiteral("EDIT"), Text("无类型"));
    // A template without a type shows no selection; falling back to the first type would make it
    // look like 收.
    EXPECT_EQ(Child<QComboBox>(editor.get(), "cmbBillType")->currentIndex(), -1);
  }
  {
    // A content no template has: empty boxes and the first type.
    auto editor = Editor(QStringLiteral("EDIT"), Text("无此模板"));
    EXPECT_EQ(Box(editor.get(), "txtSmr_Content")->text(), QString());
    EXPECT_EQ(TypeShown(editor.get()), Text("收"));
    // An id of 0 means that no stored template is being edited.
    EXPECT_EQ(editor->EditedId(), 0);
  }
  {
    auto editor = Editor();
    EXPECT_EQ(TypeShown(editor.get()), Text("收"));
  }
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
}

TEST_F(SummaryUpdate, ClosingAModifiedTemplateAsksBeforeAnythingIsDropped) {
  const qint64 id = Store(Text("提现"), 1);
  // Unchanged: 关闭 closes without a word.
  {
    auto editor = Editor(QStringLiteral("EDIT"), Text("提现"));
    // Nothing is compared right here, but the prompter isn't cleared before the next block, so a
    // question asked now would show up in its list of texts.
    Click(editor.get(), "cmdCancel");
    EXPECT_FALSE(editor->isVisible());
  }
  // Another type chosen by the arrow key counts as a change; No to saving, then No to leaving: the
  // editor stays with the change.
  {
    auto editor = Editor(QStringLiteral("EDIT"), Text("提现"));
    FocusOn(editor.get(), "cmbBillType");
    // The stored type 1 is 收; one Down makes it 付, which is saved as 2 further on.
    Key(Qt::Key_Down);
    EXPECT_TRUE(editor->IsChanged());
    // Answers are used in the order queued: the first No declines saving, the second declines
    // leaving.
    prompter.Answer(Msg::No);
    prompter.Answer(Msg::No);
    Click(editor.get(), "cmdCancel");
    EXPECT_EQ(prompter.Texts(), (QStringList{Text("修改过数据，是否保存"), Text("修改过数据并没有保存，是否退出？")}));
    EXPECT_EQ(prompter.Messages().front().style, Msg::YesNo + Msg::Information);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(TypeShown(editor.get()), Text("付"));
    // Esc asks the same; Yes saves and closes.
    prompter.Clear();
    // One answer for two texts: Yes goes to the question, and the second text only reports the
    // save.
    prompter.Answer(Msg::Yes);
    Key(Qt::Key_Escape);
    EXPECT_EQ(prompter.Texts(), (QStringList{Text("修改过数据，是否保存"), Text("保存成功")}));
    EXPECT_FALSE(editor->isVisible());
    // Same id, type 2 instead of 1: the row was rewritten, not added a second time.
    EXPECT_EQ(Stored(Text("提现")), QString::number(id) + Text("|提现|2|1001|1002"));
  }
  // The window's close box asks only whether to leave.
  {
    prompter.Clear();
    auto editor = Editor(QStringLiteral("EDIT"), Text("提现"));
    Box(editor.get(), "txt_CreditAccountCode")->setText(QStringLiteral("1001"));
    // Yes means leaving here, so the change is dropped; the row read below still has the credit
    // code 1002, not 1001.
    prompter.Answer(Msg::Yes);
    editor->close();
    EXPECT_EQ(prompter.Texts(), QStringList{Text("修改过数据并没有保存，是否退出？")});
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Stored(Text("提现")), QString::number(id) + Text("|提现|2|1001|1002"));
  }
  // A new template is let go without a question, by 关闭 or F12.
  for (const bool f12 : {false, true}) {
    prompter.Clear();
    auto editor = Editor();
    Box(editor.get(), "txtSmr_Content")->setText(Text("新"));
    Into(editor.get(), "txtSmr_Content");
    if (f12) {
      Key(Qt::Key_F12);
    } else {
      Click(editor.get(), "cmdCancel");
    }
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(prompter.Texts().isEmpty());
  }
}

TEST_F(SummaryUpdate, AFailedWriteKeepsTheEditorOpenWithItsEntries) {
  Store(Text("提现"), 1);
  auto editor = Editor(QStringLiteral("EDIT"), Text("提现"));
  // Deleted meanwhile: nothing to rewrite.
  Exec(QStringLiteral("DELETE FROM tbl_SummaryAccountant"));
  // The editor still holds the id of the deleted row, and the new content gives the save something
  // to write.
  Box(editor.get(), "txtSmr_Content")->setText(Text("提现二"));
  Click(editor.get(), "cmdSave");
  // A save that finds no row to change must be reported as failed, not as done.
  EXPECT_EQ(prompter.Texts(), QStringList{Text("保存失败。")});
  EXPECT_EQ(prompter.Messages().back().icon, Msg::Information);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(Box(editor.get(), "txtSmr_Content")->text(), Text("提现二"));
  // The failed rewrite must not turn into an insert, so the table stays empty.
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccountant")), QStringLiteral("0"));
}

}  // namespace
