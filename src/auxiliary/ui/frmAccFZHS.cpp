/*
 * Shows the stored balances of one account and dimension as a grid that can be printed and
 * exported. The constructor keeps a copy of the dialog's choice and sets the captions from it;
 * SetupGrid lays out the columns, and Fill turns the choice into a query and writes the rows.
 * HandBack uses the same copy to bring the query dialog back with its earlier settings.
 */
#include "auxiliary/ui/frmAccFZHS.h"

#include <QLabel>
#include <exception>

#include "accountsets/AccountWrap.h"
#include "auxiliary/AuxiliaryReport.h"
#include "auxiliary/ui/frmAssistanceSearch.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "grid/ui/ModPrintReport.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"

namespace {

constexpr int kAccFZHSColumns = 10;  // the tenth stays hidden
constexpr int kShown = 9;
constexpr Grid::Rgb kEvenRow = Grid::MakeRgb(192, 255, 192);

// Blank text means no limit, which differs from period 0; text that is not a number also reads as
// 0, since toInt returns 0 on failure.
std::optional<int> PeriodOf(const QString& text) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  return text.toInt();
}

}  // namespace

frmAccFZHS::frmAccFZHS(const AuxiliaryChoice& choice, QWidget* parent)
    : BookWindow(QStringLiteral("frmAccFZHS"), QStringLiteral("辅助核算余额表"), QStringLiteral("LabelStartDateToEndDate"),
                 parent),
      choice_(choice) {
  LabelACCName = new QLabel(Auxiliary::AccountLabel(choice_.mstrName));
  LabelACCName->setObjectName(QStringLiteral("LabelACCName"));
  AddTitleNote(LabelACCName);
  SetPeriodCaption(
      Auxiliary::PeriodLabel(ModAccountWrap::AccountWrap().GetYear(), choice_.mMinRange, choice_.mMaxRange));
}

QString frmAccFZHS::AccountCaption() const { return LabelACCName->text(); }

void frmAccFZHS::SetupGrid(GridModel& grid) const {
  grid.SetRowCount(0);
  grid.SetColumnCount(kAccFZHSColumns);
  grid.SetColumnHeaderRows(2);
  grid.SetHeaderTexts(1, {QStringLiteral("期间"), QStringLiteral("核算代码"), QStringLiteral("核算名称"),
                          QStringLiteral("期初余额"), QString(), QStringLiteral("本期发生额"), QString(),
                          QStringLiteral("期末余额"), QString(), QString()});
  grid.SetHeaderTexts(2, {QString(), QString(), QString(), QStringLiteral("借方"), QStringLiteral("贷方"),
                          QStringLiteral("借方"), QStringLiteral("贷方"), QStringLiteral("借方"), QStringLiteral("贷方"),
                          QString()});
  // Period, code and name each span both header rows, while columns 4, 6 and 8 each span two
  // columns above their debit and credit headings. The empty header texts are the cells these
  // spans cover.
  for (int c = 1; c <= 3; ++c) grid.AddHeaderSpan(1, c, 2, 1);
  for (int c = 4; c <= 8; c += 2) grid.AddHeaderSpan(1, c, 1, 2);
  const double widths[kShown] = {5, 9, 18, 11, 11, 11, 11, 11, 11};
  // Grid columns count from 1 and the array from 0.
  for (int c = 1; c <= kShown; ++c) grid.SetColumnWidth(c, widths[c - 1]);
  grid.SetColumnHidden(kAccFZHSColumns, true);
  grid.SetNumberCells(Grid::CellRange::Columns(4, 9), Grid::NumberFormat{2, -99999999.99, 99999999.99, true});
}

