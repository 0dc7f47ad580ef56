// 简易模板 from the menu: one list window with every template and the filters (content taken
// literally, voucher type); a template added and modified through the editor shows in the list,
// keeps its number when modified, and is deleted after a question; every change asks the open
// simple-entry windows to reload.

#include <QPointer>

#include "SimpleTemplateFixture.h"
#include "app/ui/AppWindows.h"

namespace {

// Stands in for the simple-entry window: it only counts the reloads it is asked for.
class BillSimpleStandIn : public QWidget {
  Q_OBJECT

 public:
  // The name and the registration are how this widget poses as an open simple-entry window: the
  // reload counts in the tests below come in through them.
  BillSimpleStandIn() {
    setObjectName(QStringLiteral("frmBillSimple"));
    ModWindows::Register(this);
  }
  // Callable by name through Qt's meta-object system. The class sits in an unnamed namespace, so
  // code outside this file cannot call it by type; dropping Q_INVOKABLE would leave the counter at
  // zero.
  Q_INVOKABLE void RefreshData() { ++refreshed; }
  int refreshed = 0;
};

class SummaryList : public SimpleTemplateFixture {
 protected:
  QStringList Tabs() const {
    QStringList tabs;
    for (int i = 0; i < main->TabStrip()->count(); ++i) tabs << main->TabStrip()->tabText(i);
    return tabs;
  }
  // Loaded windows are closed by the fixture; the pointer only watches.
  static QPointer<BillSimpleStandIn> StandIn() { return new BillSimpleStandIn; }
};

TEST_F(SummaryList, TheMenuOpensOneListWithEveryTemplateAndEveryType) {
  Store(Text("提现"), 1);
  Store(Text("付'房租"), 2, QStringLiteral("550204"));
  Store(Text("结转"), 3);
  // A type outside 1 to 3 has no word of its own: the row is listed with nothing after the bar,
  // and only 全部 is expected to show it.
  Store(Text("无类型"), -1);
  frmSummary* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), Text("简易模板"));
  EXPECT_TRUE(ModWindows::FrameOf(list)->isMaximized());
  EXPECT_EQ(Rows(list), (QStringList{Text("提现|收"), Text("付'房租|付"), Text("结转|转"), Text("无类型|")}));
  EXPECT_EQ(list->CurrentKey(), Text("提现"));
  auto* types = Child<QComboBox>(list, "cmbBillType");
  QStringList items;
  for (int i = 0; i < types->count(); ++i) items << types->itemText(i);
  // The order matters, because the filter goes by place: the stored type is the index plus one, so
  // 付 at index 1 finds type 2, and index 3 sets no limit.
  EXPECT_EQ(items, (QStringList{Text("收"), Text("付"), Text("转"), Text("全部")}));
  EXPECT_EQ(types->currentText(), Text("全部"));
  auto* content = Child<QLineEdit>(list, "txtSmr_Content");
  EXPECT_EQ(FocusedWidget(), content);

  // Opened again: brought forward with its filters as they were.
  content->setText(Text("房"));
  // The same pointer and a single tab of that name together show that no second list was made.
  EXPECT_EQ(OpenList(), list);
  EXPECT_EQ(Tabs().count(Text("简易模板")), 1);
  EXPECT_EQ(content->text(), Text("房"));
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
}

