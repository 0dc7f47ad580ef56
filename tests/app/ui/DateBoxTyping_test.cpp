// Every date box of the program, typed into as a user does: a click on the year, the month or the
// day, digits, Tab. The digits replace the section clicked, Tab takes the focus to the next control,
// and the date the window reads is the one typed.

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
#include "app/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "assets/ui/AssetListFixture.h"
#include "desk/ui/frmMemoryEdit.h"
#include "masterdata/ui/frmRateEdit.h"

namespace {

// The check run on a window once it is up.
using Step = std::function<void(QWidget* window)>;

struct DateBoxCase {
  const char* window;  // the form that holds the box
  const char* box;
  QDateTimeEdit::Section section;
  const char* digits;
  // Opens the window as the user reaches it and runs the step on it; closes it afterwards.
  std::function<void(const Step&)> open;
  // What else of the window shows the date once it is typed, checked against the typed date.
  std::function<void(QWidget* window, QDate typed)> read = {};
};

// The date with one section replaced by what `digits` reads as.
QDate WithSection(QDate date, QDateTimeEdit::Section section, int value) {
  // A day beyond the new month's end becomes its last day, as the box makes it.
  const auto clamped = [&date](int year, int month) {
    return QDate(year, month, std::min(date.day(), QDate(year, month, 1).daysInMonth()));
  };
  switch (section) {
    case QDateTimeEdit::YearSection: return clamped(value, date.month());
    case QDateTimeEdit::MonthSection: return clamped(date.year(), value);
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
class DateBoxTyping : public AssetListFixture {
 protected:
  // A window the opener shows and returns, closed after the step.
  static std::function<void(const Step&)> Shown(std::function<QWidget*()> opener) {
    return [opener = std::move(opener)](const Step& step) {
      QPointer<QWidget> window = opener();
      ASSERT_NE(window, nullptr);
      QApplication::processEvents();
      QApplication::setActiveWindow(window->window());
      ASSERT_TRUE(QTest::qWaitForWindowActive(window->window()));
      step(window);
      if (!window) return;
      window->setProperty("IsChanged", false);
      if (!ModWindows::Unload(window) && window) {
        ModWindows::Unregister(window);
        delete window.data();
      }
      QApplication::processEvents();
    };
  }
  // A modal dialog the opener shows, closed after the step.
  static std::function<void(const Step&)> Modal(std::function<void()> opener) {
    return [opener = std::move(opener)](const Step& step) {
      bool seen = false;
      WhenModal([&](QWidget* modal) {
        seen = true;
        QApplication::setActiveWindow(modal);
        ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
        step(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible()) dialog->reject();
      });
      opener();
      QApplication::processEvents();
      EXPECT_TRUE(seen) << "no dialog came up";
    };
  }
  std::function<void()> Menu(const char* item) const {
    return [this, item] {
      QAction* action = main->MenuAction(QString::fromLatin1(item));
      ASSERT_TRUE(action && action->isEnabled()) << item;
      action->trigger();
    };
  }
  // A window the menu item opens, found by name.
  std::function<QWidget*()> MenuChild(const char* item, const char* window) const {
    return [this, item, window] {
      Menu(item)();
      QApplication::processEvents();
      return ModWindows::FindLoaded(QString::fromLatin1(window));
    };
  }
};

// Every date box a user can type into. The others are never typed into: the set's start date in
// frmAddAccountWrap and frmViewWrapInfo is always disabled, and frmAssistanceSearch keeps its two
// dates unseen for the item analysis' return.
TEST_F(DateBoxTyping, DigitsTypedAfterAClickReplaceTheSectionAndTabLeavesWithThem) {
  const std::vector<DateBoxCase> cases = {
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
      {"frmBankBill", "txtBankBillDate", QDateTimeEdit::MonthSection, "06", Shown([] {
         QWidget* window = ModWindows::Create(QStringLiteral("frmBankBill"), nullptr);
         window->show();
         return window;
       })},
  };
  for (const DateBoxCase& c : cases) {
    SCOPED_TRACE(std::string(c.window) + "." + c.box);
    c.open([&c](QWidget* window) {
      ASSERT_EQ(window->objectName(), QString::fromLatin1(c.window));
      auto* box = window->findChild<QDateEdit*>(QString::fromLatin1(c.box));
      ASSERT_NE(box, nullptr);
      ASSERT_TRUE(box->isVisible() && box->isEnabled());
      auto* editor = box->findChild<QLineEdit*>();
      ASSERT_NE(editor, nullptr);
      const QDate expected = WithSection(box->date(), c.section, QString::fromLatin1(c.digits).toInt());
      ASSERT_NE(box->date(), expected) << "the digits would change nothing";

      QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, PointInside(editor, InsideSection(c.section)));
      ASSERT_EQ(QApplication::focusWidget(), box);
      QTest::keyClicks(box, QString::fromLatin1(c.digits));
      AppWindows::Screenshot(window->window(), QStringLiteral("DateBoxTyping_%1_%2").arg(c.window, c.box));
      QTest::keyClick(box, Qt::Key_Tab);

      EXPECT_NE(QApplication::focusWidget(), box) << "Tab stayed in the box";
      EXPECT_EQ(box->date(), expected) << box->date().toString(Qt::ISODate).toStdString();
      if (c.read) c.read(window, expected);
    });
    AppWindows::CloseAll();
    main = frmMain::ShowNew();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  }
}

}  // namespace
