#pragma once

// The user's hands in the message-trap tests: a click into a box, keys, Tab, and what each of them
// brought up, answered in real message boxes by Enter or Esc.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

#include "app/ui/RealMessages.h"
#include "grid/ui/SpreadGrid.h"
#include "support/ScriptedPrompter.h"

namespace MessageTrapHands {

// The messages said while the user works, one key or click at a time. A box that brings itself
// back is cut off after a few and the rest are answered at once by the test's prompter: they are
// all counted.
class Said {
 public:
  // `lateActivation` as RealMessages takes it.
  Said(ScriptedPrompter& cutOff, Qt::Key answer, int lateActivation = -1)
      : cutOff_((cutOff.Clear(), cutOff)), real_(8, answer, lateActivation) {}

  // What one key or click brought up, answered, and what came after it while the user waited.
  QStringList By(const std::function<void()>& act) {
    const qsizetype before = All().size();
    act();
    real_.Settle();
    QTest::qWait(60);
    real_.Settle();
    return All().mid(before);
  }
  QStringList All() const { return real_.Texts() + cutOff_.Texts(); }

 private:
  ScriptedPrompter& cutOff_;
  RealMessages real_;
};

inline std::string Joined(const QStringList& texts) { return texts.join(u'/').toStdString(); }

inline const char* KeyName(Qt::Key answer) { return answer == Qt::Key_Escape ? "Esc" : "Enter"; }

// --- the user's hands ------------------------------------------------------------------------

inline QWidget* Named(QWidget* window, const char* name) {
  auto* widget = window->findChild<QWidget*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}
// A click into the box, where a user points at it; a line box's text selected as Tab would.
inline void ClickInto(QWidget* box) {
  QWidget* target = box;
  if (auto* date = qobject_cast<QDateTimeEdit*>(box)) target = date->findChild<QLineEdit*>();
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(target->width() / 2, target->height() / 2));
  if (auto* line = qobject_cast<QLineEdit*>(box)) line->selectAll();
}
// A click into the box to type there. A date box stands on the 31st of January first, its month
// selected: a month typed makes a day that does not exist.
inline void StartTyping(QWidget* box) {
  auto* date = qobject_cast<QDateEdit*>(box);
  if (date) date->setDate(QDate(date->date().year(), 1, 31));
  ClickInto(box);
  if (date) date->setSelectedSection(QDateTimeEdit::MonthSection);
}
inline void Keys(const char* text) {
  for (const char* c = text; *c; ++c) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, *c);
  }
}
inline void Press(Qt::Key key) {
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QTest::keyClick(target, key);
}
// The page of a tab widget, clicked on its tab.
inline void ClickTab(QTabWidget* tabs, int index) {
  QTabBar* bar = tabs->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}
// The boxes a user types into that the window shows now, in their focus order.
inline QList<QWidget*> TypedBoxes(QWidget* window) {
  QList<QWidget*> boxes;
  QWidget* const top = window->window();
  QWidget* w = top;
  do {
    w = w->nextInFocusChain();
    if (!window->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::ClickFocus)) {
      continue;
    }
    bool inner = false;
    for (QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget()) {
      inner = inner || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<SpreadGrid*>(p);
    }
    if (inner) continue;
    auto* line = qobject_cast<QLineEdit*>(w);
    auto* plain = qobject_cast<QPlainTextEdit*>(w);
    if ((line && !line->isReadOnly()) || (plain && !plain->isReadOnly()) || qobject_cast<QDateEdit*>(w)) boxes << w;
  } while (w != top);
  return boxes;
}
inline QString FocusName() {
  QWidget* focus = QApplication::focusWidget();
  return focus ? focus->objectName() : QStringLiteral("(none)");
}

// The dialogs other than message boxes that come up while the user works (a line's detail), each
// counted and sent away with Esc, as a user who only wanted to go on would.
class DialogsSentAway {
 public:
  explicit DialogsSentAway(QWidget* window) : window_(window) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || qobject_cast<QMessageBox*>(dialog) || dialog == window_ || !dialog->isVisible()) return;
      if (dialog == last_) return;
      last_ = dialog;
      names_ << dialog->objectName();
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, Qt::Key_Escape);
      if (last_ && last_->isVisible()) last_->reject();  // the test must not hang on it
    });
    timer_.start();
  }
  const QStringList& Names() const { return names_; }

 private:
  QWidget* window_;
  QTimer timer_;
  QPointer<QDialog> last_;
  QStringList names_;
};

inline SpreadGrid* GridOf(QWidget* window, const char* name) {
  auto* grid = window->findChild<SpreadGrid*>(QString::fromLatin1(name));
  EXPECT_NE(grid, nullptr) << name;
  return grid;
}
// A click on a cell, where the user points at it.
inline void ClickCell(SpreadGrid* grid, int row, int col) {
  const QRect cell = grid->visualRect(grid->model()->index(row - 1, col - 1));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// One key or click of the user's, what it says (one text, or none) and the dialogs it opens.
struct Act {
  const char* what;
  std::function<void(QWidget* window)> act;
  const char* said = "";
  const char* dialog = "";
};

// Every act in turn: it says what it says once, nothing comes back while the user waits, the keys
// stay in the window and a dialog it opens goes with one Esc.
inline void RunActs(QWidget* window, const std::vector<Act>& acts, Qt::Key answer, ScriptedPrompter& prompter) {
  Said said(prompter, answer);
  for (const Act& a : acts) {
    SCOPED_TRACE(a.what);
    DialogsSentAway dialogs(window);
    EXPECT_EQ(Joined(said.By([&] { a.act(window); })), a.said);
    EXPECT_EQ(Joined(dialogs.Names()), a.dialog);
    // A wait note or a list that came and went leaves no window active here (or one that is gone);
    // a window manager gives the activation back to the window under it.
    if (!QApplication::activeWindow() || !QApplication::activeWindow()->isVisible()) {
      window->window()->activateWindow();
      QTest::qWait(20);
    }
    EXPECT_TRUE(QApplication::focusWidget() && window->window()->isAncestorOf(QApplication::focusWidget()))
        << "the keys left the window for " << FocusName().toStdString();
  }
}

inline auto CellClick(const char* grid, int row, int col) {
  return [grid, row, col](QWidget* window) { ClickCell(GridOf(window, grid), row, col); };
}
inline auto Typed(const char* text) {
  return [text](QWidget*) { Keys(text); };
}
inline auto Pressed(Qt::Key key) {
  return [key](QWidget*) { Press(key); };
}
inline auto ClickOn(const char* box) {
  return [box](QWidget* window) { ClickInto(Named(window, box)); };
}

}  // namespace MessageTrapHands
