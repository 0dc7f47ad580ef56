// 复制数据到Excel and 打印预览 of the opening-balance window.
#include <QApplication>
#include <QComboBox>

#include "accountsets/AccountWrap.h"
#include "widgets/ui/frmLoading.h"
#include "widgets/ui/WindowHelpers.h"
#include "data/Messages.h"
#include "grid/ui/ModPrintReport.h"
#include "grid/ui/SpreadGrid.h"
#include "opening/OpeningOutput.h"
#include "opening/OpeningPeriod.h"
#include "opening/ui/frmInitialData.h"
#include "report/GridModel.h"
#include "report/ModExcel.h"

void frmInitialData::cmdCopyData_Click() {
  // Commits the open editor and stores a waiting row first, so the figures exported are the ones
  // saved. If the cell refuses its text or the save fails, nothing is exported.
  if (!CommitPending()) return;
  const Opening::SheetKind kind = ShownKind();
  const GridModel& shown = ShownGrid()->Model();
  if (shown.RowCount() == 0) {
    ModCommon::ShowMsg(QStringLiteral("对不起，没有要导出的数据!"));
    return;
  }
  // The month is read once and serves the copy, the headers and the period line, so the three
  // cannot disagree about a January start.
  const int month = Opening::FirstBookMonth();
  const bool january = month == 1;
  // The export reads a copy: the sheet on screen and the user's clipboard stay as they are.
  GridModel copy;
  Opening::CopyForExport(shown, copy, kind, january);
  const QString title = Opening::OutputTitle(kind, ComboSpreadList_->currentText());
  const QString subtitle = Opening::PeriodLine(ModAccountWrap::AccountWrap().GetYear(), month);
  // The counts are read from the copy, not from the sheet on screen, so CopyForExport has to run
  // before this call.
  ModExcel::ExportGrid(copy.RowCount(), copy.ColumnCount(), title, subtitle, Opening::ExportHeader(kind, january), copy);
}

void frmInitialData::cmdPrint_Click() {
  // A failed commit stops here, before the grid is read. The combined sheet and the trial balance
  // have nothing to commit and pass at once.
  if (!CommitPending()) return;
  const Opening::SheetKind kind = ShownKind();
  SpreadGrid* grid = ShownGrid();
  if (grid->Model().RowCount() == 0) {
    ModCommon::ShowMsg(QStringLiteral("对不起，没有要打印的数据!"));
    return;
  }
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  const QString header = Opening::PrintHeader(Opening::OutputTitle(kind, ComboSpreadList_->currentText()), set.GetYear(),
                                              Opening::FirstBookMonth(), set.GetCurrentWrapName());
  // Margins and orientation depend on the sheet kind; unlike the export, the preview is handed the
  // live grid itself.
  const Opening::PrintPage page = Opening::PrintPageOf(kind);
  ModPrintReport::ShowPrintPreview(*grid, header, QString(), true, page.top, page.left, page.right, page.bottom,
                                   page.orientation, this);
}
