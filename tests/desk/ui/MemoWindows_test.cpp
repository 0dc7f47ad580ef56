// The memo list, the editor and the reminder as the user meets them: 备忘录(&W) opens one list of its
// own, memos are added, changed and deleted through the windows, the read-only view writes
// nothing, the list scrolls only past fourteen memos, and a due memo pops up, counts down and
// refreshes the open list.

#include <QComboBox>
#include <QPushButton>

#include "MemoWindowFixture.h"
#include "app/StartChecks.h"

namespace {

// Adds the steps these tests share for working the editor: opening it from the list, typing a time
// and saving. Each ends by letting events run, so the caller can check the result at once, except
// that typed time keys are left with the focus still in the box.
class MemoWindows : public MemoWindowFixture {
 protected:
  // The editor the list's F2 opens.
  frmMemoryEdit* AddFrom(frmMemory* list) {
    // F2 goes to the grid, where the user's focus is while the list is in use.
    QTest::keyClick(list->Grid(), Qt::Key_F2);
    Settle();
    // Null if F2 opened no editor, so callers assert on it first.
    return Loaded<frmMemoryEdit>("frmMemoryEdit");
  }
  static void TypeTime(frmMemoryEdit* editor, const char* keys) {
    auto* time = Child<QLineEdit>(editor, "MaskTime");
    // The box gets the focus before any key, as it would when a user enters it, and pending events
    // run before the typing starts.
    time->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(time, QString::fromLatin1(keys));
  }
  static void PressF3(frmMemoryEdit* editor) {
    // The key goes to the box being edited, so a save is tried with that box still focused; the
    // window takes it only when no child has the focus.
    QWidget* target = editor->focusWidget() ? editor->focusWidget() : editor;
    QTest::keyClick(target, Qt::Key_F3);
    Settle();
  }
};

// Runs the same open, check and close for each of four users, and closes the list at the end of
// every round so that the next one starts with none loaded.
TEST_F(MemoWindows, TheMenuItemOpensOneListOfItsOwnForEveryRole) {
  for (const char* user : {"管理员", "输入员", "审核员", "主管"}) {
    SCOPED_TRACE(user);
    LogOn(QString::fromUtf8(user));
    // Sets the menu for the user just logged on, before OpenList checks that the item is enabled.
    main->SetMenu();
    frmMemory* list = OpenList();
    ASSERT_NE(list, nullptr);
    // Beside the main window, not in it: no owner, no frame in the area, no tab.
    EXPECT_TRUE(list->isWindow());
    EXPECT_EQ(list->parentWidget(), nullptr);
    // Being registered as loaded does not make the list a child window of the main one.
    EXPECT_FALSE(ModWindows::IsChild(list));
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("备忘录"));
    QStringList tabs;
    for (int i = 0; i < main->TabStrip()->count(); ++i) tabs << main->TabStrip()->tabText(i);
    EXPECT_FALSE(tabs.contains(QStringLiteral("备忘录")));
    // Triggering the item again must hand back the same window, and the count below shows that no
    // second one was made beside it.
    EXPECT_EQ(OpenList(), list);
    EXPECT_EQ(LoadedCount("frmMemory"), 1);
    list->close();
    // The closed list leaves the registry only once its events have run, so the count comes after
    // this.
    Settle();
    EXPECT_EQ(LoadedCount("frmMemory"), 0);
  }
}

