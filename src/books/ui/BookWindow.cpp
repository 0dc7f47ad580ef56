/*
 * Shows one computed book in a grid and offers to print it, export it or go back to its query.
 * Open() loads the book before giving it a frame: Load() calls Rebuild(), which runs the derived
 * SetupGrid() and Fill(), and then AfterFill(). Rebuild() records the outcome in filled_ and
 * damaged_, which DoCopyData() and DoPrint() consult through RefusedUnfilled(). Load() sets
 * firstActivation_ and Activated() clears it, so the return button takes the focus at most once
 * per load. ReturnToQuery() ends the window and runs the function that HandBack() supplied.
 */
#include "books/ui/BookWindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "widgets/TabManager.h"
#include "widgets/ui/frmLoading.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WaitCursor.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "grid/ui/ModPrintReport.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "report/ModExcel.h"

BookWindow::BookWindow(const QString& formName, const QString& caption, const QString& periodLabelName,
                       QWidget* parent)
    : QWidget(parent) {
  setObjectName(formName);
  setWindowTitle(caption);
  setWindowIcon(ModCommon::GetIcon());
  Build(periodLabelName);
  lblTip->setText(caption);
  ModWindows::Register(this);
}

BookWindow::~BookWindow() = default;

void BookWindow::Build(const QString& periodLabelName) {
  Paper::Paint(this, Qt::white);
  // A report's columns need room: in the normal state it is never smaller than this.
  setMinimumSize(ModCommon::TwipsToPixels(10800), ModCommon::TwipsToPixels(6800));

  lblTip = new QLabel(this);
  lblTip->setObjectName(QStringLiteral("lblTip"));
  ModCommon::SetHeadingFont(lblTip);

  periodLabel_ = new QLabel(this);
  periodLabel_->setObjectName(periodLabelName);
  periodLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  periodLabel_->setContentsMargins(6, 2, 6, 2);
  Paper::Paint(periodLabel_, Paper::Color());

  linSep = new QFrame(this);
  linSep->setObjectName(QStringLiteral("linSep"));
  linSep->setFrameShape(QFrame::HLine);
  linSep->setLineWidth(2);

  sheet_ = new GridModel(this);
  sheet_->setObjectName(QStringLiteral("fpSpread1Model"));
  fpSpread1 = new SpreadGrid(this);
  fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
  fpSpread1->SetModel(sheet_);
  fpSpread1->SetOperationMode(SpreadGrid::OperationMode::RowMode);

  cmdReturnSearchPage = ModCommon::MakeRowButton("cmdReturnSearchPage", QStringLiteral("返回查询条件(&E)"), this);
  cmdCopyData = ModCommon::MakeRowButton("cmdCopyData", QStringLiteral("复制数据到Excel(&C)"), this);
  cmdPrint = ModCommon::MakeRowButton("cmdPrint", QStringLiteral("打印预览(&P)"), this);

  titleRow_ = new QHBoxLayout;
  titleRow_->setSpacing(8);
  titleRow_->addWidget(lblTip, 0, Qt::AlignBottom);
  titleRow_->addStretch(1);
  titleRow_->addWidget(periodLabel_, 0, Qt::AlignBottom);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(0);
  for (QPushButton* button : {cmdReturnSearchPage, cmdCopyData, cmdPrint}) buttons->addWidget(button);
  buttons->addStretch(1);
  buttonRow_ = buttons;

  // The grid 10 from the edges, the buttons 5 under it: the layout keeps the resize rule.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->setSpacing(5);
  layout->addLayout(titleRow_);
  layout->addWidget(linSep);
  layout->addWidget(fpSpread1, 1);
  layout->addLayout(buttons);

  connect(cmdReturnSearchPage, &QPushButton::clicked, this, &BookWindow::ReturnToQuery);
  connect(cmdCopyData, &QPushButton::clicked, this, &BookWindow::DoCopyData);
  connect(cmdPrint, &QPushButton::clicked, this, &BookWindow::DoPrint);
}

QString BookWindow::Title() const { return lblTip->text(); }
QString BookWindow::PeriodCaption() const { return periodLabel_->text(); }
void BookWindow::SetPeriodCaption(const QString& text) { periodLabel_->setText(text); }

void BookWindow::NameLabels(const QString& titleName, const QString& periodName) {
  lblTip->setObjectName(titleName);
  periodLabel_->setObjectName(periodName);
}

void BookWindow::AddTitleNote(QLabel* note) {
  note->setParent(this);
  // Index 1 is right behind the title and before the stretch. A second note would come to stand
  // before the first.
  titleRow_->insertWidget(1, note, 0, Qt::AlignBottom);
}

void BookWindow::AddButton(QWidget* control) {
  control->setParent(this);
  // The last item of the row is the stretch, so with three buttons the count is 4 and the control
  // goes in at index 3, after the buttons. Later controls follow in the order of their calls.
  buttonRow_->insertWidget(buttonRow_->count() - 1, control);
}

int BookWindow::ExportColumns() const { return sheet_->ColumnCount(); }

bool BookWindow::Load() {
  const bool filled = Rebuild();
  // Raised even after a failed fill, so the next activation still gives the return button the
  // focus.
  firstActivation_ = true;
  return filled;
}

