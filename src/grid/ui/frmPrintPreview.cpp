/*
 * Runs the preview dialog around a static state that holds the grid, the margins and the open
 * window. The caller sets grid and margins first, then opens a window; its constructor builds the
 * controls and loads them from that state. The pane holds the current page: the buttons ask it to
 * move, and its page signal refreshes the counter and the buttons. Printing writes the chosen
 * range into the grid's print settings, sends the grid to the shared printer or to a PDF file, and
 * then sets the range back to all pages.
 */
#include "grid/ui/frmPrintPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <cmath>

#include "widgets/ui/LeaveChecks.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "data/Messages.h"
#include "grid/ui/PdfPrintJob.h"
#include "grid/ui/PrintDevice.h"
#include "grid/ui/PrintPreviewPane.h"
#include "grid/ui/frmPrintSetup.h"
#include "platform/Clock.h"
#include "report/DesktopPorts.h"
#include "report/GridModel.h"

namespace {

// Shared by every preview window. Both QPointers only observe: they turn null by themselves when
// the grid or the window is destroyed, so nothing here has to be cleared or freed.
struct PreviewState {
  QPointer<GridModel> sheet;
  double marginTwips[4] = {0, 0, 0, 0};  // top, left, right, bottom
  QPointer<frmPrintPreview> open;
};

// Built on the first call, so it does not depend on the order in which other static objects are
// set up.
PreviewState& State() {
  static PreviewState state;
  return state;
}

// The hourglass for as long as the printing runs.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// --- the preview as a whole ---------------------------------------------------------------------

void frmPrintPreview::SetSheetPrint(GridModel* grid) {
  // Null is accepted and takes the grid away; a window opened after that has nothing to print, and
  // PrintPages says so.
  State().sheet = grid;
  if (grid != nullptr) grid->Print().PrintAllPages();
}

GridModel* frmPrintPreview::SheetPrint() { return State().sheet; }

// The values are kept in twips, 1440 to the inch, so 0.5 inch is stored as 720. They reach the
// grid only in Open, so a call made while a window is showing first counts for the next one.
void frmPrintPreview::PrintMargin(double top, double left, double right, double bottom) {
  const double twips = Grid::PrintSettings::kTwipsPerInch;
  State().marginTwips[0] = top * twips;
  State().marginTwips[1] = left * twips;
  State().marginTwips[2] = right * twips;
  State().marginTwips[3] = bottom * twips;
}

// Null before the first window and again once the last registered one is destroyed. A modeless
// window that was just closed is deleted through the event loop, so the pointer can still be set
// for a moment after close().
frmPrintPreview* frmPrintPreview::OpenWindow() { return State().open; }

void frmPrintPreview::CloseOpenWindow() {
  // For a modal window close() ends exec() in ShowModal; for a modeless one it also brings on the
  // deletion.
  if (frmPrintPreview* window = State().open) window->close();
}

void frmPrintPreview::ShowModal(QWidget* owner) {
  // Lives on the stack and dies when exec() returns, so it must not be given WA_DeleteOnClose as
  // the modeless window is.
  frmPrintPreview window(owner);
  window.setWindowModality(Qt::ApplicationModal);
  window.setWindowState(Qt::WindowMaximized);
  window.exec();
}

frmPrintPreview* frmPrintPreview::ShowModeless(QWidget* owner) {
  auto* window = new frmPrintPreview(owner);
  // The window deletes itself when closed. A caller that keeps the returned pointer longer than
  // that should hold it in a QPointer or ask OpenWindow again.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->showMaximized();
  return window;
}

// --- one window ---------------------------------------------------------------------------------

frmPrintPreview::frmPrintPreview(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmPrintPreview"));
  setWindowTitle(QStringLiteral("打印预览"));
  // Changing the flags hides a window that is already visible, so this belongs here, before
  // anything is shown.
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  // Has to come before Open, which fills the pane, the zoom box and the labels created here.
  BuildControls();
  State().open = this;
  Open();
}

frmPrintPreview::~frmPrintPreview() = default;

void frmPrintPreview::BuildControls() {
  Paper::Paint(this);
  fraButton = new QFrame(this);
  fraButton->setObjectName(QStringLiteral("fraButton"));
  Paper::Paint(fraButton);
  auto* strip = new QHBoxLayout(fraButton);
  strip->setContentsMargins(6, 4, 6, 4);

  // Adds each button to the strip as it is made, so the order of the calls below is the order on
  // screen from left to right.
  auto button = [&](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, fraButton);
    b->setObjectName(QLatin1String(name));
    // Inside a dialog push buttons are auto-default, and Enter in a page box could then press one
    // of them, printing or closing by accident.
    b->setAutoDefault(false);
    strip->addWidget(b);
    return b;
  };
  btnPreviousPage = button("btnPreviousPage", QStringLiteral("上页(&P)"));
  btnNextPage = button("btnNextPage", QStringLiteral("下页(&N)"));
  cmbZoom = new QComboBox(fraButton);
  cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
  cmbZoom->addItems({QStringLiteral("300%"), QStringLiteral("250%"), QStringLiteral("200%"), QStringLiteral("150%"),
                     QStringLiteral("100%"), QStringLiteral("80%"), QStringLiteral("50%"), QStringLiteral("30%"),
                     QStringLiteral("10%")});
  strip->addWidget(cmbZoom);
  cmdPrintSetup = button("cmdPrintSetup", QStringLiteral("打印设置(&S)"));
  btnClose = button("btnClose", QStringLiteral("关闭(F12)"));
  lblPage = new QLabel(fraButton);
  lblPage->setObjectName(QStringLiteral("lblPage"));
  lblPage->setMinimumWidth(60);
  lblPage->setAlignment(Qt::AlignCenter);
  strip->addWidget(lblPage);
  btnPrint = button("btnPrint", QStringLiteral("打印(F11)"));