TEST_F(MemoWindows, AnEmptyListOffersOnlyTheAdd) {
  frmMemory* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(Rows(list).isEmpty());
  EXPECT_FALSE(Child<QAbstractButton>(list, "cmdUpdate")->isEnabled());
  EXPECT_FALSE(Child<QAbstractButton>(list, "cmdDelete")->isEnabled());
  // F4 with no row to delete must neither ask for confirmation nor open anything.
  QTest::keyClick(list->Grid(), Qt::Key_F4);
  Settle();
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_EQ(Loaded<frmMemoryEdit>("frmMemoryEdit"), nullptr);

  // Adding still works on the empty list; the checks below fix what a fresh editor shows.
  frmMemoryEdit* editor = AddFrom(list);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->windowTitle(), QStringLiteral("新增备忘录"));
  EXPECT_EQ(editor->Mode(), QStringLiteral("NEW"));
  EXPECT_EQ(editor->parentWidget(), nullptr);
  // This test sets no clock of its own, so the expected date rests on the one already in force.
  EXPECT_EQ(Child<QDateEdit>(editor, "DTPickerRat")->date(), QDate(2009, 3, 31));
  EXPECT_EQ(Child<QLineEdit>(editor, "txtDays")->text(), QString());
  // displayText() includes the colon of the mask, so an unset time reads 00:00.
  EXPECT_EQ(Child<QLineEdit>(editor, "MaskTime")->displayText(), QStringLiteral("00:00"));
  EXPECT_TRUE(Child<QPlainTextEdit>(editor, "txtContent")->toPlainText().isEmpty());
}

TEST_F(MemoWindows, AMemoAddedThroughTheEditorAppearsInTheList) {
  frmMemory* list = OpenList();
  ASSERT_NE(list, nullptr);
  frmMemoryEdit* editor = AddFrom(list);
  ASSERT_NE(editor, nullptr);
  Activate(editor);
  Child<QDateEdit>(editor, "DTPickerRat")->setDate(QDate(2009, 4, 2));
  auto* days = Child<QLineEdit>(editor, "txtDays");
  days->setFocus();
  // Only digits get in, two at most.
  QTest::keyClicks(days, QStringLiteral("a1-b2 9"));
  // Of "a1-b2 9" the letters, the dash and the space are refused, 1 and 2 fill the box, and 9
  // comes too late as a third digit.
  EXPECT_EQ(days->text(), QStringLiteral("12"));
  // The colon belongs to the mask, so the four digits alone make 09:30.
  TypeTime(editor, "0930");
  auto* content = Child<QPlainTextEdit>(editor, "txtContent");
  content->setFocus();
  // The single quotes must come through the save as plain content, and the two Chinese characters
  // take the non-ASCII path of Type.
  Type(content, QStringLiteral("开'会'"));
  PressF3(editor);

  EXPECT_TRUE(prompter.Messages().empty()) << prompter.Texts().join(u'\n').toStdString();
  // A successful save closes the editor, and the open list shows the new memo without being bound
  // again here.
  EXPECT_EQ(Loaded<frmMemoryEdit>("frmMemoryEdit"), nullptr);
  EXPECT_EQ(Rows(list), QStringList{QStringLiteral("2009-04-02|开'会'|12")});
  EXPECT_TRUE(Child<QAbstractButton>(list, "cmdUpdate")->isEnabled());
  // The hour is stored without its leading zero: 09:30 in the box becomes 9:30 in the table.
  EXPECT_EQ(ConfigValue(QStringLiteral("SELECT Memory_Time FROM TBL_Memory")).ToString(), QStringLiteral("9:30"));
}

// Days are checked before content. With both empty, only the question about days appears; once
// days are filled, the one about content follows. Each refusal stops the save at the first box
// that fails.
TEST_F(MemoWindows, ARefusedSaveKeepsTheEditorOpenWithTheFocusInTheBoxToMend) {
  frmMemory* list = OpenList();
  frmMemoryEdit* editor = AddFrom(list);
  ASSERT_NE(editor, nullptr);
  Activate(editor);
  PressF3(editor);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请输入执行天数！")});
  EXPECT_EQ(editor->focusWidget(), Child<QLineEdit>(editor, "txtDays"));

  // Drops the first message so that the next comparison sees only what the second F3 brings.
  prompter.Clear();
  QTest::keyClicks(Child<QLineEdit>(editor, "txtDays"), QStringLiteral("3"));
  PressF3(editor);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请输入备忘录内容！")});
  EXPECT_EQ(editor->focusWidget(), Child<QPlainTextEdit>(editor, "txtContent"));
  EXPECT_EQ(Loaded<frmMemoryEdit>("frmMemoryEdit"), editor);
  // Neither refused save may have added a row to the list.
  EXPECT_TRUE(Rows(list).isEmpty());
}

