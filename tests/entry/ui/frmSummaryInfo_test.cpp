// 凭证模板, the voucher template list: opened from the menu as a child window with its tab, the
// filters taken literally and walked with Enter, add and change through the editor with the list
// following, and deleting a template with its rows after the question.

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabBar>

#include "VoucherTemplateFixture.h"

namespace {

// Runs the list window against stored templates: the tests fill the tables with Store, open the
// window with OpenList and drive it with keys and clicks. They then read back the grid's columns,
// the current key, the focused widget and the texts the prompter recorded. Answers and editor
// steps have to be set up before the key or click that needs them, because the question or the
// editor runs inside that call. What the editor was opened with is left in `visit`, which is read
// once the call returns.
class SummaryInfo : public VoucherTemplateFixture {
 protected:
  QTableView* Grid(frmSummaryInfo* list) { return Child<QTableView>(list, "dgSummary"); }
  // Gives -1 when the query yields no value, so a failed query can't pass for the count of 0 that
  // the delete test expects.
  static qint64 Count(const QString& sql) {
    const std::optional<DbValue> value = Database::GetValue(sql);
    return value ? value->ToInt64() : -1;
  }
};

TEST_F(SummaryInfo, TheMenuOpensTheListAsAChildWindowWithItsTab) {
  Store(QStringLiteral("T2"), QStringLiteral("付房租"), {QStringLiteral("5502"), QStringLiteral("1001")});
  Store(QStringLiteral("T1"), QStringLiteral("提现"));
  Store(QStringLiteral("a10"), QStringLiteral("收款"));
  frmSummaryInfo* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), QStringLiteral("凭证模板"));
  EXPECT_TRUE(ModWindows::IsChild(list));
  EXPECT_TRUE(ModWindows::FrameOf(list)->isMaximized());
  EXPECT_EQ(main->TabStrip()->tabText(main->TabStrip()->currentIndex()), QStringLiteral("凭证模板"));
  QTableView* grid = Grid(list);
  EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("模板编号"));
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("模板内容"));
  // Stored as T2, T1, a10 but listed as a10, T1, T2: the list sorts by id and ignores case, since
  // by plain character codes the lower-case a would come after T.
  EXPECT_EQ(Column(grid), (QStringList{QStringLiteral("a10"), QStringLiteral("T1"), QStringLiteral("T2")}));
  EXPECT_EQ(Column(grid, 1).last(), QStringLiteral("付房租"));
  EXPECT_EQ(list->CurrentKey(), QStringLiteral("a10"));
  EXPECT_EQ(FocusedWidget(), Child<QLineEdit>(list, "txtSmr_Id"));

  // Opening it again brings the same window forward with its filters and list as they were.
  Child<QLineEdit>(list, "txtSmr_Content")->setText(QStringLiteral("提"));
  // Of the three contents only 提现 contains 提, so T1 alone is left.
  Child<QPushButton>(list, "cmdSelect")->click();
  // The same pointer must come back, and the one-row result must survive: reopening may neither
  // clear the filters nor query again without them.
  EXPECT_EQ(OpenList(), list);
  EXPECT_EQ(Column(grid), QStringList{QStringLiteral("T1")});
  EXPECT_EQ(Child<QLineEdit>(list, "txtSmr_Content")->text(), QStringLiteral("提"));
}

