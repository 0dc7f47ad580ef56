// The entrusting-unit sheet's window beyond typing and saving: the date picker, printing on one
// page, the export when nothing opens workbooks, and a cell that cannot be saved.

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/CorSheet.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/ui/frmWrapInfo.h"
#include "grid/ui/PrintPreviewPane.h"
#include "grid/ui/SpreadGrid.h"
#include "grid/ui/frmPrintPreview.h"
#include "report/DesktopPorts.h"
#include "report/GridModel.h"
#include "report/XlsxReader.h"
#include "support/AccountSetFolder.h"
#include "support/OpenSet.h"

namespace {

// Drives the entrusting-unit window over an opened 2009 set named abc. SetUp writes and opens that
// set first, since the window and ModCorSheet work on the set that is open. The tests find the
// widgets by object name, fill the grid's model or click in its viewport, and then read the
// outcome from the model, the prompter's recorded texts, an exported workbook or the set's
// database. Where a desktop service would be asked, a lambda answers through DesktopPorts.
class WrapInfoSheetTest : public AccountSetFolder {
 protected:
  void SetUp() override {
    AccountSetFolder::SetUp();
    path = MakeSetFile(QStringLiteral("abc"), 2009);
    WriteSetState(path, 2009, SetState{});
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009)));
  }
  void TearDown() override {
    // The ports are set through static calls and outlive a test, while the chooser installed below
    // captures that test's locals by reference. Emptying them here keeps a later test from calling
    // into variables that are gone.
    DesktopPorts::SetSaveFileChooser({});
    DesktopPorts::SetFileOpener({});
    frmPrintPreview::SetSheetPrint(nullptr);
    AccountSetFolder::TearDown();
  }
  static SpreadGrid* GridOf(frmWrapInfo& sheet) { return sheet.findChild<SpreadGrid*>(QStringLiteral("fpSpread1")); }
  // Takes the 1-based rows and columns that the grid's own model uses and converts them for Qt's
  // 0-based index: (6, 3) becomes index(5, 2). The point is in viewport coordinates, so clicks
  // must be sent to the viewport, not to the grid.
  static QPoint CellCentre(SpreadGrid* grid, int row, int col) {
    return grid->visualRect(grid->model()->index(row - 1, col - 1)).center();
  }
  // Asks for a visible editor because a closed one can remain a child of the viewport until its
  // deferred deletion runs.
  static bool EditorOpen(SpreadGrid* grid) {
    const QList<QLineEdit*> editors = grid->viewport()->findChildren<QLineEdit*>();
    return std::any_of(editors.begin(), editors.end(), [](const QLineEdit* e) { return e->isVisible(); });
  }
  QString path;
};

TEST_F(WrapInfoSheetTest, DoubleClickingTheDateOpensACalendarWhosePickGoesIntoTheCell) {
  frmWrapInfo sheet;
  sheet.resize(1000, 600);
  sheet.show();
  SpreadGrid* grid = GridOf(sheet);
  grid->Model().SetText(6, 3, QStringLiteral("2005-06-18"));
  // Text put straight into the model does not count as an edit. This must hold here, or the
  // changed state checked after the pick would prove nothing.
  ASSERT_FALSE(sheet.IsChanged());
  int doubleClicked = 0;  // row * 10 + column of what the grid saw
  QObject::connect(grid, &SpreadGrid::cellDoubleClicked, [&](int row, int col) { doubleClicked = row * 10 + col; });
  auto doubleClick = [&](int row, int col) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, row, col));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, row, col));
  };

  doubleClick(6, 3);
  auto* calendar = sheet.findChild<QCalendarWidget*>(QStringLiteral("calSetUpDate"));
  ASSERT_NE(calendar, nullptr);
  EXPECT_TRUE(calendar->isVisible());
  EXPECT_EQ(calendar->selectedDate(), QDate(2005, 6, 18));  // it starts on the cell's date
  // The calendar takes the double click: no editor opens over the cell.
  EXPECT_EQ(doubleClicked, 0);
  EXPECT_FALSE(EditorOpen(grid));

  // The QPointer turns null when the calendar is destroyed, so its end can be checked without
  // touching the raw pointer, which dangles by then.
  const QPointer<QCalendarWidget> open(calendar);
  calendar->setSelectedDate(QDate(2009, 3, 1));
  // setSelectedDate does not emit clicked, which Qt sends for a mouse click on a date, so the
  // signal is raised by hand.
  Q_EMIT calendar->clicked(QDate(2009, 3, 1));
  // deleteLater waits for an event loop, and none runs here; without this call the calendar would
  // still exist at the next check.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(open.isNull());
  EXPECT_EQ(grid->Model().Text(6, 3), QStringLiteral("2009-03-01"));
  EXPECT_TRUE(sheet.IsChanged());

  // Any other cell is edited as usual.
  doubleClick(1, 3);
  // Row 1, column 3 gives 1 * 10 + 3 = 13, which also shows that the counter does hear double
  // clicks and that the earlier 0 was no missing connection.
  EXPECT_EQ(doubleClicked, 13);
  EXPECT_EQ(sheet.findChild<QCalendarWidget*>(QStringLiteral("calSetUpDate")), nullptr);
  EXPECT_TRUE(EditorOpen(grid));
}