// The save must complete a time the user has not finished typing, without relying on the box
// losing the focus first.
TEST_F(MemoWindows, F3InAHalfTypedTimeBoxSavesTheNormalisedTime) {
  frmMemoryEdit* editor = AddFrom(OpenList());
  ASSERT_NE(editor, nullptr);
  Activate(editor);
  QTest::keyClicks(Child<QLineEdit>(editor, "txtDays"), QStringLiteral("1"));
  Child<QPlainTextEdit>(editor, "txtContent")->setPlainText(QStringLiteral("半截时间"));
  auto* time = Child<QLineEdit>(editor, "MaskTime");
  TypeTime(editor, "1");
  // Position 2 is the colon, so 3 is the first minute digit; this leaves a gap after the 1 and one
  // after the 3.
  time->setCursorPosition(3);
  QTest::keyClicks(time, QStringLiteral("3"));
  ASSERT_EQ(time->displayText(), QStringLiteral("1_:3_"));
  // If the focus had already left the box, its own tidying would have run and the save would prove
  // nothing.
  ASSERT_TRUE(time->hasFocus());
  PressF3(editor);
  EXPECT_TRUE(prompter.Messages().empty()) << prompter.Texts().join(u'\n').toStdString();
  // A lone hour digit counts as the hour, a lone minute digit as the tens: 1_:3_ is saved as 1:30.
  EXPECT_EQ(ConfigValue(QStringLiteral("SELECT Memory_Time FROM TBL_Memory")).ToString(), QStringLiteral("1:30"));
}

TEST_F(MemoWindows, LeavingTheTimeBoxNormalisesIt) {
  frmMemoryEdit* editor = AddFrom(OpenList());
  ASSERT_NE(editor, nullptr);
  Activate(editor);
  // 24 passes the mask but is no hour of the day; it turns into 00 while the minutes stay, giving
  // 00:15.
  TypeTime(editor, "2415");
  // Moving the focus to another box is what sets off the tidying.
  Child<QLineEdit>(editor, "txtDays")->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(Child<QLineEdit>(editor, "MaskTime")->displayText(), QStringLiteral("00:15"));
}

TEST_F(MemoWindows, ADoubleClickOpensTheMemoToChangeIt) {
  const qint64 id = Store(QDate(2009, 3, 1), 2, QStringLiteral("9:05"), QStringLiteral("月初对账"));
  frmMemory* list = OpenList();
  ASSERT_EQ(Rows(list), QStringList{QStringLiteral("2009-03-01|月初对账|2")});
  SpreadGrid* grid = list->Grid();
  // The Qt model counts rows and columns from 0 while the kCol constants count from 1, hence the
  // minus one; row 0 is the only memo.
  const QRect cell = grid->visualRect(grid->model()->index(0, frmMemory::kColContent - 1));
  // Item views take mouse events on their viewport, and visualRect() gives the cell in the
  // viewport's coordinates.
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  Settle();

  frmMemoryEdit* editor = Loaded<frmMemoryEdit>("frmMemoryEdit");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->windowTitle(), QStringLiteral("修改备忘录"));
  EXPECT_EQ(editor->Mode(), QStringLiteral("Modify"));
  EXPECT_EQ(Child<QDateEdit>(editor, "DTPickerRat")->date(), QDate(2009, 3, 1));
  // The stored 9:05 is padded to 09:05 for the mask and goes back unpadded, as the check on the
  // stored row shows.
  EXPECT_EQ(Child<QLineEdit>(editor, "MaskTime")->displayText(), QStringLiteral("09:05"));
  EXPECT_EQ(Child<QPlainTextEdit>(editor, "txtContent")->toPlainText(), QStringLiteral("月初对账"));
  auto* days = Child<QLineEdit>(editor, "txtDays");
  ASSERT_EQ(days->text(), QStringLiteral("2"));
  Activate(editor);
  days->setFocus();
  // With the old text selected, the 5 replaces the 2 instead of joining it.
  days->selectAll();
  QTest::keyClicks(days, QStringLiteral("5"));
  PressF3(editor);

  EXPECT_TRUE(prompter.Messages().empty()) << prompter.Texts().join(u'\n').toStdString();
  // Only the days change; start, content and time come back exactly as they were stored.
  EXPECT_EQ(Stored(id), QStringLiteral("2009-03-01|5|月初对账|9:05"));
  EXPECT_EQ(Rows(list), QStringList{QStringLiteral("2009-03-01|月初对账|5")});
}

