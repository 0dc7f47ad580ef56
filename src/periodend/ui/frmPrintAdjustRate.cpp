/*
 * Shows a read-only preview of the exchange adjustment for the current period. The constructor
 * builds the grid and then calls Load, which reads the table and fills the grid before anyone sees
 * the window. A failed read is remembered in read_, and exec then returns without opening the
 * dialog.
 */
#include "periodend/ui/frmPrintAdjustRate.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "accountsets/AccountWrap.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "periodend/AdjustRateReport.h"
#include "report/GridModel.h"

frmPrintAdjustRate::frmPrintAdjustRate(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmPrintAdjustRate"));
  setWindowTitle(QStringLiteral("汇率调整表"));
  ModCommon::MakeFixedDialog(this);

  lblTitle = new QLabel(QStringLiteral("汇率调整表"), this);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  QFont titleFont(QStringLiteral("宋体"));
  titleFont.setPointSize(12);
  titleFont.setBold(true);
  lblTitle->setFont(titleFont);
  lblPeriod = new QLabel(this);
  lblPeriod->setObjectName(QStringLiteral("lblPeriod"));
  lblPeriod->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* Line1 = new QFrame(this);
  Line1->setObjectName(QStringLiteral("Line1"));
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);
  fpAdjustRate = new SpreadGrid(this);
  fpAdjustRate->setObjectName(QStringLiteral("fpAdjustRate"));
  fpAdjustRate->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  fpAdjustRate->setFixedSize(ModCommon::TwipsToPixels(12735), ModCommon::TwipsToPixels(6135));

  auto* heading = new QHBoxLayout;
  heading->addWidget(lblTitle);
  heading->addStretch(1);
  heading->addWidget(lblPeriod);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 8, 6, 6);
  layout->addLayout(heading);
  layout->addWidget(Line1);
  layout->addWidget(fpAdjustRate, 1);
  setFixedSize(ModCommon::TwipsToPixels(12915), ModCommon::TwipsToPixels(6915));

  // Load writes to lblPeriod and fpAdjustRate, so both must exist by now.
  Load();
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

// A caller gets Rejected at once after a failed read, the same result as when the user dismisses
// the window.
int frmPrintAdjustRate::exec() { return read_ ? QDialog::exec() : QDialog::Rejected; }

void frmPrintAdjustRate::Load() {
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  const int current = set.GetCurrentRange(false);
  // Once every period is closed the label names the last one and the table stays empty.
  const int period = current < 1 || current > 12 ? 12 : current;
  lblPeriod->setText(QStringLiteral("会计期间：") + ModAccountWrap::PeriodName(set.GetYear(), period));

  GridModel& grid = fpAdjustRate->Model();
  AdjustRateReport::Table table;
  // With a current period of 13 the label says 12, but nothing is loaded. read_ stays true, so the
  // empty table is still shown.
  if (current >= 1 && current <= 12) {
    const std::optional<AdjustRateReport::Table> loaded = AdjustRateReport::Load(current);
    if (loaded) {
      table = *loaded;
    } else {
      // The only place where read_ drops; the user is told here, so exec need not say anything
      // more.
      read_ = false;
      ModCommon::ShowInternalError(QStringLiteral("期末调汇"));
    }
  }
  // Runs in every case: after a failed read, or outside periods 1 to 12, it gets a default-made
  // table.
  AdjustRateReport::Fill(grid, table);
}
