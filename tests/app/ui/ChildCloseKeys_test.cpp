// The keys that close windows: Ctrl+F4 closes the child window in front, whichever it is, and F12
// the lists of 基础设置 and the memos, which have no close button of their own to carry the key.
// Each key is typed where the keys are, as a user types it.

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"

namespace {

struct ClosingListCase {
  const char* item;  // the main menu's item that opens it
  const char* form;
};

// The lists whose design gives them no key to close by.
const ClosingListCase kClosingLists[] = {
    {"MenuBasicAccount", "frmAccountantInfo"}, {"MenuBasicDepartment", "frmDepartmentInfo"},
    {"MenuBasicExpCommon", "frmSummaryInfo"},  {"MenuBasicExpOffen", "frmSummary"},
    {"MenuBasicProject", "frmProjectShow"},    {"MenuBasicRate", "frmRateShow"},
    {"MenuBasicClerk", "frmClerkShow"},        {"MenuBasicCustomer", "frmCustomerInfo"},
    {"MenuMemory", "frmMemory"},
};

// Child windows of other kinds, opened from the menu, that Ctrl+F4 closes too.
const ClosingListCase kOtherChildren[] = {
    {"MenuBillNew", "frmBillNew"},
    {"MenuGDZCList", "frmGDZCList"},
};

class ChildCloseKeys : public MainWindowFixture {
 protected:
  QWidget* OpenFromMenu(const ClosingListCase& c) {
    QAction* item = main->MenuAction(QString::fromLatin1(c.item));
    EXPECT_TRUE(item && item->isEnabled()) << c.item;
    if (!item || !item->isEnabled()) return nullptr;
    item->trigger();
    QApplication::processEvents();
    QWidget* form = ModWindows::FindLoaded(QString::fromLatin1(c.form));
    EXPECT_NE(form, nullptr) << c.item;
    return form;
  }

  // The key typed into the control that has the keys, which must be in the window.
  static void TypeIn(QWidget* window, int key, Qt::KeyboardModifiers modifiers) {
    static_cast<void>(AppWindows::Activate(window->window()));
    QApplication::processEvents();
    QWidget* keys = QApplication::focusWidget();
    ASSERT_TRUE(keys != nullptr && (keys == window || window->isAncestorOf(keys))) << window->objectName().toStdString();
    QTest::keyClick(keys, Qt::Key(key), modifiers);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(ChildCloseKeys, F12ClosesEachListAndCtrlF4EachChildWindowInFront) {
  struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
  };
  const KeyCase keys[] = {{"F12", Qt::Key_F12, Qt::NoModifier}, {"Ctrl+F4", Qt::Key_F4, Qt::ControlModifier}};
  for (const KeyCase& k : keys) {
    for (const ClosingListCase& c : kClosingLists) {
      QPointer<QWidget> form = OpenFromMenu(c);
      if (!form) continue;
      TypeIn(form, k.key, k.modifiers);
      EXPECT_TRUE(form.isNull() || !ModWindows::IsRegistered(form)) << k.name << " left " << c.form << " open";
      EXPECT_EQ(ModWindows::FindLoaded(QString::fromLatin1(c.form)), nullptr) << k.name << " " << c.form;
    }
  }
  for (const ClosingListCase& c : kOtherChildren) {
    QPointer<QWidget> form = OpenFromMenu(c);
    if (!form) continue;
    TypeIn(form, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(ModWindows::FindLoaded(QString::fromLatin1(c.form)), nullptr) << "Ctrl+F4 left " << c.form << " open";
  }
  // The page the main window opened with is a child window too.
  QMdiSubWindow* page = main->MdiArea()->activeSubWindow();
  ASSERT_NE(page, nullptr);
  const QPointer<QWidget> pageForm = page->widget();
  TypeIn(pageForm, Qt::Key_F4, Qt::ControlModifier);
  EXPECT_TRUE(pageForm.isNull() || !ModWindows::IsRegistered(pageForm)) << "Ctrl+F4 left the first page open";
}

// With two lists open, each key closes the window that has the keys and no other.
TEST_F(ChildCloseKeys, TheKeysCloseOnlyTheWindowInFront) {
  const QPointer<QWidget> departments = OpenFromMenu(kClosingLists[1]);
  const QPointer<QWidget> clerks = OpenFromMenu(kClosingLists[6]);
  ASSERT_TRUE(departments && clerks);
  TypeIn(clerks, Qt::Key_F12, Qt::NoModifier);
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmClerkShow")), nullptr);
  ASSERT_NE(ModWindows::FindLoaded(QStringLiteral("frmDepartmentInfo")), nullptr);

  const QPointer<QWidget> rates = OpenFromMenu(kClosingLists[5]);
  ASSERT_TRUE(rates);
  TypeIn(rates, Qt::Key_F4, Qt::ControlModifier);
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmRateShow")), nullptr);
  EXPECT_NE(ModWindows::FindLoaded(QStringLiteral("frmDepartmentInfo")), nullptr);
  // Plain F4 stays the lists' 删除: nothing closes.
  const QPointer<QWidget> list = ModWindows::FindLoaded(QStringLiteral("frmDepartmentInfo"));
  ModWindows::BringToFront(ModWindows::FrameOf(list));
  prompter.Answer(Msg::No);
  TypeIn(list, Qt::Key_F4, Qt::NoModifier);
  EXPECT_NE(ModWindows::FindLoaded(QStringLiteral("frmDepartmentInfo")), nullptr);
}

// The memos are a window of their own: left open behind the main window, they come back with the
// keys when chosen again, so that Ctrl+F4 closes them and not the page behind.
TEST_F(ChildCloseKeys, TheMemosChosenAgainTakeTheKeys) {
  const QPointer<QWidget> memos = OpenFromMenu(kClosingLists[8]);
  ASSERT_TRUE(memos);
  ASSERT_TRUE(AppWindows::Activate(main));
  QMdiSubWindow* page = main->MdiArea()->activeSubWindow();
  ASSERT_NE(page, nullptr);
  const QPointer<QWidget> pageForm = page->widget();

  ASSERT_EQ(OpenFromMenu(kClosingLists[8]), memos.data());
  EXPECT_EQ(QApplication::activeWindow(), memos->window());
  QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
  ASSERT_NE(keys, nullptr);
  QTest::keyClick(keys, Qt::Key_F4, Qt::ControlModifier);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmMemory")), nullptr);
  EXPECT_TRUE(pageForm && ModWindows::IsRegistered(pageForm)) << "Ctrl+F4 closed the page behind the memos";
}

}  // namespace
