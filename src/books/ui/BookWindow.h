#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class GridModel;
class QFrame;
class QLabel;
class QPushButton;
class SpreadGrid;

// The frame every book window shares: a bold title (lblTip) at the top left, the period caption at
// the top right, a rule under both, one grid in row mode, and under it "返回查询条件(&E)",
// "复制数据到Excel(&C)" and "打印预览(&P)". The window is a child of the main window with its own
// tab; the first activation after its load gives the focus to the return button.
//
// A book computes its grid once, in Load(); a changed query always means a new window. Each book
// says how it fills its grid, how its export header reads, how its print header reads and where
// its return goes.
class BookWindow : public QWidget {
  Q_OBJECT

 public:
  // Print margins in inches.
  struct Margins {
    double top = 0.3;
    double left = 0.2;
    double right = 0.1;
    double bottom = 0.5;
  };

  BookWindow(const QString& formName, const QString& caption, const QString& periodLabelName,
             QWidget* parent = nullptr);
  ~BookWindow() override;

  GridModel& Sheet() const { return *sheet_; }
  SpreadGrid* Grid() const { return fpSpread1; }
  QString Title() const;
  QString PeriodCaption() const;

  // Fills the grid with the drawing suspended; the drawing resumes with whatever was filled. A
  // fill that fails has told the user, with the book's title ("科目余额表程序发生内部错误！"); one
  // that breaks off unexpectedly is told here the same way. True when the fill succeeded.
  bool Load();
  // The same fill again (a book that pages through accounts), leaving the window's focus alone.
  bool Rebuild();

  // Opens a book that has been given its query: a loaded window of the same book goes first, so
  // that there is exactly one; the wait box shows while the book loads; the book comes up
  // maximised in front. nullptr when the main window has no room for it (the book is deleted).
  static BookWindow* Open(BookWindow* book);

  // 复制数据到Excel(&C): the whole grid, with the book's header, to a workbook. A book whose fill
  // failed has nothing to export: its grid holds no figures, or a statement's items without them.
  void DoCopyData();
  // 打印预览(&P): the grid under the book's print header, in the print preview.
  virtual void DoPrint();
  // 返回查询条件(&E): the window goes and its query dialog comes back with the same choices.
  void ReturnToQuery();

 protected:
  // The book's columns, header rows and number cells; laid out before every fill, so that even a
  // failed fill leaves a grid with its headers.
  virtual void SetupGrid(GridModel& grid) const = 0;
  // The book's computation into the grid; false when it failed, after telling the user.
  virtual bool Fill(GridModel& grid) = 0;
  // Runs once the drawing has resumed after a fill (the row to select, the labels).
  virtual void AfterFill() {}
  virtual QStringList ExportHeader() const = 0;
  virtual QString PrintHeader() const = 0;
  virtual Margins PrintMargins() const { return {}; }
  // 0 the printer's default, 1 portrait, 2 landscape.
  virtual int PrintOrientation() const { return 0; }
  // The workbook's title and the columns it takes from the left (hidden key columns stay out).
  virtual QString ExportTitle() const { return Title(); }
  virtual int ExportColumns() const;
  // The first grid row the workbook takes (a sheet whose headings are its own first row starts
  // under them: the export header stands for them).
  virtual int ExportFirstRow() const { return 1; }
  // Whether the grid's column-header rows are printed above each page.
  virtual bool PrintColumnHeaders() const { return true; }
  // Builds the query dialog with this book's choices restored; called once the window is gone,
  // from values the book copied out beforehand.
  virtual std::function<void()> HandBack() const = 0;

  // Whether the last fill failed, and then tells why nothing can be printed or exported from the
  // window: the year's damage again, with its remedy, or `nothing` for any other failure, which
  // was told as the window loaded.
  bool RefusedUnfilled(const QString& nothing) const;
  // The grid laid out without figures after a read of another task of the window (a print) met
  // the year's damage, which that read has told: the window shows the book as unread.
  void ShowUnread();

  void SetPeriodCaption(const QString& text);
  // The title and period labels under the names a window gives them.
  void NameLabels(const QString& titleName, const QString& periodName);
  // A label that sits between the title and the period caption (the balance table's currency).
  void AddTitleNote(QLabel* note);
  // A control at the end of the button row under the grid (paging buttons, a counter).
  void AddButton(QWidget* control);

  void showEvent(QShowEvent* event) override;

 private:
  void Build(const QString& periodLabelName);
  void Activated();

  QLabel* lblTip = nullptr;
  QLabel* periodLabel_ = nullptr;
  QFrame* linSep = nullptr;
  SpreadGrid* fpSpread1 = nullptr;
  GridModel* sheet_ = nullptr;
  QPushButton* cmdReturnSearchPage = nullptr;
  QPushButton* cmdCopyData = nullptr;
  QPushButton* cmdPrint = nullptr;
  class QHBoxLayout* titleRow_ = nullptr;
  class QHBoxLayout* buttonRow_ = nullptr;
  bool firstActivation_ = false;
  bool watching_ = false;
  bool filled_ = false;
  bool damaged_ = false;
};

// The common report header of the print preview: fonts 1 to 3 (Arial 27 bold; Times 15 twice).
namespace BookPrint {
QString FontHeader();
}  // namespace BookPrint
