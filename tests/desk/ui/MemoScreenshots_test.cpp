// Pictures of the memo windows, saved when QUORVANE_SCREENSHOTS names a folder: the list with a
// few memos, a memo in the editor, and the reminder popped up. They are for looking at, not
// assertions.

#include "MemoWindowFixture.h"

namespace {

class MemoScreenshots : public MemoWindowFixture {};

TEST_F(MemoScreenshots, ListEditorAndReminder) {
  Store(QDate(2009, 3, 2), 0, QStringLiteral("9:00"), QStringLiteral("三月二日交增值税申报表"));
  Store(QDate(2009, 3, 25), 3, QStringLiteral("14:30"), QStringLiteral("给星光公司王会计回电话，核对二月的应收账款余额"));
  const qint64 id = Store(QDate(2009, 3, 31), 2, QStringLiteral("10:21"),
                          QStringLiteral("月末结账前先备份账套，再把银行对账单交给出纳核对"));
  frmMemory* list = OpenList();
  ASSERT_NE(list, nullptr);
  Settle();
  AppWindows::Screenshot(list, QStringLiteral("frmMemory"));

  frmMemoryEdit* editor = frmMemoryEdit::Open(QStringLiteral("Modify"), QString::number(id), QStringLiteral("修改备忘录"));
  Settle();
  AppWindows::Screenshot(editor, QStringLiteral("frmMemoryEdit"));
  editor->close();
  Settle();

  auto* reminder = qobject_cast<frmMemoryShow*>(ModWindows::Create(QStringLiteral("frmMemoryShow"), nullptr));
  ASSERT_NE(reminder, nullptr);
  Platform::SetClock([] { return QDateTime(QDate(2009, 3, 31), QTime(10, 21, 30)); });
  reminder->ReadOut();
  Settle();
  AppWindows::Screenshot(reminder, QStringLiteral("frmMemoryShow"));
  SUCCEED();
}

}  // namespace