  fraRange = new QFrame(fraButton);
  fraRange->setObjectName(QStringLiteral("fraRange"));
  Paper::Paint(fraRange);
  auto* range = new QHBoxLayout(fraRange);
  range->setContentsMargins(8, 0, 0, 0);
  const QString options[3] = {QStringLiteral("所有页"), QStringLiteral("当前页"), QStringLiteral("范围从")};
  for (int i = 0; i < 3; ++i) {
    Option1[i] = new QRadioButton(options[i], fraRange);
    Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    Paper::Paint(Option1[i]);
    range->addWidget(Option1[i]);
    connect(Option1[i], &QRadioButton::toggled, this, [this](bool on) {
      if (on) RangeChosen();
    });
  }
  for (int i = 0; i < 2; ++i) {
    txtPage[i] = new QLineEdit(QStringLiteral("1"), fraRange);
    txtPage[i]->setObjectName(QStringLiteral("txtPage_%1").arg(i));
    txtPage[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtPage[i]->setFixedWidth(40);
    // Only digits can be typed; pasted text goes through the same filter.
    txtPage[i]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtPage[i]));
    ModCommon::LimitTyping(txtPage[i], 3);
    txtPage[i]->setEnabled(false);
    // Sends the focus events of the two page boxes through eventFilter, where the range is checked
    // on leaving.
    txtPage[i]->installEventFilter(this);
    range->addWidget(txtPage[i]);
    if (i == 0) {
      lblTo = new QLabel(QStringLiteral("到"), fraRange);
      lblTo->setObjectName(QStringLiteral("lblTo"));
      range->addWidget(lblTo);
    }
  }
  // This fires toggled and so runs RangeChosen, which reads Option1[2] and both page boxes. It
  // therefore has to stay below the two loops that create them.
  Option1[0]->setChecked(true);
  strip->addWidget(fraRange);
  strip->addStretch(1);
  lblPrinter = new QLabel(fraButton);
  lblPrinter->setObjectName(QStringLiteral("lblPrinter"));
  strip->addWidget(lblPrinter);

  SP = new PrintPreviewPane(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(fraButton);
  layout->addWidget(SP, 1);

  connect(btnPreviousPage, &QPushButton::clicked, this, &frmPrintPreview::PreviousPage);
  connect(btnNextPage, &QPushButton::clicked, this, &frmPrintPreview::NextPage);
  // activated comes only from a choice made by the user. Setting the text in code, as Open does,
  // does not reach ZoomChosen, which is why Open sets the pane's zoom itself.
  connect(cmbZoom, &QComboBox::activated, this, &frmPrintPreview::ZoomChosen);
  connect(cmdPrintSetup, &QPushButton::clicked, this, &frmPrintPreview::OpenPrintSetup);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  connect(btnPrint, &QPushButton::clicked, this, &frmPrintPreview::PrintPages);
  // The window sees its function keys before any of its controls.
  connect(new QShortcut(QKeySequence(Qt::Key_F11), this), &QShortcut::activated, this, &frmPrintPreview::PrintPages);
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this, &QDialog::close);
  // Covers page changes that do not start at the two paging buttons, so the counter and the
  // buttons follow the pane in those cases too.
  connect(SP, &PrintPreviewPane::currentPageChanged, this, [this] {
    UpdatePageCount();
    ApplyButtonRule();
  });
  resize(900, 650);
}