TEST_F(WrapInfoSheetTest, TheSheetPrintsOnOnePage) {
  frmWrapInfo sheet;
  SpreadGrid* grid = GridOf(sheet);
  grid->Model().SetText(1, 3, QStringLiteral("北京华信商贸有限公司"));
  grid->Model().SetText(11, 3, QStringLiteral("工商银行 0200001509024567890"));
  int pages = -1;
  QImage page;
  QImage window;
  // Queued before the click because click() returns only once the preview is done: the timer fires
  // in the event loop running meanwhile, takes its measurements and closes the window. If no
  // preview is found, the assertion leaves just the lambda, and pages stays -1 and fails below.
  QTimer::singleShot(0, [&] {
    frmPrintPreview* preview = frmPrintPreview::OpenWindow();
    ASSERT_NE(preview, nullptr);
    pages = preview->Preview()->PageCount();
    page = preview->Preview()->RenderPage(1, 60);
    preview->resize(1100, 760);
    QApplication::processEvents();
    window = preview->grab().toImage();
    preview->close();
  });
  sheet.findChild<QPushButton*>(QStringLiteral("CmdPrint"))->click();
  EXPECT_EQ(pages, 1);
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(page.width(), page.height());  // across the page
  // In the middle of the paper, under the centred title.
  const Grid::PrintSettings& print = grid->Model().Print();
  EXPECT_DOUBLE_EQ(print.marginLeft, print.marginRight);
  // At 1440 twips to the inch, 0.7 inch is 1008 twips. Equal margins on both sides centre the
  // sheet.
  EXPECT_GE(print.marginLeft, 0.7 * Grid::PrintSettings::kTwipsPerInch);
  // The pictures are written only when the environment variable names a folder; otherwise the run
  // leaves no images.
  if (const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOTS"); !folder.isEmpty()) {
    QDir().mkpath(folder);
    page.save(folder + QStringLiteral("/frmWrapInfo-print.png"));
    window.save(folder + QStringLiteral("/frmWrapInfo-preview.png"));
  }
}

