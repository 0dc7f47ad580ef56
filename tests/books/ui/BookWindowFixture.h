#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "books/ui/BookQueryDialog.h"
#include "books/ui/BookWindow.h"
#include "vouchers/ui/BillQueryFixture.h"

// The vouchers of January and February of the voucher-query set, with the three books' menu
// items, dialogs and windows.
class BookWindowFixture : public BillQueryFixture {
 public:
  struct Book {
    const char* menu;    // the main menu's item
    const char* dialog;  // its query dialog
    const char* window;  // the book window the dialog opens
    const char* title;   // the book's caption and title
  };
  static constexpr Book kRest{"MenuAccountRest", "frmRestSearch", "frmRest", "科目余额表"};
  static constexpr Book kTrial{"MenuBlance", "frmTrialBalanceSearch", "frmTrialBalance", "试算平衡表"};
  static constexpr Book kLedger{"MenuGenLed", "frmGenLedSearch", "frmGenLed", "总分类账"};

 protected:

  static QString Text(const char* text) { return QString::fromUtf8(text); }

  // The book's menu item, with `choose` run on the dialog before its 确定(&N). The dialog's name
  // is kept in *seen.
  BookWindow* OpenFromMenu(const Book& book, std::function<void(BookQueryDialog*)> choose = {},
                           QString* seen = nullptr) {
    WhenModal([choose = std::move(choose), seen](QWidget* modal) {
      auto* dialog = qobject_cast<BookQueryDialog*>(modal);
      if (seen) *seen = modal->objectName();
      if (!dialog) {
        modal->close();
        return;
      }
      if (choose) choose(dialog);
      dialog->Confirm();
    });
    QAction* action = main->MenuAction(Text(book.menu));
    EXPECT_TRUE(action && action->isEnabled()) << book.menu;
    if (action) action->trigger();
    QApplication::processEvents();
    return Loaded(book);
  }

  static BookWindow* Loaded(const Book& book) {
    return qobject_cast<BookWindow*>(ModWindows::FindLoaded(Text(book.window)));
  }

  static int LoadedCount(const Book& book) {
    int count = 0;
    for (QWidget* w : ModWindows::LoadedWindows()) count += w->objectName() == Text(book.window);
    return count;
  }

  // A dialog made by name, as the panel's labels make it, and confirmed without being shown.
  BookWindow* ConfirmDirectly(const Book& book) {
    QWidget* made = ModWindows::Create(Text(book.dialog), main);
    auto* dialog = qobject_cast<BookQueryDialog*>(made);
    EXPECT_NE(dialog, nullptr) << book.dialog;
    if (!dialog) return nullptr;
    dialog->Confirm();
    ModWindows::Unregister(dialog);
    delete dialog;
    QApplication::processEvents();
    return Loaded(book);
  }

  // Each grid row as its cells joined by "|", blanks trimmed.
  static QStringList Rows(const GridModel& grid) {
    QStringList rows;
    for (int r = 1; r <= grid.RowCount(); ++r) {
      QStringList cells;
      for (int c = 1; c <= grid.ColumnCount(); ++c) cells << grid.Text(r, c).trimmed();
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
};
