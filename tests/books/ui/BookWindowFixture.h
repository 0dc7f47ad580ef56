#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QTimer>
#include <optional>

#include "app/ui/AppWindows.h"
#include "books/ui/BookQueryDialog.h"
#include "books/ui/BookWindow.h"
#include "grid/ui/PrintDevice.h"
#include "report/DesktopPorts.h"
#include "report/XlsxReader.h"
#include "grid/ui/frmPrintPreview.h"
#include "periodend/MonthClose.h"
#include "report/DesktopPorts.h"
#include "support/PdfText.h"
#include "support/PreviewPrint.h"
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
  // The file chooser, the desktop's opener and the printer probe a test replaced go back.
  void TearDown() override {
    DesktopPorts::SetSaveFileChooser({});
    DesktopPorts::SetFileOpener({});
    PrintDevice::SetPrinterProbe({});
    BillQueryFixture::TearDown();
  }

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

  static BookWindow* Loaded(const Book& book) { return LoadedAs<BookWindow>(book.window); }
  static int LoadedCount(const Book& book) { return LoadedCount(book.window); }

  template <typename T>
  static T* LoadedAs(const char* window) {
    return qobject_cast<T*>(ModWindows::FindLoaded(Text(window)));
  }
  static int LoadedCount(const char* window) {
    int count = 0;
    for (QWidget* w : ModWindows::LoadedWindows()) count += w->objectName() == Text(window);
    return count;
  }

  // January's vouchers posted and the month closed.
  void CloseJanuary() {
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2, VCH_Post = '李四' WHERE VCH_EnterDate < '2009-02-01'"));
    ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done) << prompter.Texts().join(u'\n').toStdString();
    prompter.Clear();
  }

  // The main menu's item; `step` runs on the modal dialog it opens, which must be a D, and which
  // is closed afterwards unless the step closed it.
  template <typename D>
  void OnMenuDialog(const char* menu, std::function<void(D*)> step) {
    WhenModal([step = std::move(step)](QWidget* modal) {
      auto* dialog = qobject_cast<D*>(modal);
      ASSERT_NE(dialog, nullptr) << modal->objectName().toStdString();
      step(dialog);
      if (dialog->isVisible()) dialog->reject();
    });
    QAction* action = main->MenuAction(Text(menu));
    ASSERT_TRUE(action && action->isEnabled()) << menu;
    action->trigger();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

  // Runs a step on the print preview once it is up (a wait box may stand before it).
  static void WhenPreview(std::function<void(QWidget*)> step) { PreviewPrint::WhenPreview(std::move(step)); }

  // Pictures of the main window and of the window's print preview (打印预览(&P)), saved when
  // QUORVANE_SCREENSHOTS names a folder.
  void PictureWithPreview(QWidget* window, const QString& name) {
    QApplication::processEvents();
    AppWindows::Screenshot(main, name);
    PrintDevice::SetPrinterProbe([] { return true; });
    WhenPreview([name](QWidget* preview) {
      QApplication::processEvents();
      AppWindows::Screenshot(preview, name + QStringLiteral("_preview"));
      preview->close();
    });
    Click(window, "cmdPrint");
  }

  // 复制数据到Excel(&C) of the window, the workbook saved at `path` and opened in `reader`: its
  // first sheet, nothing when the workbook could not be read.
  static std::optional<XlsxReader::Sheet> CopiedSheet(QWidget* window, const QString& path, XlsxReader& reader) {
    DesktopPorts::SetFileOpener([](const QString&) { return true; });
    DesktopPorts::SetSaveFileChooser([path](const QString&, const QString&, const QString&) { return path; });
    Click(window, "cmdCopyData");
    if (!reader.Open(path)) {
      ADD_FAILURE() << reader.Error().toStdString();
      return std::nullopt;
    }
    return reader.ReadSheet(0);
  }

  // 打印预览(&P) of the window, printed from the preview on A4 to a PDF at `path`: the text of
  // each page, nothing when no preview came up or nothing could be read.
  static std::optional<QStringList> PrintedPages(QWidget* window, const QString& path) {
    PrintDevice::SetPrinterProbe([] { return true; });
    bool previewed = false;
    WhenPreview([&](QWidget* preview) {
      previewed = true;
      PreviewPrint::SheetToPdf(path);
      preview->close();
    });
    Click(window, "cmdPrint");
    if (!previewed) return std::nullopt;
    return PdfText::Pages(path);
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