TEST_F(SummaryInfo, FiltersAreTakenLiterallyAndEnterWalksThemToQuery) {
  // The contents come in pairs that differ only where a wildcard or a quote matters. If % acted as
  // a wildcard, 50% would find 500折扣 as well as 50%折扣.
  Store(QStringLiteral("A1"), QStringLiteral("50%折扣"));
  Store(QStringLiteral("A2"), QStringLiteral("500折扣"));
  Store(QStringLiteral("B1"), QStringLiteral("付'房租'"));
  Store(QStringLiteral("B2"), QStringLiteral("付房租"));
  frmSummaryInfo* list = OpenList();
  ASSERT_NE(list, nullptr);
  auto* id = Child<QLineEdit>(list, "txtSmr_Id");
  auto* content = Child<QLineEdit>(list, "txtSmr_Content");
  QTableView* grid = Grid(list);
  ASSERT_EQ(FocusedWidget(), id);

  Type(QStringLiteral("a-%_ 中"));  // only letters and digits go into the id box
  EXPECT_EQ(id->text(), QStringLiteral("a"));
  Key(Qt::Key_Return);
  EXPECT_EQ(FocusedWidget(), content);
  Type(QStringLiteral("50%"));
  Key(Qt::Key_Return);
  EXPECT_EQ(FocusedWidget(), Child<QPushButton>(list, "cmdSelect"));
  // Both boxes hold a filter by now, yet all four rows are still listed.
  EXPECT_EQ(Column(grid).size(), 4);  // nothing is queried before 查询
  Key(Qt::Key_Return);
  // The id filter is a lower-case a and still finds A1, so matching ignores case; A2 is kept out
  // by the literal percent sign.
  EXPECT_EQ(Column(grid), QStringList{QStringLiteral("A1")});

  Child<QPushButton>(list, "cmdSelectAll")->click();
  EXPECT_TRUE(id->text().isEmpty());
  EXPECT_TRUE(content->text().isEmpty());
  EXPECT_EQ(Column(grid), (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"),
                                       QStringLiteral("B2")}));

  content->setFocus();
  // The apostrophe has to reach the query as data: it must neither break the statement nor be
  // dropped, as dropping it would find B2 instead.
  Type(QStringLiteral("付'"));
  // The first Enter moves from the content box to the query button, the second presses it.
  Key(Qt::Key_Return);
  Key(Qt::Key_Return);
  EXPECT_EQ(Column(grid), QStringList{QStringLiteral("B1")});
  EXPECT_EQ(list->CurrentKey(), QStringLiteral("B1"));

  // Filters that match nothing leave no current template.
  content->setText(QStringLiteral("_"));
  // As a wildcard the underscore would match every content here, so an empty grid shows that it is
  // taken literally.
  Child<QPushButton>(list, "cmdSelect")->click();
  EXPECT_TRUE(Column(grid).isEmpty());
  EXPECT_TRUE(list->CurrentKey().isEmpty());

  // Up and Down from a filter box go to the grid; Tab walks the window from the top.
  content->setFocus();
  Key(Qt::Key_Down);
  EXPECT_EQ(FocusedWidget(), grid);
  id->setFocus();
  QStringList walk;
  // The focus starts in the id box, so the first name collected is that of the box after it.
  for (int i = 0; i < 5; ++i) {
    Key(Qt::Key_Tab);
    walk << FocusedWidget()->objectName();
  }
  EXPECT_EQ(walk, (QStringList{QStringLiteral("txtSmr_Content"), QStringLiteral("cmdSelect"),
                               QStringLiteral("cmdSelectAll"), QStringLiteral("dgSummary"),
                               QStringLiteral("cmdAddNew")}));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(SummaryInfo, DeleteAsksThenRemovesTheTemplateWithItsRows) {
  Store(QStringLiteral("T1"), QStringLiteral("付房租"), {QStringLiteral("5502"), QStringLiteral("1001")});
  Store(QStringLiteral("T2"), QStringLiteral("提现"));
  frmSummaryInfo* list = OpenList();
  ASSERT_NE(list, nullptr);
  QTableView* grid = Grid(list);

  // Queued before the key, because the question is asked while F4 is being handled. Cancel must
  // leave both templates listed.
  prompter.Answer(Msg::Cancel);
  Key(Qt::Key_F4);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("T1 下有明细科目，确定全部删除吗 ？")});
  EXPECT_EQ(Column(grid).size(), 2);

  prompter.Clear();
  prompter.Answer(Msg::OK);
  // The button must ask the same question as F4. T1 was stored with two account rows, hence the
  // wording about detail accounts.
  Child<QPushButton>(list, "cmdDelete")->click();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("T1 下有明细科目，确定全部删除吗 ？")});
  // Both tables are counted, so account rows left behind by a deleted template would be noticed.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_Summary WHERE SMR_ID = 'T1'")), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccount WHERE SMR_ID = 'T1'")), 0);
  EXPECT_EQ(Column(grid), QStringList{QStringLiteral("T2")});
  // The current row passes to the template that remains, so the next F4 acts on T2.
  EXPECT_EQ(list->CurrentKey(), QStringLiteral("T2"));

  prompter.Clear();
  prompter.Answer(Msg::OK);
  // F4 is pressed from the grid this time. T2 was stored without account rows and gets the other
  // question.
  grid->setFocus();
  Key(Qt::Key_F4);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("T2 下没有明细科目，确定删除吗 ？")});
  EXPECT_TRUE(Column(grid).isEmpty());

  // An empty list: 删除 and 修改 do nothing and say nothing.
  prompter.Clear();
  bool editorShown = false;
  // Should an editor open after all, this notes it and closes it, so the test fails on the flag
  // instead of waiting in a modal window.
  WhenModal([&editorShown](QWidget* modal) {
    editorShown = true;
    modal->close();
  });
  Key(Qt::Key_F4);
  Child<QPushButton>(list, "cmdUpdate")->click();
  Key(Qt::Key_Return);
  // Lets an opening that was only queued take place before the flag is read.
  QApplication::processEvents();
  EXPECT_FALSE(editorShown);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(SummaryInfo, AddAndChangeGoThroughTheEditorAndTheListFollows) {
  Store(QStringLiteral("T1"), QStringLiteral("付房租"));
  Store(QStringLiteral("T2"), QStringLiteral("提现"));
  frmSummaryInfo* list = OpenList();
  ASSERT_NE(list, nullptr);
  QTableView* grid = Grid(list);

  InEditor([](QDialog* editor) { SaveIn(editor, QStringLiteral("S5"), QStringLiteral("收货款")); });
  Key(Qt::Key_F2);
  EXPECT_EQ(visit.mode, QStringLiteral("NEW"));
  EXPECT_EQ(visit.caption, QStringLiteral("新增模板"));
  EXPECT_FALSE(visit.deleteEnabled);
  // S5 sorts ahead of T1, so the new template appears at its sorted place rather than at the end,
  // and it becomes the current one.
  EXPECT_EQ(Column(grid), (QStringList{QStringLiteral("S5"), QStringLiteral("T1"), QStringLiteral("T2")}));
  EXPECT_EQ(list->CurrentKey(), QStringLiteral("S5"));

  // Closed without a save: the list and its current row stay.
  grid->setCurrentIndex(grid->model()->index(2, 0));
  InEditor([](QDialog* editor) { editor->reject(); });
  Child<QPushButton>(list, "cmdUpdate")->click();
  EXPECT_EQ(visit.mode, QStringLiteral("EDIT"));
  EXPECT_EQ(visit.sendId, QStringLiteral("T2"));
  EXPECT_EQ(visit.caption, QStringLiteral("修改模板"));
  EXPECT_EQ(list->CurrentKey(), QStringLiteral("T2"));
  // Asks the window for its own focus child, which doesn't depend on which window is active.
  EXPECT_EQ(list->focusWidget(), grid);

  // A double click, and Enter in the grid, change the template of that row.
  InEditor([](QDialog* editor) { SaveIn(editor, editor->property("SendId").toString(), QStringLiteral("付水电费")); });
  DoubleClickRow(grid, 1);
  EXPECT_EQ(visit.sendId, QStringLiteral("T1"));
  // Only the content in row 1 changes; the ids, and with them the order, stay the same.
  EXPECT_EQ(Column(grid, 1), (QStringList{QStringLiteral("收货款"), QStringLiteral("付水电费"), QStringLiteral("提现")}));
  EXPECT_EQ(list->CurrentKey(), QStringLiteral("T1"));
  // The editor has just closed, so the main window is made active again before the grid gets the
  // focus that the next keys rely on.
  Activate(main);
  grid->setFocus();
  InEditor([](QDialog* editor) { SaveIn(editor, editor->property("SendId").toString(), QStringLiteral("提取现金")); });
  // T1 in row 1 is current after the save, so one Down reaches T2.
  Key(Qt::Key_Down);
  Key(Qt::Key_Return);
  EXPECT_EQ(visit.sendId, QStringLiteral("T2"));
  EXPECT_EQ(Column(grid, 1).last(), QStringLiteral("提取现金"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(SummaryInfo, WithoutTheEditorNothingCanBeAddedOrChanged) {
  Store(QStringLiteral("T1"), QStringLiteral("付房租"));
  // Done before the list opens, as the buttons are checked straight after opening. Deleting
  // doesn't go through the editor and stays enabled.
  ModWindows::RemoveFactory(QStringLiteral("frmSummaryEdit"));
  frmSummaryInfo* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(Child<QPushButton>(list, "cmdAddNew")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(list, "cmdUpdate")->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(list, "cmdDelete")->isEnabled());
  Key(Qt::Key_F2);  // nothing opens, nothing fails
  DoubleClickRow(Grid(list), 0);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(Column(Grid(list)), QStringList{QStringLiteral("T1")});
}

}  // namespace