TEST_F(MemoWindows, TheReadOnlyViewWritesNothingBack) {
  const qint64 id = Store(QDate(2009, 3, 1), 2, QStringLiteral("14:05"), QStringLiteral("只看"));
  // Opened by key without the list, and with an empty caption; the window shows the title for
  // viewing all the same.
  frmMemoryEdit* editor = frmMemoryEdit::Open(QStringLiteral("Show"), QString::number(id), QString());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->windowTitle(), QStringLiteral("备忘录详细信息"));
  EXPECT_EQ(Child<QLineEdit>(editor, "MaskTime")->displayText(), QStringLiteral("14:05"));
  // The save button is disabled too, but F3 is a separate way to the same save, so it is tried
  // below.
  for (const char* control : {"DTPickerRat", "txtDays", "MaskTime", "txtContent", "cmdSave", "cmdCancel"}) {
    EXPECT_FALSE(Child<QWidget>(editor, control)->isEnabled()) << control;
  }
  // Meanwhile the reminder counts it down; F3 must not write the shown days back over that.
  ConfigExec(QStringLiteral("UPDATE TBL_Memory SET Memory_ExeDays = 1"));
  Activate(editor);
  PressF3(editor);
  // The 1 written while the window was open must survive; the memo was loaded with 2 days.
  EXPECT_EQ(Stored(id), QStringLiteral("2009-03-01|1|只看|14:05"));
  EXPECT_TRUE(prompter.Messages().empty());

  // Sent to the window itself, since the disabled boxes can't take keys; Esc must still close a
  // view whose buttons are off.
  QTest::keyClick(editor, Qt::Key_Escape);
  Settle();
  EXPECT_EQ(Loaded<frmMemoryEdit>("frmMemoryEdit"), nullptr);
}

TEST_F(MemoWindows, DeletingTheLastMemoLeavesAnEmptyListWithoutItsButtons) {
  Store(QDate(2009, 3, 1), 2, QStringLiteral("9:30"), QStringLiteral("旧的"));
  Store(QDate(2009, 3, 20), 2, QStringLiteral("9:30"), QStringLiteral("新的"));
  frmMemory* list = OpenList();
  ASSERT_EQ(Rows(list).size(), 2);

  // The answer is set before the key, because the question is asked and answered while F4 is being
  // handled.
  prompter.Answer(Msg::Cancel);
  QTest::keyClick(list->Grid(), Qt::Key_F4);
  // Cancel leaves both memos in place.
  EXPECT_EQ(Rows(list).size(), 2);

  // The active row goes: the first, the latest start.
  prompter.Answer(Msg::OK);
  QTest::keyClick(list->Grid(), Qt::Key_F4);
  // The memo of 20 March stood in row 1 and is gone; the older one is left.
  EXPECT_EQ(Rows(list), QStringList{QStringLiteral("2009-03-01|旧的|2")});
  prompter.Answer(Msg::OK);
  // The button has to ask and delete just as F4 does.
  Child<QAbstractButton>(list, "cmdDelete")->click();
  EXPECT_TRUE(Rows(list).isEmpty());
  EXPECT_FALSE(Child<QAbstractButton>(list, "cmdUpdate")->isEnabled());
  EXPECT_FALSE(Child<QAbstractButton>(list, "cmdDelete")->isEnabled());
  // One question for the cancelled F4, one for the confirmed F4 and one for the button. The total
  // below is also three, so no other message came up.
  EXPECT_EQ(prompter.Texts().count(QStringLiteral("确定要删除该备忘录吗？")), 3);
  EXPECT_EQ(prompter.Texts().size(), 3) << prompter.Texts().join(u'\n').toStdString();
}