// Every step stands on its own: one that cannot be done leaves the others to run.
void frmPrintPreview::Open() {
  // May be null. The margins are then skipped, but the pane is still bound, to no grid, and the
  // controls are still set.
  GridModel* grid = SheetPrint();
  if (grid != nullptr) {
    grid->Print().PrintAllPages();
    Grid::PrintSettings& print = grid->Print();
    // Overwrites the margins the grid had, including those confirmed in frmPrintSetup during an
    // earlier window. If PrintMargin was never called, all four become 0.
    print.marginTop = State().marginTwips[0];
    print.marginLeft = State().marginTwips[1];
    print.marginRight = State().marginTwips[2];
    print.marginBottom = State().marginTwips[3];
  }
  SP->Bind(grid);
  SP->SetZoomPercent(100);
  cmbZoom->setCurrentText(QStringLiteral("100%"));
  btnPreviousPage->setEnabled(false);
  // A first setting only; ApplyButtonRule has the last word. With no pages, 0 != 1 would switch
  // the button on here, and the rule switches it off again.
  btnNextPage->setEnabled(SP->PageCount() != 1);
  ApplyButtonRule();
  UpdatePageCount();
  ShowPrinterState();
}

// Without a printer the window stays usable, since PrintPages then offers a PDF file. A printer
// that reports no name leaves the label empty.
void frmPrintPreview::ShowPrinterState() {
  if (PrintDevice::HasPrinter()) {
    const QString name = PrintDevice::Printer().printerName();
    lblPrinter->setText(name.isEmpty() ? QString() : QStringLiteral("打印机：") + name);
  } else {
    lblPrinter->setText(QStringLiteral("未连接打印机，可打印到PDF文件"));
  }
}

void frmPrintPreview::UpdatePageCount() {
  lblPage->setText(QString::number(SP->CurrentPage()) + QLatin1Char('/') + QString::number(SP->PageCount()));
}

void frmPrintPreview::ApplyButtonRule() {
  const int count = SP->PageCount();
  // Handled apart so that Previous is off without pages, whatever current page the pane reports.
  // With 5 pages, page 1 allows only Next, page 3 both and page 5 only Previous.
  if (count == 0) {
    btnNextPage->setEnabled(false);
    btnPreviousPage->setEnabled(false);
    return;
  }
  btnNextPage->setEnabled(SP->CurrentPage() < count);
  btnPreviousPage->setEnabled(SP->CurrentPage() > 1);
}

void frmPrintPreview::PreviousPage() {
  // Moves by as many pages as the pane shows at once: with 2 on display, page 5 leads to page 3.
  // NextPage does the same forwards.
  if (SP->CurrentPage() > 1) SP->SetCurrentPage(SP->CurrentPage() - SP->PagesShown());
  ApplyButtonRule();
}

void frmPrintPreview::NextPage() {
  if (SP->CurrentPage() < SP->PageCount()) SP->SetCurrentPage(SP->CurrentPage() + SP->PagesShown());
  ApplyButtonRule();
}

void frmPrintPreview::ZoomChosen(int index) {
  QString text = cmbZoom->itemText(index);
  // Drops the percent sign, so "150%" becomes 150. An item added to the list has to keep the form
  // of digits and one closing sign, or toInt gives 0.
  text.chop(1);
  SP->SetZoomPercent(text.toInt());
}

// Called by whichever option was just switched on, so leaving the range option also comes through
// here and disables the boxes again.
void frmPrintPreview::RangeChosen() {
  const bool range = Option1[2]->isChecked();
  txtPage[0]->setEnabled(range);
  txtPage[1]->setEnabled(range);
  if (range) txtPage[0]->setFocus();
}

// Equal numbers are a valid range of one page. With 5 pages, 2 to 4 passes, while 4 to 2, 0 to 3
// and 3 to 6 are refused. toInt yields 0 for a number too large for int, which is refused as well.
QString frmPrintPreview::RangeError() const {
  const QString first = txtPage[0]->text().trimmed();
  const QString last = txtPage[1]->text().trimmed();
  if (first.isEmpty() || last.isEmpty()) return QStringLiteral("页数不能为空！");
  const int from = first.toInt();
  const int to = last.toInt();
  if (from <= 0 || to <= 0 || from > to || to > SP->PageCount()) return QStringLiteral("请填写正确打印页数");
  return QString();
}

// Only reports the error: the focus still moves on, because the event is passed to the base class
// and not swallowed. The range option must be chosen, so the unused boxes raise no message.
bool frmPrintPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && (watched == txtPage[0] || watched == txtPage[1]) &&
      Option1[2]->isChecked() &&
      ModLeaveChecks::IsLeaving(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event))) {
    const QString error = RangeError();
    if (!error.isEmpty()) ModCommon::ShowMsg(error, Msg::OKOnly);
  }
  return QDialog::eventFilter(watched, event);
}

