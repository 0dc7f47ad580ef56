// Every date box of the program, typed into as a user does: a click on the year, the month or the
// day, digits, Tab. The digits replace the section clicked, Tab takes the focus to the next control,
// and the date the window reads is the one typed; a date that does not exist is refused and said,
// and the box keeps the last date typed that exists.

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <functional>
#include <vector>

#include "accountsets/ui/frmCreateWrap.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "app/ui/WindowRoadsFixture.h"
#include "desk/ui/frmMemoryEdit.h"
#include "masterdata/ui/frmRateEdit.h"
#include "vouchers/ui/frmBillNew.h"

namespace {

struct DateBoxCase {
  const char* window;  // the form that holds the box
  const char* box;
  QDateTimeEdit::Section section;
  const char* digits;
  // Opens the window as the user reaches it and runs the step on it; closes it afterwards.
  std::function<void(const WindowRoadsFixture::Step&)> open;
  // What else of the window shows the date once it is typed, checked against the typed date.
  std::function<void(QWidget* window, QDate typed)> read = {};
};

// The date with one section replaced by what `digits` reads as.
QDate WithSection(QDate date, QDateTimeEdit::Section section, int value) {
  switch (section) {
    case QDateTimeEdit::YearSection: return QDate(value, date.month(), date.day());
    case QDateTimeEdit::MonthSection: return QDate(date.year(), value, date.day());
    case QDateTimeEdit::DaySection: return QDate(date.year(), date.month(), value);
    default: return date;
  }
}

// Where the section's second character stands in the box's "yyyy-MM-dd" text.
int InsideSection(QDateTimeEdit::Section section) {
  switch (section) {
    case QDateTimeEdit::YearSection: return 2;
    case QDateTimeEdit::MonthSection: return 6;
    default: return 9;
  }
}

// A point of the box's editor between the section's first and second characters.
QPoint PointInside(QLineEdit* editor, int position) {
  for (int x = 0; x < editor->width(); ++x) {
    const QPoint at(x, editor->height() / 2);
    if (editor->cursorPositionAt(at) == position) return at;
  }
  ADD_FAILURE() << "no point of the box stands at " << position;
  return QPoint(editor->width() / 2, editor->height() / 2);
}

// The editor's set with its four cards (K01 may be disposed of).
class DateBoxTyping : public WindowRoadsFixture {
 protected:
  // Every date box a user can type into. The others are never typed into: the set's start date in
  // frmAddAccountWrap and frmViewWrapInfo is always disabled, and frmAssistanceSearch keeps its two
  // dates unseen for the item analysis' return.
  std::vector<DateBoxCase> Cases() {
    return {
      {"frmCreateWrap", "DTPickerZTQYRQ", QDateTimeEdit::YearSection, "2025",
       Modal([this] {
         prompter.Answer(Msg::Yes);  // 是否取消新建账套？ when it is closed
         frmCreateWrap::ShowForm(main);
       }),
       [](QWidget* window, QDate typed) {
         // The set's fiscal year follows its start date.
         EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("txtKJND"))->text(), QString::number(typed.year()));
       }},
      {"frmGDZCEdit", "DTPickerGDZCInDate", QDateTimeEdit::DaySection, "20", Shown([this] {
         prompter.Answer(Msg::Yes);  // 您输入过数据，并且没有保存。是否退出？ when it is closed
         frmGDZCList* list = OpenList();
         Click(list, "cmdGDZCAdd");
         return ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit"));
       })},
      {"frmGDZCCut", "DTPickerGDZCCutDate", QDateTimeEdit::DaySection, "20", Shown([this] {
         frmGDZCList* list = OpenList();
         Select(list, QStringLiteral("K01"));
         Click(list, "cmdGDZCCut");
         return ModWindows::FindLoaded(QStringLiteral("frmGDZCCut"));
       })},
      {"frmBillNew", "txtEnterDate", QDateTimeEdit::DaySection, "20", Shown(MenuChild("MenuBillNew", "frmBillNew"))},
      {"frmBillSimple", "DTPickerEnterDate", QDateTimeEdit::DaySection, "20",
       Shown(MenuChild("MenuBillOffen", "frmBillSimple"))},
      {"frmInputService", "DTPickerEnterDate", QDateTimeEdit::DaySection, "20",
       Shown([] { return ModWindows::ShowChildFront(QStringLiteral("frmInputService")); })},
      {"frmBillSearch", "DTPickerDateFrom", QDateTimeEdit::MonthSection, "03",
       Shown(MenuChild("MenuBillEdit", "frmBillSearch"))},
      {"frmBillSearch", "DTPickerDateTo", QDateTimeEdit::DaySection, "20",
       Shown(MenuChild("MenuBillEdit", "frmBillSearch"))},
      {"frmTrialBalanceSearch", "DTPickerStartDate", QDateTimeEdit::DaySection, "10", Modal(Menu("MenuBlance"))},
      {"frmTrialBalanceSearch", "DTPickerEndDate", QDateTimeEdit::DaySection, "20", Modal(Menu("MenuBlance"))},
      {"frmDetailSearch", "DTPickerSelectedDate", QDateTimeEdit::DaySection, "20", Modal(Menu("MenuDetail"))},
      {"frmCurrentAccountReportSel", "DTPicker1", QDateTimeEdit::DaySection, "20", Modal(Menu("WangLaiD"))},
      {"frmRateShow", "DTRate", QDateTimeEdit::YearSection, "2008", Shown(MenuChild("MenuBasicRate", "frmRateShow"))},
      {"frmRateEdit", "DTPickerRat", QDateTimeEdit::MonthSection, "03",
       Modal([this] { frmRateEdit::Open(QStringLiteral("NEW"), QString(), QStringLiteral("新增汇率"), main); })},
      {"frmMemoryEdit", "DTPickerRat", QDateTimeEdit::YearSection, "2030", Shown([] {
         return frmMemoryEdit::Open(QStringLiteral("NEW"), QString(), QStringLiteral("新增备忘录"));
       })},
      {"frmBankBill", "txtBankBillDate", QDateTimeEdit::MonthSection, "07", Shown([] {
         QWidget* window = ModWindows::Create(QStringLiteral("frmBankBill"), nullptr);
         window->show();
         return window;
       })},
    };
  }
  // Runs the step on each box's window, the program afresh for each.
  void ForEveryBox(const std::function<void(const DateBoxCase&, QWidget* window, QDateEdit* box)>& step) {
    for (const DateBoxCase& c : Cases()) {
      SCOPED_TRACE(std::string(c.window) + "." + c.box);
      c.open([&c, &step](QWidget* window) {
        ASSERT_EQ(window->objectName(), QString::fromLatin1(c.window));
        auto* box = window->findChild<QDateEdit*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible() && box->isEnabled());
        step(c, window, box);
      });
      MainWindowAfresh();
    }
  }
  // A click inside the section, as the user points at it.
  static void ClickInto(QDateEdit* box, QDateTimeEdit::Section section) {
    auto* editor = box->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, PointInside(editor, InsideSection(section)));
    ASSERT_EQ(QApplication::focusWidget(), box);
  }
};