TEST_F(SummaryList, FiltersTakeTheContentLiterallyAndTheTypeByItsPlace) {
  Store(Text("提现"), 1);
  Store(Text("付'房租"), 2);
  Store(Text("100%利息"), 1);
  Store(Text("a_b"), 3);
  Store(Text("axb"), 3);
  frmSummary* list = OpenList();
  ASSERT_NE(list, nullptr);
  auto* content = Child<QLineEdit>(list, "txtSmr_Content");
  auto* types = Child<QComboBox>(list, "cmbBillType");

  // Enter walks from the content to the type and on to 查询, which Enter presses.
  Type(QStringLiteral("%"));
  Enter();
  EXPECT_EQ(FocusedWidget(), types);
  Enter();
  EXPECT_EQ(FocusedWidget(), Child<QWidget>(list, "cmdSelect"));
  Enter();
  // Taken as an SQL wildcard, % would match all five templates; taken literally it finds the one
  // that contains it.
  EXPECT_EQ(Rows(list), QStringList{Text("100%利息|收")});

  // Here type is the index in the box, not the stored number: 2 means 转, stored as 3. The contents
  // try a quote, the other SQL wildcard, which would also match axb, and blanks around the text,
  // which must not hinder the match.
  const struct {
    const char* content;
    int type;
    QStringList rows;
  } cases[] = {
      {"'", 3, {Text("付'房租|付")}},
      {"_", 3, {Text("a_b|转")}},
      {"", 2, {Text("a_b|转"), Text("axb|转")}},
      {"x", 2, {Text("axb|转")}},
      {"", 0, {Text("提现|收"), Text("100%利息|收")}},
      {" 房租 ", 1, {Text("付'房租|付")}},
  };
  for (const auto& c : cases) {
    content->setText(Text(c.content));
    types->setCurrentIndex(c.type);
    Click(list, "cmdSelect");
    EXPECT_EQ(Rows(list), c.rows) << c.content << " / " << c.type;
  }

  // Nothing matches: no current template, so 修改 and 删除 do nothing and say nothing.
  content->setText(Text("无此"));
  Click(list, "cmdSelect");
  EXPECT_TRUE(Rows(list).isEmpty());
  EXPECT_EQ(list->CurrentKey(), QString());
  bool editorOpened = false;
  // Set before the click, so that an editor opened against expectation is closed again and shows
  // up in the flag.
  WhenModal([&](QWidget* modal) {
    editorOpened = true;
    modal->close();
  });
  Click(list, "cmdUpdate");
  // F4 and the Down key that follows are meant for the content box, and the click on 修改 may have
  // moved the focus. That F4 asks nothing is proved by the empty message list at the end of the
  // test.
  content->setFocus();
  Key(Qt::Key_F4);
  EXPECT_FALSE(editorOpened);

  // Up or Down in the content box goes to the list; 取消查询 shows everything again.
  Key(Qt::Key_Down);
  EXPECT_EQ(FocusedWidget(), Child<QWidget>(list, "dgSummary"));
  Click(list, "cmdSelectAll");
  EXPECT_EQ(content->text(), QString());
  EXPECT_EQ(types->currentText(), Text("全部"));
  EXPECT_EQ(Rows(list).size(), 5);
  EXPECT_EQ(list->CurrentKey(), Text("提现"));
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
}

TEST_F(SummaryList, ATemplateAddedInTheEditorIsListedAndSimpleEntryReloads) {
  const QPointer<BillSimpleStandIn> simple = StandIn();
  frmSummary* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(Rows(list).isEmpty());
  bool edited = false;
  // The steps must be handed over before F2 opens the editor, as they run while it is open. A
  // failed ASSERT inside leaves only the lambda, not the test, so the flag edited tells the test
  // body whether the last step was reached.
  WhenModal([&](QWidget* modal) {
    auto* editor = qobject_cast<frmSummaryUpdate*>(modal);
    ASSERT_NE(editor, nullptr) << modal->objectName().toStdString();
    ASSERT_TRUE(AppWindows::WaitActive(editor));
    EXPECT_EQ(editor->windowTitle(), Text("新增模板"));
    EXPECT_EQ(editor->Mode(), QStringLiteral("NEW"));
    Into(editor, "txtSmr_Content");
    Type(Text("付房'租"));
    EXPECT_EQ(Child<QLineEdit>(editor, "txtSmr_Content")->text(), Text("付房租")) << "a typed apostrophe stays out";
    Enter();
    EXPECT_EQ(FocusedWidget(), Child<QWidget>(editor, "txt_DebitAccountCode"));
    // The pick is arranged before the click that opens the picker.
    WhenPicker("550204");
    ClickPicture(editor, "Image1");
    EXPECT_EQ(Child<QLineEdit>(editor, "txt_DebitAccountCode")->text(), QStringLiteral("550204"));
    EXPECT_EQ(Child<QLabel>(editor, "lbl_DebitAccountName")->text(), Text("办公费"));
    // The picker had the activation; the focus is checked only once the editor has it back. A pick
    // moves on to the credit account by itself, without Enter.
    editor->activateWindow();
    ASSERT_TRUE(AppWindows::WaitActive(editor));
    EXPECT_EQ(FocusedWidget(), Child<QWidget>(editor, "txt_CreditAccountCode"));
    Type(QStringLiteral("1002"));
    // The account's name appears as soon as the code is complete, before Enter leaves the box.
    EXPECT_EQ(Child<QLabel>(editor, "lbl_CreditAccountName")->text(), Text("银行存款"));
    Enter();
    EXPECT_EQ(FocusedWidget(), Child<QWidget>(editor, "cmbBillType"));
    Key(Qt::Key_Down);
    EXPECT_EQ(Child<QComboBox>(editor, "cmbBillType")->currentText(), Text("付"));
    Key(Qt::Key_F3);
    edited = !editor->isVisible();
  });
  Key(Qt::Key_F2);
  EXPECT_TRUE(edited) << "the editor closes after its save";
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages().front().text, Text("保存成功"));
  EXPECT_EQ(prompter.Messages().front().style, Msg::OKOnly) << "no icon";
  EXPECT_EQ(prompter.Messages().front().caption, Text("提示信息"));
  EXPECT_EQ(Rows(list), QStringList{Text("付房租|付")});
  // Stored gives number, content, type, debit and credit account, joined by bars. The number of a
  // new template is not known here, so only the rest is compared.
  EXPECT_TRUE(Stored(Text("付房租")).endsWith(Text("|付房租|2|550204|1002"))) << Stored(Text("付房租")).toStdString();
  ASSERT_TRUE(simple);
  EXPECT_EQ(simple->refreshed, 1);
}