void frmPrintPreview::PrintPages() {
  GridModel* grid = SheetPrint();
  if (grid == nullptr || SP->PageCount() == 0) {
    ModCommon::ShowMsg(QStringLiteral("对不起，没有要打印的数据!"));
    return;
  }
  // Checked again although eventFilter does so on leaving a box: F11 can start the print while the
  // cursor is still in one. It also comes before the print settings are touched, so a refusal
  // leaves them as they were.
  if (Option1[2]->isChecked()) {
    const QString error = RangeError();
    if (!error.isEmpty()) {
      ModCommon::ShowMsg(error, Msg::OKOnly);
      return;
    }
  }
  // From here on the grid's settings carry the chosen range, so each path must run on to the
  // PrintAllPages at the end. An early return in between would leave the range behind for the next
  // print.
  Grid::PrintSettings& print = grid->Print();
  if (Option1[1]->isChecked()) {
    print.range = Grid::PrintSettings::Range::Pages;
    print.firstPage = print.lastPage = SP->CurrentPage();
  } else if (Option1[2]->isChecked()) {
    print.range = Grid::PrintSettings::Range::Pages;
    print.firstPage = txtPage[0]->text().trimmed().toInt();
    print.lastPage = txtPage[1]->text().trimmed().toInt();
  } else {
    print.PrintAllPages();
  }

  // Declining the question or cancelling the file choice calls neither print function and leaves
  // this as constructed.
  PrintDevice::Outcome outcome;
  QString pdfPath;
  if (PrintDevice::HasPrinter()) {
    // Needs a name, as a temporary would restore the cursor at once. The block ends before any
    // message appears, so the user answers with the normal cursor.
    const WaitCursor wait;
    outcome = PrintDevice::PrintOnSharedPrinter(*grid);
  } else if (ModCommon::ShowMsg(QStringLiteral("没有可用的打印机，是否打印到PDF文件？"), Msg::YesNo | Msg::Question) ==
             Msg::Yes) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the system names no documents folder or the named one
    // does not exist.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    const QString suggested = QDir(folder).filePath(
        QStringLiteral("打印_") + Platform::Now().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".pdf"));
    pdfPath = DesktopPorts::ChooseSaveFile(QStringLiteral("打印到PDF文件"), suggested, QStringLiteral("PDF 文件 (*.pdf)"));
    if (!pdfPath.isEmpty()) {
      const WaitCursor wait;
      outcome = PrintDevice::PrintGridToPdf(*grid, pdfPath, PrintDevice::Printer().pageLayout().pageSize());
    }
  }
  // An empty pdfPath here means the printer was used, since the PDF route prints only with a path
  // chosen.
  if (outcome.ok) {
    // A print to the printer ends with the program's customary notice; a file written in its place
    // is news the user goes on with (where to find it), told as information, not as a warning.
    if (pdfPath.isEmpty()) {
      ModCommon::ShowMsg(QStringLiteral("打印结束。"), Msg::OKOnly | Msg::Exclamation);
    } else {
      ModCommon::ShowMsg(QStringLiteral("打印结束。\n文件：") + QDir::toNativeSeparators(pdfPath),
                         Msg::OKOnly | Msg::Information);
    }
  } else if (!outcome.error.isEmpty()) {
    ModCommon::ShowMsg(QStringLiteral("打印失败：") + outcome.error, Msg::OKOnly | Msg::Exclamation);
  }
  print.PrintAllPages();
}

void frmPrintPreview::OpenPrintSetup() {
  {
    // The block destroys the setup dialog before the pane is bound again. The result of exec() is
    // not looked at: after a cancel the preview is rebuilt too and returns to page 1.
    frmPrintSetup setup(this);
    setup.SetSheetPrint(SheetPrint());
    setup.exec();
  }
  SP->Bind(SheetPrint());
  SP->SetCurrentPage(1);
  btnPreviousPage->setEnabled(false);
  btnNextPage->setEnabled(SP->PageCount() != 1);
  ApplyButtonRule();
  UpdatePageCount();
}

void frmPrintPreview::keyPressEvent(QKeyEvent* event) {
  // The shortcuts take F11 and F12 while the window is active; a key sent to the window itself
  // lands here.
  if (event->key() == Qt::Key_F11) {
    PrintPages();
    return;
  }
  if (event->key() == Qt::Key_F12) {
    close();
    return;
  }
  // Enter must not close the window as a dialog's default button would.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  // Escape still arrives here, and QDialog closes the window on it.
  QDialog::keyPressEvent(event);
}