TEST_F(DateBoxTyping, DigitsTypedAfterAClickReplaceTheSectionAndTabLeavesWithThem) {
  ForEveryBox([](const DateBoxCase& c, QWidget* window, QDateEdit* box) {
      const QDate expected = WithSection(box->date(), c.section, QString::fromLatin1(c.digits).toInt());
      ASSERT_TRUE(expected.isValid()) << "the row types a date that does not exist";
      ASSERT_NE(box->date(), expected) << "the digits would change nothing";

      ClickInto(box, c.section);
      QTest::keyClicks(box, QString::fromLatin1(c.digits));
      AppWindows::Screenshot(window->window(), QStringLiteral("DateBoxTyping_%1_%2").arg(c.window, c.box));
      QTest::keyClick(box, Qt::Key_Tab);

      EXPECT_NE(QApplication::focusWidget(), box) << "Tab stayed in the box";
      EXPECT_EQ(box->date(), expected) << box->date().toString(Qt::ISODate).toStdString();
      if (c.read) c.read(window, expected);
  });
}

// The trial balance's query dialog opens with the keys in its start date, whose year the check holds
// to the set's: the first digit typed is the month, not a year of one digit ("5-02-01").
TEST_F(DateBoxTyping, AQueryDialogsDateTakesTheFirstDigitAsTheMonth) {
  Modal(Menu("MenuBlance"))([](QWidget* dialog) {
    auto* start = dialog->findChild<QDateEdit*>(QStringLiteral("DTPickerStartDate"));
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), start);
    const QDate before = start->date();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    EXPECT_EQ(start->findChild<QLineEdit*>()->text(), QDate(before.year(), 5, before.day()).toString(Qt::ISODate));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(start->date(), QDate(before.year(), 5, before.day()));
  });
}