TEST_F(MemoWindows, FourteenMemosFitTheFifteenthBringsTheScrollBar) {
  // The loop number doubles as the day in March, so every memo has a start date of its own.
  for (int i = 1; i <= frmMemory::kRowsWithoutScrollBar; ++i) {
    Store(QDate(2009, 3, i), 1, QStringLiteral("9:30"), QStringLiteral("第%1条").arg(i));
  }
  frmMemory* list = OpenList();
  ASSERT_NE(list, nullptr);
  Settle();
  SpreadGrid* grid = list->Grid();
  EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
  // The last row has index kRowsWithoutScrollBar - 1. A hidden scroll bar alone would not show
  // that it fits, so its whole rectangle must lie inside the viewport.
  const QRect last = grid->visualRect(grid->model()->index(frmMemory::kRowsWithoutScrollBar - 1, 0));
  EXPECT_TRUE(grid->viewport()->rect().contains(last)) << last.bottom() << " " << grid->viewport()->height();

  Store(QDate(2009, 3, 20), 1, QStringLiteral("9:30"), QStringLiteral("第15条"));
  // Binds the open list again, so the bar must appear in a window already on screen.
  list->MemoryBind();
  Settle();
  EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
}

// Calls ReadOut directly with a set clock instead of waiting for the timer, so each tick falls on
// a chosen second.
TEST_F(MemoWindows, ADueMemoPopsUpCountsDownAndRefreshesTheOpenList) {
  // As the logon loads it: hidden, its timer running.
  QWidget* made = ModWindows::Create(QStringLiteral("frmMemoryShow"), nullptr);
  auto* reminder = qobject_cast<frmMemoryShow*>(made);
  ASSERT_NE(reminder, nullptr);
  EXPECT_FALSE(reminder->isVisible());
  EXPECT_TRUE(reminder->Timer()->isActive());
  // A memo is due for one clock minute; with a minute or more between ticks, that minute could
  // pass unseen.
  EXPECT_LT(reminder->Timer()->interval(), 60000) << "several ticks a minute";

  // 22 characters, two more than the label shows: it takes the first 20 and then five dots.
  const QString text = QStringLiteral("一二三四五六七八九十一二三四五六七八九十还有");
  const qint64 id = Store(QDate(2009, 3, 31), 2, QStringLiteral("10:21"), text);
  // Same minute, but owned by user 2: it must neither pop up nor appear in this user's list.
  Store(QDate(2009, 3, 31), 2, QStringLiteral("10:21"), QStringLiteral("别人的"), 2);
  frmMemory* list = OpenList();
  // One second before the memo's minute begins, so this tick must do nothing.
  Platform::SetClock([] { return QDateTime(QDate(2009, 3, 31), QTime(10, 20, 59)); });
  reminder->ReadOut();
  EXPECT_FALSE(reminder->isVisible());

  // Half a minute past 10:21:00: the minute has to match, not the second.
  Platform::SetClock([] { return QDateTime(QDate(2009, 3, 31), QTime(10, 21, 30)); });
  reminder->ReadOut();
  ASSERT_TRUE(reminder->isVisible());
  EXPECT_EQ(Child<QLabel>(reminder, "lblContent")->text(), text.left(20) + QStringLiteral("....."));
  EXPECT_EQ(reminder->MemoryID(), QString::number(id));
  // The days fell from 2 to 1, and the open list shows it though the test never binds it again.
  EXPECT_EQ(Rows(list), QStringList{QStringLiteral("2009-03-31|") + text + QStringLiteral("|1")});
  // The window stays whole on the screen at its place.
  if (const QScreen* screen = reminder->screen()) {
    EXPECT_TRUE(screen->availableGeometry().contains(reminder->frameGeometry())) << reminder->x() << "," << reminder->y() << " " << reminder->width() << "x" << reminder->height() << " in " << screen->availableGeometry().width() << "x" << screen->availableGeometry().height();
  }
  // A second tick in the same minute must not count the memo down again, so the days stay at 1 and
  // don't reach 0.
  reminder->ReadOut();
  EXPECT_EQ(Rows(list), QStringList{QStringLiteral("2009-03-31|") + text + QStringLiteral("|1")});

  // Nothing unloads it; 关闭(F12) hides it.
  reminder->close();
  EXPECT_TRUE(reminder->isVisible());
  EXPECT_FALSE(ModWindows::Unload(reminder));
  Activate(reminder);
  QTest::keyClick(reminder, Qt::Key_F12);
  EXPECT_FALSE(reminder->isVisible());
  // Hiding keeps the same window loaded, so it is there for the next memo.
  EXPECT_EQ(Loaded<frmMemoryShow>("frmMemoryShow"), reminder);
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(MemoWindows, AClickOnTheReminderOpensTheMemoReadOnlyAndHidesTheReminder) {
  auto* reminder = qobject_cast<frmMemoryShow*>(ModWindows::Create(QStringLiteral("frmMemoryShow"), nullptr));
  ASSERT_NE(reminder, nullptr);
  // The start date may lie in the past; a memo with days left still comes due at its time.
  const qint64 id = Store(QDate(2009, 3, 1), 1, QStringLiteral("10:20"), QStringLiteral("看看我"));
  reminder->ReadOut();
  ASSERT_TRUE(reminder->isVisible());
  auto* label = Child<QLabel>(reminder, "lblContent");
  // The label handles the click itself, so the press lands in its middle rather than on the
  // window.
  QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
  Settle();
  EXPECT_FALSE(reminder->isVisible());
  frmMemoryEdit* editor = Loaded<frmMemoryEdit>("frmMemoryEdit");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->windowTitle(), QStringLiteral("备忘录详细信息"));
  // The editor must carry the key of the memo that popped up, which is how it finds the right row.
  EXPECT_EQ(editor->MemoryID(), QString::number(id));
  EXPECT_EQ(Child<QPlainTextEdit>(editor, "txtContent")->toPlainText(), QStringLiteral("看看我"));
  // Disabling the frame disables the boxes inside it.
  EXPECT_FALSE(Child<QWidget>(editor, "fraEdit")->isEnabled());
}