bool frmAccFZHS::Fill(GridModel& grid) {
  Auxiliary::ReportQuery query;
  query.dimension = choice_.mintSort;
  query.accountCode = choice_.mstrAccCode;
  query.lastPeriod = PeriodOf(choice_.mMaxRange);
  // The first period counts only when a last one is given. "3" and "6" ask for periods 3 to 6, an
  // empty start with "6" asks from 0, and an empty end leaves both unset even if a start was
  // chosen.
  if (query.lastPeriod) query.firstPeriod = PeriodOf(choice_.mMinRange).value_or(0);
  query.hideZero = choice_.mbFlog;
  const auto rows = Auxiliary::ReadReportRows(query);
  if (!rows) {
    // Only a failed read returns false; a query that finds no rows goes on and leaves an empty
    // grid.
    ModCommon::ShowInternalError(Title());
    return false;
  }
  const int count = static_cast<int>(rows->size());
  grid.SetRowCount(count);
  int r = 0;
  for (const Auxiliary::ReportRow& row : *rows) {
    ++r;
    grid.SetText(r, 1, QString::number(row.period));
    grid.SetText(r, 2, row.itemId);
    grid.SetText(r, 3, row.itemName);
    // The order must match the headings of columns 4 to 9: opening, movement and closing, each
    // debit before credit.
    const double amounts[6] = {row.debitOpening,  row.creditOpening, row.debitMovement,
                               row.creditMovement, row.debitClosing,  row.creditClosing};
    for (int k = 0; k < 6; ++k) grid.SetNumber(r, 4 + k, amounts[k]);
    if (r % 2 == 0) grid.SetBackColor(Grid::CellRange::Block(r, 1, r, kAccFZHSColumns), kEvenRow);
  }
  // With no rows the block from 1 to count would be reversed, so it is skipped. The lock takes in
  // the hidden tenth column, the border just the nine shown.
  if (count > 0) {
    grid.SetLocked(Grid::CellRange::Block(1, 1, count, kAccFZHSColumns), true);
    grid.SetBorder(Grid::CellRange::Block(1, 1, count, kShown), Grid::Edge::All,
                   Grid::BorderLine{Grid::LineStyle::Solid, 0});
  }
  // This comes after the loop because it works on the numbers already written.
  grid.BlankZeroNumberCells();
  return true;
}

QStringList frmAccFZHS::ExportHeader() const { return Auxiliary::ExportHeaderRows(); }

QString frmAccFZHS::ExportTitle() const { return Title() + LabelACCName->text(); }

QString frmAccFZHS::PrintHeader() const {
  return BookPrint::FontHeader() + QStringLiteral("/f1/c辅助核算分析/n") + QStringLiteral("/f2/n/f2/c") +
         PeriodCaption() + QStringLiteral("/n/f2/n/f2  制表单位：") +
         ModAccountWrap::AccountWrap().GetCurrentWrapName() + QStringLiteral("/r单位：元        /n/f2");
}

void frmAccFZHS::DoPrint() {
  if (RefusedUnfilled(QStringLiteral("对不起，没有要打印的数据!"))) return;
  // A grid that was filled but found nothing is refused here with the same message.
  if (Sheet().RowCount() == 0) {
    ModCommon::ShowMsg(QStringLiteral("对不起，没有要打印的数据!"));
    return;
  }
  try {
    const Margins m = PrintMargins();
    ModPrintReport::ShowPrintPreview(*Grid(), PrintHeader(), QStringLiteral("    制表人：                      审核人："),
                                     true, m.top, m.left, m.right, m.bottom, 0);
  } catch (const std::exception&) {
    ModCommon::ShowInternalError(Title());
  }
}

std::function<void()> frmAccFZHS::HandBack() const {
  // The choice is copied into the function and this window is not captured, so it can still run
  // after the window is gone.
  const AuxiliaryChoice choice = choice_;
  return [choice] {
    frmAssistanceSearch dialog;
    dialog.Restore(choice);
    dialog.exec();
    // The dialog lives on the stack, so it is unregistered before it is destroyed at the end of
    // this block; otherwise the registry could keep a dangling pointer.
    ModWindows::Unregister(&dialog);
  };
}