// Every window that opens with the keys in a date box (the disposal, the memo editor, the books'
// queries) takes the first digit typed as the month: in the year it made a year of one digit
// ("5-02-01"), dropped on leaving the box.
TEST_F(DateBoxTyping, EveryWindowOpeningInADateTakesTheFirstDigitAsTheMonth) {
  QStringList opened;
  ForEveryBox([&opened](const DateBoxCase& c, QWidget* window, QDateEdit*) {
    auto* box = qobject_cast<QDateEdit*>(QApplication::focusWidget());
    if (box == nullptr || box->window() != window->window()) return;
    opened << QString::fromLatin1(c.window) + QLatin1Char('.') + box->objectName();
    const QDate before = box->date();
    // May and July have every day a month can have.
    const int month = before.month() == 5 ? 7 : 5;
    const QDate expected(before.year(), month, before.day());
    QTest::keyClick(box, static_cast<Qt::Key>(Qt::Key_0 + month));
    EXPECT_EQ(box->findChild<QLineEdit*>()->text(), expected.toString(Qt::ISODate));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->date(), expected);
  });
  // The windows known to open so: the table reaches them as the user does.
  for (const char* known : {"frmGDZCCut.DTPickerGDZCCutDate", "frmMemoryEdit.DTPickerRat",
                            "frmTrialBalanceSearch.DTPickerStartDate"}) {
    EXPECT_TRUE(opened.contains(QString::fromLatin1(known))) << known;
  }
}

// The toolkit's own box drops a digit that would make no date and goes on with another day (32
// typed into the day leaves the 3rd). Every box refuses and says it, and keeps the date it had.
TEST_F(DateBoxTyping, ADateThatDoesNotExistIsRefusedAndSaidAndTheBoxKeepsItsDate) {
  ForEveryBox([this](const DateBoxCase& c, QWidget* window, QDateEdit* box) {
    const QDate before = box->date();
    prompter.Clear();
    ClickInto(box, QDateTimeEdit::DaySection);
    QTest::keyClicks(box, QStringLiteral("32"));
    AppWindows::Screenshot(window->window(), QStringLiteral("DateBoxImpossible_%1_%2").arg(c.window, c.box));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("日期%1-32不存在，请重新输入。")
                                                .arg(before.toString(QStringLiteral("yyyy-MM")))});
    EXPECT_EQ(box->date(), before) << box->date().toString(Qt::ISODate).toStdString();
    // The refusal is a plain message and took the answer queued first, which a window's close
    // question needs again.
    prompter.Answer(Msg::Yes);
  });
}

// A refused date gives back the last date the user typed that exists, not the one the box had
// before he began: the 31st typed, then the month 02, leaves the 31st of January. A digit on its
// way to a wider figure ("3" of "30") is no date of his.
TEST_F(DateBoxTyping, ARefusedDateGivesBackTheLastDateTypedThatExists) {
  struct Typed {
    QDateTimeEdit::Section section;
    const char* digits;
  };
  const struct {
    const char* name;
    std::vector<Typed> typed;
    const char* said;
    QDate kept;
  } cases[] = {
      {"the 31st, then the month 02", {{QDateTimeEdit::DaySection, "31"}, {QDateTimeEdit::MonthSection, "02"}},
       "2009-02-31", QDate(2009, 1, 31)},
      {"the 31st, the month 02, then the day 30",
       {{QDateTimeEdit::DaySection, "31"}, {QDateTimeEdit::MonthSection, "02"}, {QDateTimeEdit::DaySection, "30"}},
       "2009-02-30", QDate(2009, 1, 31)},
      {"the month 02, then the day 31", {{QDateTimeEdit::MonthSection, "02"}, {QDateTimeEdit::DaySection, "31"}},
       "2009-02-31", QDate(2009, 2, 14)},
      {"the day 32 at once", {{QDateTimeEdit::DaySection, "32"}}, "2009-01-32", QDate(2009, 1, 14)},
  };
  Shown(MenuChild("MenuBillNew", "frmBillNew"))([&](QWidget* window) {
    auto* box = window->findChild<QDateEdit*>(QStringLiteral("txtEnterDate"));
    ASSERT_NE(box, nullptr);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      box->setDate(QDate(2009, 1, 14));
      prompter.Clear();
      for (const Typed& t : c.typed) {
        ClickInto(box, t.section);
        QTest::keyClicks(box, QString::fromLatin1(t.digits));
      }
      QTest::keyClick(box, Qt::Key_Tab);
      AppWindows::Screenshot(window->window(), QStringLiteral("DateBoxKept_%1").arg(&c - cases));
      EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("日期%1不存在，请重新输入。").arg(QLatin1String(c.said))});
      EXPECT_EQ(box->date(), c.kept) << box->date().toString(Qt::ISODate).toStdString();
      EXPECT_EQ(box->findChild<QLineEdit*>()->text().toStdString(), c.kept.toString(Qt::ISODate).toStdString());
    }
    if (auto* bill = qobject_cast<frmBillNew*>(window)) bill->SetIsChanged(false);
  });
}