bool BookWindow::Rebuild() {
  WaitCursor wait;
  // A failure of an earlier operation is none of this reading's.
  Database::ClearFailure();
  sheet_->SetRedraw(false);
  bool filled = false;
  // Stays true when Fill() returns false, since Fill() has then told the user itself; only an
  // exception clears it and brings the message below.
  bool told = true;
  try {
    SetupGrid(*sheet_);
    filled = Fill(*sheet_);
  } catch (const std::exception&) {
    told = false;
  }
  filled_ = filled;
  // Damage is recorded only for a failed fill, so damaged_ implies that filled_ is false.
  damaged_ = !filled && ModCommon::MetDamage();
  // Drawing resumes whatever happened, so the user sees what was filled.
  sheet_->SetRedraw(true);
  // Runs after a failed fill too, so an override has to cope with a grid without figures.
  AfterFill();
  if (!filled && !told) {
    wait.Restore();
    ModCommon::ShowInternalError(windowTitle());
  }
  return filled;
}

BookWindow* BookWindow::Open(BookWindow* book) {
  if (!book) return nullptr;
  // Exactly one window per book: a loaded one goes before the new one is shown.
  for (QWidget* loaded : ModWindows::LoadedWindows()) {
    // The new book registered itself in its constructor, so it can turn up in this list and is
    // skipped by its pointer. Books count as the same when their object names match.
    if (loaded != book && loaded->objectName() == book->objectName()) ModWindows::Unload(loaded);
  }
  WaitCursor wait;
  QMdiSubWindow* frame = nullptr;
  frmLoading::ShowForm([&] {
    // The result is not needed: a book whose fill failed is shown all the same, with whatever its
    // grid holds.
    book->Load();
    frame = ModWindows::AddChild(book);
    if (!frame) return;
    frame->showMaximized();
    ModWindows::BringToFront(frame);
  });
  if (!frame) {
    // Taken out of the registry first, while the pointer is still valid. After a nullptr the
    // caller must not use its own pointer to the book.
    ModWindows::Unregister(book);
    delete book;
    return nullptr;
  }
  return book;
}

void BookWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (watching_) return;
  // While this fails, the next show tries again; once it succeeds, watching_ keeps a second watch
  // from being set up.
  watching_ = ModWindows::WatchActivation(this, [this] { Activated(); });
  if (!watching_) return;
  QMdiSubWindow* frame = ModWindows::FrameOf(this);
  // The frame may have become active before the watch began, so that activation is made up for on
  // the next turn of the event loop.
  if (frame->mdiArea()->activeSubWindow() == frame) QTimer::singleShot(0, this, [this] { Activated(); });
}

void BookWindow::Activated() {
  // Returning here leaves firstActivation_ set, so a window activated while minimised can still
  // get its focus later.
  if (isMinimized() || window()->isMinimized()) return;
  ModTabManager::ActivateTab(windowTitle(), false);
  if (!firstActivation_) return;
  firstActivation_ = false;
  if (cmdReturnSearchPage->isVisible() && cmdReturnSearchPage->isEnabled()) cmdReturnSearchPage->setFocus();
}

bool BookWindow::RefusedUnfilled(const QString& nothing) const {
  if (filled_) return false;
  if (damaged_) {
    ModCommon::TellDamage(Title());
  } else {
    ModCommon::ShowMsg(nothing);
  }
  return true;
}

void BookWindow::ShowUnread() {
  sheet_->SetRedraw(false);
  SetupGrid(*sheet_);
  sheet_->SetRedraw(true);
  // Set together, so that export and print now answer with the damage message, even if an earlier
  // fill had succeeded.
  filled_ = false;
  damaged_ = true;
  AfterFill();
}

void BookWindow::DoCopyData() {
  if (RefusedUnfilled(QStringLiteral("对不起，没有要导出的数据!"))) return;
  // The export asks where to write the workbook and tells every outcome itself; a wait box would
  // only stand over its file chooser, so there is none.
  const int first = ExportFirstRow();
  // Rows count from 1: 10 rows taken from row 2 give 10 - 2 + 1 = 9. An empty sheet with a first
  // row of 2 would give -1, which max() raises to 0.
  ModExcel::ExportGrid(std::max(0, sheet_->RowCount() - first + 1), ExportColumns(), ExportTitle(), PeriodCaption(),
                       ExportHeader(), *sheet_, first);
}

void BookWindow::DoPrint() {
  if (RefusedUnfilled(QStringLiteral("对不起，没有要打印的数据!"))) return;
  // A fill can succeed and still yield no rows, which RefusedUnfilled() lets pass.
  if (sheet_->RowCount() == 0) {
    ModCommon::ShowMsg(QStringLiteral("对不起，没有要打印的数据!"));
    return;
  }
  try {
    const Margins m = PrintMargins();
    ModPrintReport::ShowPrintPreview(*fpSpread1, PrintHeader(), QString(), PrintColumnHeaders(), m.top, m.left, m.right, m.bottom,
                                     PrintOrientation());
  } catch (const std::exception&) {
    ModCommon::ShowInternalError(Title());
  }
}

void BookWindow::ReturnToQuery() {
  // Everything the dialog needs is copied out before the window goes.
  const std::function<void()> handBack = HandBack();
  // This may end the object, so only the local handBack is used afterwards.
  ModWindows::Unload(this);
  if (handBack) handBack();
}

namespace BookPrint {

QString FontHeader() {
  return QStringLiteral("/fn\"Arial\"/fz\"27\"/fb1/fi0/fu0/fk0/fs1") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs2") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs3");
}

}  // namespace BookPrint