// A refresh (a reminder firing, a save) keeps the cursor on the memo the user chose, wherever that
// memo now stands, so F4 deletes that memo and no other; only when it is gone does row 1 take over.
TEST_F(MemoWindows, ARefreshKeepsTheChosenMemoUnderTheCursor) {
  Store(QDate(2009, 3, 1), 2, QStringLiteral("9:30"), QStringLiteral("一号"));
  const qint64 chosen = Store(QDate(2009, 3, 10), 2, QStringLiteral("9:30"), QStringLiteral("十号"));
  Store(QDate(2009, 3, 20), 2, QStringLiteral("9:30"), QStringLiteral("二十号"));
  frmMemory* list = OpenList();
  ASSERT_NE(list, nullptr);
  SpreadGrid* grid = list->Grid();
  // Reads the key of the current row afresh at each call, so it follows both a moved cursor and
  // reloaded rows.
  const auto keyUnderCursor = [grid] { return grid->Model().Text(grid->CurrentRow(), frmMemory::kColId); };
  // The latest start comes first: 20 March is row 1, 10 March row 2 and 1 March row 3, so the
  // chosen memo is in row 2.
  grid->SetCurrentCell(2, frmMemory::kColContent);
  ASSERT_EQ(keyUnderCursor(), QString::number(chosen));

  list->MemoryBind();
  // Row 2 rather than 1 shows that binding puts the cursor back instead of leaving it at the top.
  EXPECT_EQ(grid->CurrentRow(), 2);
  EXPECT_EQ(keyUnderCursor(), QString::number(chosen));
  // A memo starting later comes first: the chosen one moves down and the cursor with it.
  Store(QDate(2009, 3, 25), 2, QStringLiteral("9:30"), QStringLiteral("二十五号"));
  list->MemoryBind();
  // 25 March takes row 1 and pushes the chosen memo from row 2 to 3. A cursor kept by row number
  // would now stand on 20 March, and F4 would delete the wrong memo.
  EXPECT_EQ(grid->CurrentRow(), 3);
  EXPECT_EQ(keyUnderCursor(), QString::number(chosen));

  prompter.Answer(Msg::OK);
  QTest::keyClick(grid, Qt::Key_F4);
  // An empty string means that the row is gone from the table, not just from the grid.
  EXPECT_EQ(Stored(chosen), QString());
  EXPECT_EQ(Rows(list), (QStringList{QStringLiteral("2009-03-25|二十五号|2"), QStringLiteral("2009-03-20|二十号|2"),
                                     QStringLiteral("2009-03-01|一号|2")}));
  // The chosen key no longer exists, so the cursor falls back to the first row.
  EXPECT_EQ(grid->CurrentRow(), 1);
}