TEST_F(SummaryList, AModifiedTemplateKeepsItsNumberUnderItsNewContent) {
  const qint64 id = Store(Text("付'房租"), 2, QStringLiteral("550204"));
  Store(Text("提现"), 1);
  const QPointer<BillSimpleStandIn> simple = StandIn();
  frmSummary* list = OpenList();
  ASSERT_NE(list, nullptr);
  ClickRow(list, Text("付'房租"));
  // The simple-entry window has its new templates by the time the success is told.
  int refreshedAtSuccess = -1;
  // Takes the reload count at the moment the message appears. If the message never came, the value
  // would stay -1 and fail the check for 1 below.
  prompter.OnShow([&](const ScriptedPrompter::Shown& shown) {
    if (shown.text == Text("保存成功") && simple) refreshedAtSuccess = simple->refreshed;
  });
  WhenModal([&](QWidget* modal) {
    auto* editor = qobject_cast<frmSummaryUpdate*>(modal);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(AppWindows::WaitActive(editor));
    EXPECT_EQ(editor->windowTitle(), Text("修改模板"));
    EXPECT_EQ(editor->EditedId(), id);
    // An apostrophe already stored is loaded and saved again unchanged, although one typed into
    // this box is dropped.
    EXPECT_EQ(Child<QLineEdit>(editor, "txtSmr_Content")->text(), Text("付'房租"));
    EXPECT_EQ(Child<QComboBox>(editor, "cmbBillType")->currentText(), Text("付"));
    EXPECT_EQ(Child<QLineEdit>(editor, "txt_DebitAccountCode")->text(), QStringLiteral("550204"));
    EXPECT_EQ(Child<QLabel>(editor, "lbl_DebitAccountName")->text(), Text("办公费"));
    EXPECT_EQ(Child<QLabel>(editor, "lbl_CreditAccountName")->text(), Text("银行存款"));
    // Filling the boxes from the stored template must not count as a change by the user.
    EXPECT_FALSE(editor->IsChanged());
    Into(editor, "txtSmr_Content");
    // The cursor goes to the end first, so that the typed text is added to the old content.
    Key(Qt::Key_End);
    Type(Text("三月"));
    FocusOn(editor, "cmbBillType");
    Key(Qt::Key_Down);
    Click(editor, "cmdSave");
  });
  Click(list, "cmdUpdate");
  EXPECT_EQ(prompter.Texts(), QStringList{Text("保存成功")});
  EXPECT_EQ(Stored(Text("付'房租三月")), QString::number(id) + Text("|付'房租三月|3|550204|1002"));
  // No row is left under the old content: the save rewrote the template and did not add a second
  // one.
  EXPECT_EQ(Stored(Text("付'房租")), QStringLiteral("<none>"));
  EXPECT_EQ(Rows(list), (QStringList{Text("付'房租三月|转"), Text("提现|收")}));
  // The window manager gives the main window back the activation once the editor has gone.
  main->activateWindow();
  ASSERT_TRUE(AppWindows::WaitActive(main));
  EXPECT_EQ(FocusedWidget(), Child<QWidget>(list, "dgSummary"));
  ASSERT_TRUE(simple);
  EXPECT_EQ(refreshedAtSuccess, 1);
  EXPECT_EQ(simple->refreshed, 2) << "the editor after its save, the list after the editor";
  // The hook refers to local variables of this test, and the prompter outlives them, so it is
  // taken out once it has served.
  prompter.OnShow({});

  // A double click and Enter on a row open the editor on that row's template too.
  QStringList opened;
  // Notes which template the editor was opened on and cancels, so the stored templates stay as
  // they are for the next opening.
  const auto closeEditor = [&opened](QWidget* modal) {
    opened << Child<QLineEdit>(modal, "txtSmr_Content")->text();
    Child<QPushButton>(modal, "cmdCancel")->click();
  };
  auto* grid = Child<QTableView>(list, "dgSummary");
  WhenModal(closeEditor);
  // The second row, because the first could be opened by a list that ignored where the click fell.
  const QPoint second = grid->visualRect(grid->model()->index(1, 0)).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, second);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, second);
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, second);
  QApplication::processEvents();
  main->activateWindow();
  ASSERT_TRUE(AppWindows::WaitActive(main));
  grid->setFocus();
  WhenModal(closeEditor);
  Enter();
  // Enter opens the first row's template, not the one double-clicked before: after the editor
  // closes, the list is expected to stand on its first row again.
  EXPECT_EQ(opened, (QStringList{Text("提现"), Text("付'房租三月")}));
}

