/*
 * Drives the print preview and print setup windows through their own buttons, boxes and keys, then
 * checks the grid's print settings, the prompted messages and the PDF files written. The preview
 * takes its grid and margins from static setters, so SetUp calls them, and installs the printer
 * probe and save dialog, before a test builds its window. Prints go to files in a temporary
 * folder, where their pages are counted. A modal window blocks the call that opens it, so a zero
 * timer queued beforehand works it from inside its event loop.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

#include "grid/ui/ModPrintReport.h"
#include "grid/ui/PrintDevice.h"
#include "grid/ui/PrintPreviewPane.h"
#include "grid/ui/frmPrintPreview.h"
#include "grid/ui/frmPrintSetup.h"
#include "report/DesktopPorts.h"
#include "report/GridModel.h"
#include "report/ReportPrintStyle.h"
#include "support/PdfText.h"
#include "support/RefusedWrites.h"
#include "support/ReportGridSample.h"
#include "support/TempProgramFolder.h"

namespace {

// The title 科目余额表 in this header is the text the current-page test looks for in the printed PDF.
const QString kHeader = QStringLiteral(
    "/fn\"Arial\"/fz\"27\"/fb1/fi0/fu0/fk0/fs1/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs2"
    "/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs3/f1/c科目余额表/n/n/f2/c会计期间：2009年3期"
    "/n/f2/n/f2/l    制表单位：测试账套/r单位：元    ");

// The search matches class and object name together, so a widget of that name but another class
// counts as not found. EXPECT_NE records the missing name without ending the test, and the null
// pointer still goes back to the caller.
template <typename T>
T* PrintPreviewFind(QWidget* window, const char* name) {
  T* widget = window->findChild<T*>(QLatin1String(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// A file that cannot be opened gives -1, which no expected page count equals, so a print that
// wrote nothing fails the comparison.
int PdfPageCount(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? PdfText::PageCount(file.readAll()) : -1;
}

// A preview of the 200-row report with the scripted prompter, a printer probe and a save dialog
// that answers with a file in the temporary folder.
class frmPrintPreviewTest : public TempProgramFolder {
 protected:
  // The base class goes first because PathOf names files in the folder it prepares. The probe and
  // the save dialog read hasPrinter_ and pdfAnswer_ through the captured this when they are
  // called, so a test may change either value after SetUp.
  void SetUp() override {
    TempProgramFolder::SetUp();
    ReportGridSample::Fill(grid_);
    ModPrintReport::ApplyReportStyle(grid_, kHeader, QString(), true, 2);
    PrintDevice::SetPrinterProbe([this] { return hasPrinter_; });
    DesktopPorts::SetSaveFileChooser([this](const QString&, const QString&, const QString&) { return pdfAnswer_; });
    // The printer object outlives the test, so its format is saved before PDF output is forced on
    // it.
    savedFormat_ = PrintDevice::Printer().outputFormat();
    PrintDevice::Printer().setOutputFormat(QPrinter::PdfFormat);
    PrintDevice::Printer().setOutputFileName(PathOf(QStringLiteral("printer.pdf")));
    pdfAnswer_ = PathOf(QStringLiteral("打印.pdf"));
    frmPrintPreview::SetSheetPrint(&grid_);
    // The margins are inches in the order top, left, right, bottom. A twip is 1/1440 inch, so 0.3
    // becomes 432, 0.2 becomes 288, 0.1 becomes 144 and 0.5 becomes 720.
    frmPrintPreview::PrintMargin(0.3, 0.2, 0.1, 0.5);
  }
  // Both callbacks hold this, so they are replaced by empty ones before the fixture is destroyed,
  // and the preview's pointer to grid_ is withdrawn for the same reason. The saved format is
  // restored after the file name is cleared, so it is the last setting made on the printer.
  void TearDown() override {
    PrintDevice::SetPrinterProbe({});
    DesktopPorts::SetSaveFileChooser({});
    PrintDevice::Printer().setOutputFileName(QString());
    PrintDevice::Printer().setOutputFormat(savedFormat_);
    frmPrintPreview::SetSheetPrint(nullptr);
    TempProgramFolder::TearDown();
  }

  GridModel grid_;
  bool hasPrinter_ = true;
  QString pdfAnswer_;
  QPrinter::OutputFormat savedFormat_ = QPrinter::NativeFormat;
};

TEST_F(frmPrintPreviewTest, OpensOnPageOneAndPagesThroughTheReport) {
  frmPrintPreview window;
  window.show();
  PrintPreviewPane* pane = window.Preview();
  const int pages = pane->PageCount();
  // Three pages or more make page 2 a middle page, distinct from both the first page and the last
  // one reached by the loop below.
  ASSERT_GT(pages, 2);
  auto* previous = PrintPreviewFind<QPushButton>(&window, "btnPreviousPage");
  auto* next = PrintPreviewFind<QPushButton>(&window, "btnNextPage");
  auto* counter = PrintPreviewFind<QLabel>(&window, "lblPage");
  EXPECT_EQ(window.windowTitle(), QStringLiteral("打印预览"));
  EXPECT_EQ(counter->text(), QStringLiteral("1/%1").arg(pages));
  EXPECT_FALSE(previous->isEnabled());
  EXPECT_TRUE(next->isEnabled());
  // The margins the caller gave reach the grid as twips.
  EXPECT_DOUBLE_EQ(grid_.Print().marginTop, 432);
  EXPECT_DOUBLE_EQ(grid_.Print().marginLeft, 288);
  EXPECT_DOUBLE_EQ(grid_.Print().marginRight, 144);
  EXPECT_DOUBLE_EQ(grid_.Print().marginBottom, 720);

  next->click();
  EXPECT_EQ(counter->text(), QStringLiteral("2/%1").arg(pages));
  EXPECT_TRUE(previous->isEnabled());
  while (next->isEnabled()) next->click();
  // arg() fills both %1 marks, so a report of five pages would read 5/5. The loop before this ends
  // when the next button disables itself.
  EXPECT_EQ(counter->text(), QStringLiteral("%1/%1").arg(pages));
  previous->click();
  EXPECT_EQ(pane->CurrentPage(), pages - 1);

  auto* zoom = PrintPreviewFind<QComboBox>(&window, "cmbZoom");
  EXPECT_EQ(zoom->currentText(), QStringLiteral("100%"));
  // findText matches the whole text by default, so "10%" does not find "100%". Setting the index
  // from code does not emit activated, which Qt keeps for a user's choice, so the test emits it by
  // hand.
  zoom->setCurrentIndex(zoom->findText(QStringLiteral("10%")));
  Q_EMIT zoom->activated(zoom->currentIndex());
  EXPECT_EQ(pane->ZoomPercent(), 10);
}

// The window is not shown here, so the counter and both buttons must already be right once it is
// constructed.
TEST_F(frmPrintPreviewTest, AOnePageGridOpensWithBothPageButtonsDisabled) {
  GridModel small(3, 2);
  small.SetText(1, 1, QStringLiteral("一页"));
  frmPrintPreview::SetSheetPrint(&small);
  frmPrintPreview window;
  EXPECT_EQ(PrintPreviewFind<QLabel>(&window, "lblPage")->text(), QStringLiteral("1/1"));
  EXPECT_FALSE(PrintPreviewFind<QPushButton>(&window, "btnPreviousPage")->isEnabled());
  EXPECT_FALSE(PrintPreviewFind<QPushButton>(&window, "btnNextPage")->isEnabled());
}

// The page boxes stay disabled until the range option is chosen. Each bad pair must then bring up
// exactly one message, and after all of them no output file may exist and the grid's range must
// still be All.
TEST_F(frmPrintPreviewTest, ABadPageRangeIsRefusedAndNothingPrints) {
  frmPrintPreview window;
  window.show();
  const int pages = window.Preview()->PageCount();
  auto* range = PrintPreviewFind<QRadioButton>(&window, "Option1_2");
  auto* from = PrintPreviewFind<QLineEdit>(&window, "txtPage_0");
  auto* to = PrintPreviewFind<QLineEdit>(&window, "txtPage_1");
  EXPECT_FALSE(from->isEnabled());
  range->click();
  EXPECT_TRUE(from->isEnabled());
  EXPECT_TRUE(to->isEnabled());

  struct Case {
    QString from;
    QString to;
    QString message;
  };
  // Three pairs are numbers that make no valid range: reversed, starting below page 1, and ending
  // one past the last page. The other two have a blank box, which gets a different message; a
  // single space counts as blank.
  const Case cases[] = {
      {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("请填写正确打印页数")},
      {QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("请填写正确打印页数")},
      {QStringLiteral("1"), QString::number(pages + 1), QStringLiteral("请填写正确打印页数")},
      {QString(), QStringLiteral("1"), QStringLiteral("页数不能为空！")},
      {QStringLiteral("1"), QStringLiteral(" "), QStringLiteral("页数不能为空！")},
  };
  for (const Case& c : cases) {
    // Clearing first means the comparison below sees this pair's messages alone, so an extra
    // prompt would fail it as well as a wrong one.
    prompter.Clear();
    from->setText(c.from);
    to->setText(c.to);
    PrintPreviewFind<QPushButton>(&window, "btnPrint")->click();
    EXPECT_EQ(prompter.Texts(), QStringList{c.message}) << c.from.toStdString() << "-" << c.to.toStdString();
  }
  EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("printer.pdf"))));
  EXPECT_EQ(grid_.Print().range, Grid::PrintSettings::Range::All);
}

// Two clicks lead from page 1 to page 3, and F11 prints with the current-page option chosen. The
// narrowed range must not stay in the grid's settings afterwards, and the preview must still stand
// on page 3.
TEST_F(frmPrintPreviewTest, TheCurrentPagePrintsAloneAndTheRangeGoesBackToAllPages) {
  frmPrintPreview window;
  window.show();
  PrintPreviewFind<QPushButton>(&window, "btnNextPage")->click();
  PrintPreviewFind<QPushButton>(&window, "btnNextPage")->click();
  PrintPreviewFind<QRadioButton>(&window, "Option1_1")->click();
  QTest::keyClick(&window, Qt::Key_F11);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("打印结束。"));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
  const QString printed = PathOf(QStringLiteral("printer.pdf"));
  EXPECT_EQ(PdfPageCount(printed), 1);
  const auto texts = PdfText::Pages(printed);
  // These two checks end the test on failure, because front() below needs a list that exists and
  // has an entry.
  ASSERT_TRUE(texts.has_value());
  ASSERT_EQ(texts->size(), 1);
  EXPECT_TRUE(texts->front().contains(QStringLiteral("科目余额表")));
  EXPECT_EQ(grid_.Print().range, Grid::PrintSettings::Range::All);
  EXPECT_EQ(window.Preview()->CurrentPage(), 3);
}

TEST_F(frmPrintPreviewTest, WithoutAPrinterThePreviewSaysSoAndPrintsToAPdfFile) {
  // Set before the window is built, so that its printer label already reflects the missing
  // printer.
  hasPrinter_ = false;
  frmPrintPreview window;
  window.show();
  EXPECT_EQ(PrintPreviewFind<QLabel>(&window, "lblPrinter")->text(), QStringLiteral("未连接打印机，可打印到PDF文件"));
  const int pages = window.Preview()->PageCount();

  // The answer is queued before the click, because the question is asked while the click is being
  // handled. Answering No must leave no file at the chosen path.
  prompter.Answer(Msg::No);
  PrintPreviewFind<QPushButton>(&window, "btnPrint")->click();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("没有可用的打印机，是否打印到PDF文件？")});
  EXPECT_FALSE(QFile::exists(pdfAnswer_));

  prompter.Clear();
  prompter.Answer(Msg::Yes);
  PrintPreviewFind<QPushButton>(&window, "btnPrint")->click();
  // The first text is again the question and the second is the result, which names the file with
  // the platform's own separators.
  ASSERT_EQ(prompter.Texts().size(), 2);
  EXPECT_EQ(prompter.Texts()[1], QStringLiteral("打印结束。\n文件：") + QDir::toNativeSeparators(pdfAnswer_));
  EXPECT_EQ(prompter.Messages()[1].icon, Msg::Information);
  EXPECT_EQ(PdfPageCount(pdfAnswer_), pages);
}

TEST_F(frmPrintPreviewTest, AFailedPrintIsReportedInsteadOfFinished) {
  // The folder in this path was not created, so the output file cannot be opened. Only the start
  // of the message is compared, since the reason that follows it can differ.
  PrintDevice::Printer().setOutputFileName(PathOf(QStringLiteral("no folder/printer.pdf")));
  frmPrintPreview window;
  window.show();
  PrintPreviewFind<QPushButton>(&window, "btnPrint")->click();
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_TRUE(prompter.Texts()[0].startsWith(QStringLiteral("打印失败："))) << prompter.Texts()[0].toStdString();
}

// A PDF of the chosen name from an earlier print must survive a print that cannot be written (a
// full or read-only volume), and the user must hear of the failure; a print that is written whole
// replaces it. Neither leaves a half-written file beside it. The same holds for the file the
// system's printer dialog sends the printer's output to.
TEST_F(frmPrintPreviewTest, APdfIsReplacedOnlyByAWholeNewOne) {
  const QString folder = PathOf(QStringLiteral("pdf"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QByteArray old("%PDF-1.4 an earlier print\n%%EOF\n");
  // This grid covers a print that does not go on to a second page, alongside the long report.
  GridModel onePage(3, 2);
  onePage.SetText(1, 1, QStringLiteral("一页"));
  const struct {
    const char* name;
    GridModel* grid;
    bool refused;
    bool printerFile;  // the printer's own output file rather than the PDF print without a printer
  } cases[] = {{"refused", &grid_, true, false},
               {"refused-one-page", &onePage, true, false},
               {"written", &grid_, false, false},
               {"printer-refused", &grid_, true, true},
               {"printer-written", &grid_, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frmPrintPreview::SetSheetPrint(c.grid);
    const QString target = QDir(folder).filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
    {
      QFile earlier(target);
      ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
      earlier.write(old);
    }
    // Owner read and write plus group read differ from what a newly created file usually gets, so
    // the check after the print shows whether the replacement took over the old file's
    // permissions.
    const QFileDevice::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(target, kept));
    prompter.Clear();
    hasPrinter_ = c.printerFile;
    // With a printer the output follows the printer's own file name and no question is asked.
    // Without one, the Yes answer and the save dialog lead to the same target.
    if (c.printerFile) {
      PrintDevice::Printer().setOutputFileName(target);
    } else {
      pdfAnswer_ = target;
      prompter.Answer(Msg::Yes);
    }
    frmPrintPreview window;
    window.show();
    const int pages = window.Preview()->PageCount();
    {
      // The refusal object lives only for this block, so it is gone before the target is read back
      // and before the next case writes its earlier file.
      std::optional<RefusedWrites> refuse;
      if (c.refused) refuse.emplace(folder);
      PrintPreviewFind<QPushButton>(&window, "btnPrint")->click();
    }
    // The PDF route asks its question first and so gives two texts, the printer route one; the
    // last text is the outcome in both.
    ASSERT_EQ(prompter.Texts().size(), c.printerFile ? 1 : 2);
    const QString told = prompter.Texts().last();
    QFile printed(target);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray now = printed.readAll();
    if (c.refused) {
      EXPECT_TRUE(told.startsWith(QStringLiteral("打印失败："))) << told.toStdString();
      EXPECT_EQ(now, old) << told.toStdString();
    } else {
      EXPECT_EQ(told, c.printerFile ? QStringLiteral("打印结束。")
                                    : QStringLiteral("打印结束。\n文件：") + QDir::toNativeSeparators(target));
      EXPECT_EQ(PdfText::PageCount(now), pages);
    }
    // Qt reports the current user's rights beside the owner's. Those user bits are masked out
    // because kept holds owner and group bits only.
    EXPECT_EQ(QFile::permissions(target) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), kept);
    // Hidden files are listed too, so a hidden temporary file would be noticed. The targets of all
    // cases are taken off the list, since those of earlier cases are still in the folder; removing
    // a name not there yet does nothing.
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const auto& other : cases) left.removeOne(QString::fromLatin1(other.name) + QStringLiteral(".pdf"));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
  }
}

TEST_F(frmPrintPreviewTest, TheReportEntryShowsThePreviewModallyAndClosesAnOpenOne) {
  auto* leftOpen = frmPrintPreview::ShowModeless(nullptr);
  // QPointer turns null if the window is deleted, so the check at the end can accept either a
  // deleted window or a hidden one.
  QPointer<frmPrintPreview> watch(leftOpen);
  QString counter;
  bool headersPrinted = false;
  // This must be queued before the blocking call below. It reads the counter and the header
  // setting while the preview is open, then closes it with F12 so that the call can return.
  QTimer::singleShot(0, [&] {
    frmPrintPreview* shown = frmPrintPreview::OpenWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isModal());
    counter = shown->findChild<QLabel*>(QStringLiteral("lblPage"))->text();
    headersPrinted = grid_.Print().columnHeaders;
    QTest::keyClick(shown, Qt::Key_F12);
  });
  ModPrintReport::ShowPrintPreviewWithHeaders(grid_, kHeader, QString(), false, 0.5, 0.5, 0.5, 0.5, 2);
  QCoreApplication::processEvents();
  EXPECT_TRUE(watch.isNull() || !watch->isVisible());  // the modeless window was closed first
  EXPECT_TRUE(counter.startsWith(QStringLiteral("1/")));
  EXPECT_TRUE(headersPrinted);
  EXPECT_FALSE(grid_.Print().colour);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(frmPrintPreviewTest, CancellingPrintSetupChangesNothingButGoesBackToPageOne) {
  frmPrintPreview window;
  window.show();
  PrintPreviewFind<QPushButton>(&window, "btnNextPage")->click();
  PrintPreviewFind<QPushButton>(&window, "btnNextPage")->click();
  // This is a copy, so it keeps the old values whatever the dialog does to the grid.
  const Grid::PrintSettings before = grid_.Print();
  QTimer::singleShot(0, [] {
    auto* setup = qobject_cast<frmPrintSetup*>(QApplication::activeModalWidget());
    ASSERT_NE(setup, nullptr);
    // Box 2 is the top margin. Had Cancel written it, the grid would hold 2.00 × 1440 = 2880 twips
    // instead of the 432 from SetUp.
    setup->findChild<QLineEdit*>(QStringLiteral("pagemargin_2"))->setText(QStringLiteral("2.00"));
    setup->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
  });
  PrintPreviewFind<QPushButton>(&window, "cmdPrintSetup")->click();
  EXPECT_DOUBLE_EQ(grid_.Print().marginTop, before.marginTop);
  EXPECT_EQ(grid_.Print().orientation, before.orientation);
  // The preview stood on page 3 before the dialog, so even a cancelled setup moves it back to the
  // start.
  EXPECT_EQ(window.Preview()->CurrentPage(), 1);
  EXPECT_TRUE(PrintPreviewFind<QLabel>(&window, "lblPage")->text().startsWith(QStringLiteral("1/")));
  EXPECT_FALSE(PrintPreviewFind<QPushButton>(&window, "btnPreviousPage")->isEnabled());

  // Confirming portrait lays the pages out again for the narrower paper.
  const int landscapePages = window.Preview()->PageCount();
  QTimer::singleShot(0, [] {
    auto* setup = qobject_cast<frmPrintSetup*>(QApplication::activeModalWidget());
    ASSERT_NE(setup, nullptr);
    setup->findChild<QRadioButton*>(QStringLiteral("porientation_0"))->click();
    setup->findChild<QPushButton*>(QStringLiteral("cmdprint"))->click();
  });
  PrintPreviewFind<QPushButton>(&window, "cmdPrintSetup")->click();
  EXPECT_EQ(grid_.Print().orientation, 1);
  EXPECT_NE(window.Preview()->PageCount(), landscapePages);
}

TEST_F(frmPrintPreviewTest, ScreenshotOfThePreview) {
  frmPrintPreview window;
  window.resize(1100, 760);
  window.show();
  auto* zoom = PrintPreviewFind<QComboBox>(&window, "cmbZoom");
  zoom->setCurrentIndex(zoom->findText(QStringLiteral("50%")));
  Q_EMIT zoom->activated(zoom->currentIndex());
  QCoreApplication::processEvents();
  const QImage shot = window.grab().toImage();
  ASSERT_FALSE(shot.isNull());
  // The picture goes beside the test program rather than into the temporary folder.
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
  QDir().mkpath(folder);
  EXPECT_TRUE(shot.save(folder + QStringLiteral("/frmPrintPreview.png")));
  // A page of paper sits on the darker desk: both show in the picture.
  const QImage page = window.Preview()->RenderPage(1, 72);
  // This pixel lies close to the page's corner, inside the margins, where nothing is printed over
  // the paper.
  EXPECT_EQ(page.pixelColor(2, 2), QColor(Qt::white));
}

// Tests the setup dialog on a grid that gets margins but no report style, so its orientation
// starts at 0.
class frmPrintSetupTest : public ::testing::Test {
 protected:
  void SetUp() override { ModPrintReport::SetMarginsInches(grid_, 0.3, 0.2, 0.1, 0.5); }
  // displayText gives what the box shows to the user, input mask included, where text() could
  // leave out the mask's blanks.
  QString Box(frmPrintSetup& dialog, int index) {
    // The temporary byte array lives until the end of the whole expression, so the pointer stays
    // valid throughout the search.
    return PrintPreviewFind<QLineEdit>(&dialog, QStringLiteral("pagemargin_%1").arg(index).toLatin1().constData())
        ->displayText();
  }
  GridModel grid_;
};

TEST_F(frmPrintSetupTest, ShowsTheMarginsInInchesAndWritesThemBackInTwips) {
  frmPrintSetup dialog;
  dialog.SetSheetPrint(&grid_);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("打印设置"));
  EXPECT_EQ(Box(dialog, 0), QStringLiteral("0.20"));  // 左
  EXPECT_EQ(Box(dialog, 1), QStringLiteral("0.10"));  // 右
  EXPECT_EQ(Box(dialog, 2), QStringLiteral("0.30"));  // 上
  EXPECT_EQ(Box(dialog, 3), QStringLiteral("0.50"));  // 下
  EXPECT_TRUE(
      PrintPreviewFind<QRadioButton>(&dialog, "porientation_0")->isChecked());  // orientation 0 shows as portrait

  PrintPreviewFind<QLineEdit>(&dialog, "pagemargin_0")->setText(QStringLiteral("0.5"));  // "0.5_"
  PrintPreviewFind<QLineEdit>(&dialog, "pagemargin_3")->clear();                         // "_.__"
  PrintPreviewFind<QPushButton>(&dialog, "cmdprint")->click();
  // The short entry 0.5 gives 0.5 × 1440 = 720 and the cleared box counts as 0. The untouched top
  // box shows 0.30 and comes back as the same 432. Confirming also turns the unset orientation 0
  // into 1, portrait.
  EXPECT_DOUBLE_EQ(grid_.Print().marginLeft, 720);
  EXPECT_DOUBLE_EQ(grid_.Print().marginBottom, 0);
  EXPECT_DOUBLE_EQ(grid_.Print().marginTop, 432);
  EXPECT_EQ(grid_.Print().orientation, 1);
}

// The cancelled dialog had landscape chosen and 1.00 typed for the top margin, so a leak would
// show as orientation 2 or 1440 twips. The second dialog confirms the same choice on the same grid
// and must write 2.
TEST_F(frmPrintSetupTest, LandscapeWritesTwoAndCancelChangesNothing) {
  {
    frmPrintSetup dialog;
    dialog.SetSheetPrint(&grid_);
    PrintPreviewFind<QRadioButton>(&dialog, "porientation_1")->click();
    PrintPreviewFind<QLineEdit>(&dialog, "pagemargin_2")->setText(QStringLiteral("1.00"));
    PrintPreviewFind<QPushButton>(&dialog, "cmdCancel")->click();
  }
  EXPECT_EQ(grid_.Print().orientation, 0);
  EXPECT_DOUBLE_EQ(grid_.Print().marginTop, 432);
  frmPrintSetup dialog;
  dialog.SetSheetPrint(&grid_);
  PrintPreviewFind<QRadioButton>(&dialog, "porientation_1")->click();
  PrintPreviewFind<QPushButton>(&dialog, "cmdprint")->click();
  EXPECT_EQ(grid_.Print().orientation, 2);
}

}  // namespace