TEST_F(WrapInfoSheetTest, WithoutASpreadsheetProgramTheExportIsKeptWhereTheUserChoosesWithItsNumbers) {
  QString offered;
  const QString chosen = PathOf(QStringLiteral("委托单位.xlsx"));
  // An opener that returns false stands for a machine where nothing opens workbooks, which is what
  // leads the export to ask the save chooser for a place.
  DesktopPorts::SetFileOpener([](const QString&) { return false; });
  DesktopPorts::SetSaveFileChooser([&](const QString&, const QString& suggested, const QString&) {
    offered = suggested;
    return chosen;
  });
  frmWrapInfo sheet;
  SpreadGrid* grid = GridOf(sheet);
  grid->Model().SetText(1, 3, QStringLiteral("甲公司"));
  grid->Model().SetText(5, 3, QStringLiteral("500"));
  grid->Model().SetText(10, 5, QStringLiteral("100080"));
  grid->SetCurrentCell(1, 3);
  ASSERT_TRUE(sheet.Save());
  // Drops whatever the save reported, so that the exact comparison after the export sees the
  // export's message alone.
  prompter.Clear();

  sheet.findChild<QPushButton*>(QStringLiteral("CmdExport"))->click();
  EXPECT_TRUE(QFileInfo(offered).fileName().startsWith(QStringLiteral("abc委托单位基本信息_"))) << offered.toStdString();
  ASSERT_TRUE(QFileInfo::exists(chosen));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("数据已导出到文件：") + QDir::toNativeSeparators(chosen) +
                                          QStringLiteral("\n本机没有可以打开Excel工作簿的程序。")});
  XlsxReader reader;
  ASSERT_TRUE(reader.Open(chosen)) << reader.Error().toStdString();
  const auto exported = reader.ReadSheet(0);
  ASSERT_TRUE(exported);
  ASSERT_NE(exported->CellAt(5, 3), nullptr);
  // Both values went in as text made of digits, yet 500 at (5, 3) must come out as a number and
  // 100080 at (10, 5) as a string. The type therefore cannot be decided from the digits alone.
  EXPECT_EQ(exported->CellAt(5, 3)->type, XlsxReader::Cell::Type::Number);
  EXPECT_EQ(exported->Value(5, 3), QStringLiteral("500"));
  ASSERT_NE(exported->CellAt(10, 5), nullptr);
  EXPECT_EQ(exported->CellAt(10, 5)->type, XlsxReader::Cell::Type::String);  // a post code is no number
  EXPECT_EQ(exported->Value(1, 3), QStringLiteral("甲公司"));
}

TEST_F(WrapInfoSheetTest, ACellThatCannotBeSavedIsNamedAndGetsTheCursor) {
  frmWrapInfo sheet;
  SpreadGrid* grid = GridOf(sheet);
  // The control character 0x0007 after ordinary text is what makes the save refuse this cell.
  grid->Model().SetText(9, 5, QStringLiteral("朝阳区") + QChar(0x0007));
  // Raised by hand, since SetText alone does not mark the sheet as changed.
  Q_EMIT grid->cellChanged(9, 5);
  // The cursor starts on another cell, so finding it on (9, 5) afterwards shows that the failed
  // save moved it.
  grid->SetCurrentCell(1, 3);
  EXPECT_FALSE(sheet.Save());
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("第9行第5列含有不能保存的控制字符。")});
  EXPECT_EQ(grid->CurrentRow(), 9);
  EXPECT_EQ(grid->CurrentColumn(), 5);
  EXPECT_TRUE(sheet.IsChanged());
}

// Without its workbook (unreadable, or neither it nor the template there) the sheet opens empty;
// saving that would write empty facts over the stored ones.
TEST_F(WrapInfoSheetTest, ASheetWhoseWorkbookCouldNotBeReadNeverSavesOverTheFacts) {
  // Stores a company name through the normal save first, so there is a fact in the database that a
  // wrong save could overwrite.
  ASSERT_TRUE(ModCorSheet::EnsureWorkbook());
  GridModel grid;
  ASSERT_TRUE(ModCorSheet::Load(grid));
  grid.SetText(1, 3, QStringLiteral("旧公司"));
  ASSERT_TRUE(ModCorSheet::Save(grid));
  {
    // The block closes the file, so the bad bytes are written out before the window's constructor
    // reads the workbook.
    QFile broken(ModCorSheet::WorkbookPath());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a workbook");
  }
  prompter.Clear();
  frmWrapInfo sheet;
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("委托单位工作簿无法读取。")});
  SpreadGrid* cells = GridOf(sheet);
  cells->Model().SetText(1, 3, QStringLiteral("新公司"));
  Q_EMIT cells->cellChanged(1, 3);
  prompter.Clear();
  EXPECT_FALSE(sheet.Save());
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("委托单位工作簿无法读取。委托信息没有保存。")});
  // Read from the set's database rather than the window, because the grid already shows the new
  // name.
  EXPECT_EQ(Scalar(path, QStringLiteral("SELECT CON_CoName FROM TBL_ConCorInfo")), QStringLiteral("旧公司"));
  // Closing still asks, and No lets the window go.
  prompter.Clear();
  prompter.Answer(Msg::No);
  EXPECT_TRUE(sheet.close());
}

}  // namespace