// After 重新登录 as another user the reminder no longer holds the previous user's memo, and a memo
// key left over opens nothing of that user's.
TEST_F(MemoWindows, AnotherLogonTakesThePreviousUsersMemoOutOfReach) {
  auto* reminder = qobject_cast<frmMemoryShow*>(ModWindows::Create(QStringLiteral("frmMemoryShow"), nullptr));
  ASSERT_NE(reminder, nullptr);
  const qint64 id = Store(QDate(2009, 3, 1), 3, QStringLiteral("10:20"), QStringLiteral("主管的私事"));
  // A memo from 1 March with 3 days left still fires on 31 March: the days count the reminders
  // left, not the days since the start.
  Platform::SetClock([] { return QDateTime(QDate(2009, 3, 31), QTime(10, 20, 5)); });
  reminder->ReadOut();
  ASSERT_TRUE(reminder->isVisible());
  ASSERT_EQ(reminder->MemoryID(), QString::number(id));

  frmLogon* logon = frmLogon::Instance({ModStartup::MinimumSqliteVersion, QStringLiteral("testhost")});
  logon->ShowForm();
  // Starts as true, so the check below also fails if the chooser is never called.
  bool shownDuringChooser = true;
  frmLogon::SetChooser([&shownDuringChooser, reminder](QWidget*) {
    // Samples the reminder in the middle of the logon: it must be hidden by then, not just once
    // the logon has finished.
    shownDuringChooser = reminder->isVisible();
    return -1;
  });
  auto* users = logon->findChild<QComboBox*>(QStringLiteral("ComboUserName"));
  users->setCurrentIndex(users->findText(QStringLiteral("输入员")));
  logon->findChild<QPushButton*>(QStringLiteral("cmdConfirm"))->click();
  // The checks below mean something only if the other user is really logged on.
  ASSERT_EQ(ModCommon::CurrentUser()->UserName, QStringLiteral("输入员"));

  EXPECT_FALSE(shownDuringChooser);
  EXPECT_FALSE(reminder->isVisible());
  EXPECT_EQ(reminder->MemoryID(), QString());
  EXPECT_EQ(Child<QLabel>(reminder, "lblContent")->text(), QString());
  // The reminder is emptied and hidden but not replaced, so the same window serves the next user.
  EXPECT_EQ(Loaded<frmMemoryShow>("frmMemoryShow"), reminder);
  // Called directly because a hidden label can't be clicked; with no memo key held, it must open
  // nothing.
  reminder->lblContent_Click();
  Settle();
  EXPECT_EQ(Loaded<frmMemoryEdit>("frmMemoryEdit"), nullptr);

  // The key alone opens nothing of another user's memo, read-only or to change.
  for (const char* mode : {"Show", "Modify"}) {
    // Both modes load by key, so each must check the owner as well. The editor does come up, but
    // with empty boxes.
    frmMemoryEdit* editor = frmMemoryEdit::Open(QString::fromLatin1(mode), QString::number(id), QString());
    ASSERT_NE(editor, nullptr) << mode;
    EXPECT_EQ(Child<QPlainTextEdit>(editor, "txtContent")->toPlainText(), QString()) << mode;
    EXPECT_EQ(Child<QLineEdit>(editor, "txtDays")->text(), QString()) << mode;
  }
  // The one firing took the days from 3 to 2; nothing done under the other user changed the row.
  EXPECT_EQ(Stored(id), QStringLiteral("2009-03-01|2|主管的私事|10:20"));
}

