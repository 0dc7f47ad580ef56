#include "auxiliary/ui/frmAssistance.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>

#include "accounts/AccountLookups.h"
#include "accountsets/AccountWrap.h"
#include "widgets/ui/WindowRegistry.h"
#include "auxiliary/Dimensions.h"
#include "auxiliary/ItemAnalysis.h"
#include "auxiliary/ui/frmAssistanceSearch.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "report/BlankZeroCells.h"
#include "report/GridModel.h"

namespace {

constexpr int kColumns = 4;  // the dimension's code and name, debit, credit

// The name column's width in characters, by dimension: party names run longest, though not so
// wide that the amounts leave a window of ordinary size.
double NameWidth(const Auxiliary::Dimension* d) {
  if (!d) return 20.0;
  switch (d->number) {
    case 1: return 32;
    case 2: return 20.87;
    case 3: return 20.5;
    default: return 25.12;
  }
}

QDate ReadDay(const QString& text) { return QDate::fromString(text.left(10), Qt::ISODate); }

}  // namespace

frmAssistance::frmAssistance(QWidget* parent)
    : BookWindow(QStringLiteral("frmAssistance"), QStringLiteral("辅助核算分析结果"),
                 QStringLiteral("LabelStartDateToEndDate"), parent) {
  // Each note goes right after the title, so the account's name goes in before its label.
  LabelACCName = new QLabel;
  LabelACCName->setObjectName(QStringLiteral("LabelACCName"));
  LabelACCName->setTextFormat(Qt::PlainText);
  AddTitleNote(LabelACCName);
  Label1 = new QLabel(QStringLiteral("会计科目："));
  Label1->setObjectName(QStringLiteral("Label1"));
  AddTitleNote(Label1);
}

void frmAssistance::SetupGrid(GridModel& grid) const {
  // Only the chosen dimension's pair of columns is laid out, so that what the grid shows is
  // exactly what the export and the print take.
  const Auxiliary::Dimension* d = Auxiliary::DimensionByCode(fzhsType_);
  grid.SetRowCount(0);
  grid.SetColumnCount(kColumns);
  grid.SetColumnHeaderRows(1);
  const Auxiliary::Dimension& shown = d ? *d : Auxiliary::kDimensions[0];
  grid.SetHeaderTexts(1, {QString::fromUtf16(shown.codeHeading), QString::fromUtf16(shown.nameHeading),
                          QStringLiteral("借方金额"), QStringLiteral("贷方金额")});
  grid.SetColumnWidth(1, 12);
  grid.SetColumnWidth(2, NameWidth(d));
  grid.SetColumnWidth(3, 14);
  grid.SetColumnWidth(4, 14);
}

bool frmAssistance::Fill(GridModel& grid) {
  // Labels first, so that even a failed read shows what was asked for.
  LabelACCName->setText(QStringLiteral("（") + accCode_ + QStringLiteral("）"));
  SetPeriodCaption(Auxiliary::RangeCaption(ReadDay(stDate_), ReadDay(endDate_)));
  const std::optional<QString> name = ModAccount::ReadAccountFullName(accCode_);
  // A damaged year is told, and no window stands for its books under an account without its name.
  if (!name && ModCommon::ToldDamage(QStringLiteral("frmAssistance"))) return false;
  LabelACCName->setText(LabelACCName->text() + name.value_or(QString()));
  if (!Auxiliary::DimensionByCode(fzhsType_)) return true;  // an unknown dimension asks nothing
  const auto items = Auxiliary::ReadItemTotals(
      {fzhsType_, accCode_, ReadDay(stDate_), ReadDay(endDate_), billStatus_});
  if (!items) {
    // A damaged year is told, and no window stands for its books.
    if (ModCommon::ToldDamage(QStringLiteral("frmAssistance"))) return false;
    // The window opens empty; the reason goes to the error log, as every report's failed read does.
    ModLog::WriteErrorLog(QStringLiteral("frmAssistance\t") + Database::LastError() + QLatin1Char('\t') +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    return true;
  }
  const int rows = int(items->size());
  grid.SetRowCount(rows);
  // Totals past ±99,999,999.99 still show in full: a cut figure would be a wrong one.
  if (rows > 0) grid.SetNumberCells({1, 3, rows, 4});
  for (int r = 0; r < rows; ++r) {
    const Auxiliary::ItemTotal& t = (*items)[size_t(r)];
    grid.SetText(r + 1, 1, t.id);
    grid.SetText(r + 1, 2, t.name);
    grid.SetNumber(r + 1, 3, t.debit);
    grid.SetNumber(r + 1, 4, t.credit);
  }
  SetCellStyle(rows);
  ModCommon::BlankZeroCells(grid);
  return true;
}

void frmAssistance::SetCellStyle(int rowCount) {
  GridModel& grid = Sheet();
  if (rowCount <= 0) return;
  for (int row = 2; row <= rowCount; row += 2) grid.SetBackColor({row, 1, row, kColumns}, Grid::MakeRgb(192, 255, 192));
  grid.SetBorder({1, 1, rowCount, kColumns}, Grid::Edge::All, {Grid::LineStyle::Solid, 0});
  grid.SetLocked({1, 1, rowCount, kColumns}, true);
}

QStringList frmAssistance::ExportHeader() const {
  const Auxiliary::Dimension* d = Auxiliary::DimensionByCode(fzhsType_);
  return Auxiliary::ExportHeader(d ? *d : Auxiliary::kDimensions[0]);
}

QString frmAssistance::PrintHeader() const {
  return BookPrint::FontHeader() + QStringLiteral("/f1/c辅助核算分析/n") + QStringLiteral("/f2/n/f2/c") +
         PeriodCaption() + QStringLiteral("/n/f2/n/f2  制表单位：") +
         ModAccountWrap::AccountWrap().GetCurrentWrapName() + QStringLiteral("/r单位：元        /n/f2");
}

std::function<void()> frmAssistance::HandBack() const {
  const Auxiliary::Dimension* d = Auxiliary::DimensionByCode(fzhsType_);
  const int dimension = d ? d->number - 1 : -1;
  const QDate first = ReadDay(stDate_);
  const QDate last = ReadDay(endDate_);
  const int accIndex = accCodeIndex_;
  const bool posted = Auxiliary::PostedOnly(billStatus_);
  return [dimension, first, last, accIndex, posted] {
    frmAssistanceSearch dialog(ModWindows::FindLoaded(QStringLiteral("frmMain")));
    // The dimension first: choosing it refills the account list.
    if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("ComboAssistance")); combo && dimension >= 0)
      combo->setCurrentIndex(dimension);
    if (first.isValid()) dialog.StartDate()->setDate(first);
    if (last.isValid()) dialog.EndDate()->setDate(last);
    // The account list may have changed since: a position it no longer holds leaves the choice open.
    if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("ComboAccCode"));
        combo && accIndex >= 0 && accIndex < combo->count())
      combo->setCurrentIndex(accIndex);
    if (QAbstractButton* option = dialog.BillStatus()->button(posted ? 0 : 1)) option->setChecked(true);
    dialog.exec();
    ModWindows::Unregister(&dialog);
  };
}