TEST_F(SummaryList, DeletingAsksFirstAndTellsWhenTheDatabaseRefuses) {
  Store(Text("提现"), 1);
  Store(Text("付'房租"), 2);
  Store(Text("结转"), 3);
  const QPointer<BillSimpleStandIn> simple = StandIn();
  frmSummary* list = OpenList();
  ASSERT_NE(list, nullptr);
  ClickRow(list, Text("付'房租"));
  // The answer is laid ready before the key, since the question is asked while the key is being
  // handled.
  prompter.Answer(Msg::Cancel);
  Key(Qt::Key_F4);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages().front().text, Text("确定删除 付'房租 这条模板吗 ？"));
  EXPECT_EQ(prompter.Messages().front().style, Msg::OKCancel + Msg::Question);
  EXPECT_EQ(Rows(list).size(), 3);

  // Forgets the first question, so that the texts compared below belong to the second attempt
  // alone.
  prompter.Clear();
  prompter.Answer(Msg::OK);
  Click(list, "cmdDelete");
  EXPECT_EQ(prompter.Texts(), QStringList{Text("确定删除 付'房租 这条模板吗 ？")});
  EXPECT_EQ(Rows(list), (QStringList{Text("提现|收"), Text("结转|转")}));
  EXPECT_EQ(Stored(Text("付'房租")), QStringLiteral("<none>"));
  ASSERT_TRUE(simple);
  // One reload for two attempts: the cancelled one asked for none.
  EXPECT_EQ(simple->refreshed, 1);

  // From here on SQLite aborts each deletion of a template, which stands for a database that
  // refuses.
  Exec(QStringLiteral("CREATE TRIGGER KeepTemplates BEFORE DELETE ON tbl_SummaryAccountant "
                      "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
  prompter.Clear();
  ClickRow(list, Text("结转"));
  prompter.Answer(Msg::OK);
  Click(list, "cmdDelete");
  // Three messages in order: the question, the general database error, then the list's own word
  // that the deletion failed.
  EXPECT_EQ(prompter.Texts(), (QStringList{Text("确定删除 结转 这条模板吗 ？"), Text("执行数据库操作时程序发生内部错误！"),
                                           Text("删除失败 ！")}));
  EXPECT_EQ(prompter.Messages().back().style, Msg::OKOnly + Msg::Exclamation);
  EXPECT_EQ(Rows(list), (QStringList{Text("提现|收"), Text("结转|转")}));
  // After a refusal the row stays current, and the simple-entry window is not asked to reload, as
  // nothing changed.
  EXPECT_EQ(list->CurrentKey(), Text("结转"));
  EXPECT_EQ(simple->refreshed, 1);
}

}  // namespace

#include "frmSummary_test.moc"