// The editor is made by its registered factory, like every window the program opens by name.
TEST_F(MemoWindows, TheEditorIsMadeByItsRegisteredFactory) {
  int made = 0;
  // Takes the place of the factory registered before and counts its calls, so an editor built in
  // any other way would leave the count at 0.
  ModWindows::RegisterFactory(QStringLiteral("frmMemoryEdit"), [&made](QWidget*) {
    ++made;
    return new frmMemoryEdit(nullptr);
  });
  frmMemory* list = OpenList();
  ASSERT_NE(list, nullptr);
  frmMemoryEdit* editor = AddFrom(list);
  ASSERT_NE(editor, nullptr);
  // Exactly one call for the first F2: the editor came from the factory and was made once.
  EXPECT_EQ(made, 1);
  // A second opening takes the editor already loaded.
  EXPECT_EQ(AddFrom(list), editor);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(LoadedCount("frmMemoryEdit"), 1);
}

// The content's limit counts UTF-16 units; a character outside the basic plane (two units) goes
// whole or stays whole, never leaving half a character behind.
TEST_F(MemoWindows, TheContentLimitNeverSplitsACharacter) {
  frmMemoryEdit* editor = AddFrom(OpenList());
  ASSERT_NE(editor, nullptr);
  auto* content = Child<QPlainTextEdit>(editor, "txtContent");
  const QString wide = QString::fromUtf8("\xF0\x9F\x93\x85");  // U+1F4C5, two UTF-16 units
  // The cases below count on the character taking two units; with one unit, 254 + 1 would fit.
  ASSERT_EQ(wide.size(), 2);
  // The limit is 255 units: 253 + 2 just fits, while 254 + 2 = 256 is one too many and the
  // character must go whole. With 255 already there, not even its first half has room.
  const struct {
    int before;  // plain characters already in the box
    bool typed;  // typed at the end, else set as a whole text
    bool fits;
  } cases[] = {{253, true, true}, {254, true, false}, {253, false, true}, {254, false, false}, {255, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << (c.typed ? " typed" : " set"));
    const QString plain(c.before, QLatin1Char('a'));
    if (c.typed) {
      content->setPlainText(plain);
      // setPlainText() puts the cursor at the start, so it is moved to where the character is to
      // be typed.
      content->moveCursor(QTextCursor::End);
      // Both units arrive in one event, as one input, so they have to be taken or refused
      // together.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, wide);
      QApplication::sendEvent(content, &press);
    } else {
      content->setPlainText(plain + wide);
    }
    const QString kept = content->toPlainText();
    // The plain part is never longer than the limit, so left() keeps all of it: 254 + 2 leaves 254
    // units, not 255 with half a character.
    EXPECT_EQ(kept, c.fits ? plain + wide : plain.left(ModMemory::kContentMax));
    // A high surrogate at the end would be a first half without its second; the length alone would
    // not show that.
    EXPECT_FALSE(!kept.isEmpty() && kept.back().isHighSurrogate());
  }
}

}  // namespace