// February as the voucher proposes it: 30 typed into its last day, the month 02 typed over the
// 31st of another month, and a 29th of February typed into a year that has none.
TEST_F(DateBoxTyping, ThirtyTypedIntoFebruarysDayIsRefusedNotTakenAsTheThird) {
  const struct {
    const char* name;
    QDate from;
    QDateTimeEdit::Section section;
    const char* digits;
    const char* said;
  } cases[] = {
      {"30 in February's day", QDate(2009, 2, 28), QDateTimeEdit::DaySection, "30", "2009-02-30"},
      {"the month 02 under the 31st", QDate(2009, 1, 31), QDateTimeEdit::MonthSection, "02", "2009-02-31"},
      {"the month 4 under the 31st", QDate(2009, 1, 31), QDateTimeEdit::MonthSection, "4", "2009-04-31"},
      {"the month 13", QDate(2009, 1, 15), QDateTimeEdit::MonthSection, "13", "2009-13-15"},
      {"the day 00", QDate(2009, 1, 15), QDateTimeEdit::DaySection, "00", "2009-01-00"},
      {"a year without the 29th of February", QDate(2008, 2, 29), QDateTimeEdit::YearSection, "2009", "2009-02-29"},
  };
  Shown(MenuChild("MenuBillEdit", "frmBillSearch"))([&](QWidget* window) {
    auto* box = window->findChild<QDateEdit*>(QStringLiteral("DTPickerDateTo"));
    ASSERT_NE(box, nullptr);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      box->setMinimumDate(QDate(2000, 1, 1));
      box->setDate(c.from);
      prompter.Clear();
      ClickInto(box, c.section);
      QTest::keyClicks(box, QString::fromLatin1(c.digits));
      QTest::keyClick(box, Qt::Key_Tab);
      EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("日期%1不存在，请重新输入。").arg(QLatin1String(c.said))});
      EXPECT_EQ(box->date(), c.from) << box->date().toString(Qt::ISODate).toStdString();
    }
    // A date that exists is taken as typed, though the month typed on the way has no such day as
    // the box had.
    const struct {
      const char* name;
      QDate from;
      QDateTimeEdit::Section section;
      const char* digits;
      QDate typed;
    } taken[] = {
        {"a day of February", QDate(2009, 2, 28), QDateTimeEdit::DaySection, "15", QDate(2009, 2, 15)},
        {"June and its 15th over the 31st", QDate(2009, 3, 31), QDateTimeEdit::MonthSection, "0615",
         QDate(2009, 6, 15)},
        {"a whole date over the 31st", QDate(2009, 3, 31), QDateTimeEdit::YearSection, "20080229",
         QDate(2008, 2, 29)},
    };
    for (const auto& c : taken) {
      SCOPED_TRACE(c.name);
      box->setDate(c.from);
      prompter.Clear();
      ClickInto(box, c.section);
      QTest::keyClicks(box, QString::fromLatin1(c.digits));
      QTest::keyClick(box, Qt::Key_Tab);
      EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
      EXPECT_EQ(box->date(), c.typed) << box->date().toString(Qt::ISODate).toStdString();
    }
  });
}

}  // namespace
namespace {

// A month typed over the 31st shows the month's last day while the user goes on to the day he
// means; a command key pressed then (F3 saves in most of these windows, Alt with a button's letter)
// does not leave the box, yet acts on its date. It is judged as leaving is: refused and said, the
// box back at its date, the command not run.
TEST_F(DateBoxTyping, AMonthTypedOverTheLastDayIsJudgedBeforeACommandKeyActsOnIt) {
  ForEveryBox([this](const DateBoxCase&, QWidget*, QDateEdit* box) {
    for (const auto& [key, shifts] : {std::pair(Qt::Key_F3, Qt::NoModifier), std::pair(Qt::Key_N, Qt::AltModifier)}) {
      SCOPED_TRACE(shifts == Qt::AltModifier ? "Alt+N" : "F3");
      const QDate before(box->date().year(), 1, 31);
      box->setDate(before);
      prompter.Clear();
      ClickInto(box, QDateTimeEdit::MonthSection);
      QTest::keyClicks(box, QStringLiteral("02"));
      QTest::keyClick(box, key, shifts);
      EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("日期%1-02-31不存在，请重新输入。").arg(before.year())});
      EXPECT_EQ(box->date(), before) << box->date().toString(Qt::ISODate).toStdString();
      EXPECT_EQ(QApplication::focusWidget(), box);
    }
    prompter.Answer(Msg::Yes);
  });
}

}  // namespace
