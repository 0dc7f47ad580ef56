/*
 * Gives the memo tests access from both ends: windows are driven and read through their widgets,
 * while memos are written and read by SQL in the config database. OpenList goes through the menu
 * item, and Child then fetches controls from the window by object name. Rows tells what the list
 * shows and Stored what the table holds, so a test can compare the two. Store goes past the
 * windows, so a list already open must be bound again before it shows the new memo.
 */
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/ui/AppWindows.h"
#include "app/ui/MainWindowFixture.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Database.h"
#include "desk/ui/frmMemory.h"
#include "desk/ui/frmMemoryEdit.h"
#include "desk/ui/frmMemoryShow.h"
#include "grid/ui/SpreadGrid.h"
#include "platform/Clock.h"
#include "report/GridModel.h"

// The main window with 主管 (key 4) logged on; memos stored directly, and the memo windows found
// by name as the program loads them.
class MemoWindowFixture : public MainWindowFixture {
 protected:
  template <typename T>
  static T* Child(QWidget* window, const char* name) {
    // A null window ends in the same recorded failure as a missing child, without a crash here.
    T* child = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    // The failure is not fatal, because an ASSERT can't be used in a function that returns a
    // value; the caller still gets the null.
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  template <typename T>
  static T* Loaded(const char* name) {
    return qobject_cast<T*>(ModWindows::FindLoaded(QString::fromLatin1(name)));
  }
  static int LoadedCount(const char* name) {
    int count = 0;
    for (QWidget* w : ModWindows::LoadedWindows()) count += w->objectName() == QString::fromLatin1(name);
    return count;
  }
  // Lets closed windows go.
  static void Settle() {
    QApplication::processEvents();
    // processEvents() leaves deleteLater() requests made at this loop level pending, so they are
    // delivered by hand; otherwise a closed window could still count as loaded.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static void Activate(QWidget* window) {
    QApplication::setActiveWindow(window);
    // A widget has the keyboard focus only while its window is active, so focus checks depend on
    // this.
    EXPECT_TRUE(AppWindows::WaitActive(window));
  }
  // Text typed into the widget as the user types it; characters beyond ASCII as the input they are.
  static void Type(QWidget* target, const QString& text) {
    for (const QChar ch : text) {
      if (ch.unicode() < 128) {
        QTest::keyClick(target, ch.toLatin1());
      } else {
        // keyClick takes a plain char, so such a character travels as the text of a key event with
        // no key code of its own.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
      }
    }
  }

  frmMemory* OpenList() {
    QAction* item = main->MenuAction(QStringLiteral("MenuMemory"));
    EXPECT_TRUE(item && item->isEnabled());
    if (item) item->trigger();
    // Lets the events raised by the menu item run before the list is looked up.
    Settle();
    return Loaded<frmMemory>("frmMemory");
  }
  // start|content|days of each row.
  static QStringList Rows(const frmMemory* list) {
    QStringList rows;
    const GridModel& grid = list->Grid()->Model();
    // Grid rows count from 1, so the last one is RowCount() itself.
    for (int row = 1; row <= grid.RowCount(); ++row) {
      rows << grid.Text(row, frmMemory::kColStartDay) + u'|' + grid.Text(row, frmMemory::kColContent) + u'|' +
                  grid.Text(row, frmMemory::kColDays);
    }
    return rows;
  }

  static void ConfigExec(const QString& sql, const DbParams& params = {}) {
    auto config = Database::GetTemplateConnect(Database::ConfigKind);
    ASSERT_TRUE(config);
    // A negative result means the statement failed; 0 rows changed still passes.
    ASSERT_GE(Database::ExecuteTemplate(sql, *config, params), 0) << sql.toStdString();
  }
  static DbValue ConfigValue(const QString& sql, const DbParams& params = {}) {
    auto config = Database::GetTemplateConnect(Database::ConfigKind);
    return config ? Database::GetTemplateValue(sql, *config, params) : DbValue();
  }
  static qint64 Store(const QDate& start, int days, const QString& time, const QString& content,
                      qint64 owner = 4) {
    ConfigExec(QStringLiteral("INSERT INTO TBL_Memory (Me_UserID, Me_UserNM, Memory_StartDay, Memory_ExeDays, "
                              "Memory_Content, Memory_Time) VALUES (?, '', ?, ?, ?, ?)"),
               {owner, start.toString(Qt::ISODate), days, content, time});
    // Takes the highest key as that of the row just inserted.
    return ConfigValue(QStringLiteral("SELECT max(Memory_ID) FROM TBL_Memory")).ToInt64();
  }
  // start|days|content|time as stored; "" when the memo is gone.
  static QString Stored(qint64 id) {
    return ConfigValue(QStringLiteral("SELECT Memory_StartDay||'|'||Memory_ExeDays||'|'||Memory_Content||'|'||"
                                      "Memory_Time FROM TBL_Memory WHERE Memory_ID = ?"),
                       {id})
        .ToString();
  }
};
