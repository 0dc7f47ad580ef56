/*
 * Lists the depreciation due in the account set's current period, previews the voucher lines that
 * follow from it and starts the booking. The constructor builds the widgets, reads year and period
 * once, then fills the upper grid and after it the lower one. That order matters: the first fill
 * sets the booking button by the number of due cards, and the second can only switch it off.
 * Figures, messages and the voucher itself come from ModDepreciation; the window holds just the
 * year, the period and the mode_ flag.
 */
#include "assets/ui/frmGDZCJTZJ.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "accountsets/AccountWrap.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "assets/Depreciation.h"
#include "assets/DepreciationSheets.h"
#include "assets/StandingRuns.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"

namespace {

// Moves the grid from the dialog into a titled frame, which owns it from then on; the frame
// belongs to parent, so nothing here is deleted by hand.
QGroupBox* GDZCJTZJFrame(const char* name, const QString& title, SpreadGrid* grid, QWidget* parent) {
  auto* frame = Paper::Named(new QGroupBox(title, parent), name);
  Paper::Paint(frame);
  grid->setParent(frame);
  (new QVBoxLayout(frame))->addWidget(grid);
  return frame;
}

}  // namespace

frmGDZCJTZJ::frmGDZCJTZJ(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmGDZCJTZJ"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Paper::Paint(this);
  Build();
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  // Taken before the fills, so that the title, both lists and the question before booking speak of
  // the same month.
  period_ = set.GetCurrentRange(true);
  year_ = set.GetYear().toInt();
  setWindowTitle(QStringLiteral("固定资产计提折旧（") + ModAccountWrap::PeriodName(year_, period_) + QStringLiteral("）"));
  SetSpread1Data();
  SetSpread2Data();
  setWindowIcon(ModCommon::GetIcon());
  ModColor::SetFormColor(this);
  ModCommon::CenterForm(this);
  ModWindows::Register(this);
}

const GridModel& frmGDZCJTZJ::Cards() const { return fpSpread1->Model(); }
const GridModel& frmGDZCJTZJ::Lines() const { return fpSpread2->Model(); }

void frmGDZCJTZJ::Build() {
  fpSpread1 = Paper::Named(new SpreadGrid(this), "fpSpread1");
  fpSpread2 = Paper::Named(new SpreadGrid(this), "fpSpread2");
  for (SpreadGrid* grid : {fpSpread1, fpSpread2}) grid->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  ModDepreciationSheets::SetupCardGrid(fpSpread1->Model());
  ModDepreciationSheets::SetupLineGrid(fpSpread2->Model());
  QGroupBox* upper = GDZCJTZJFrame("Frame1", QStringLiteral("本期固定资产的计提折旧数据"), fpSpread1, this);
  QGroupBox* lower = GDZCJTZJFrame("Frame2", QStringLiteral("生成折旧凭证数据"), fpSpread2, this);

  cmdCreateBill = Paper::Named(new QPushButton(QStringLiteral("生成计提折旧凭证(&C)"), this), "cmdCreateBill");
  cmdCancel = Paper::Named(new QPushButton(QStringLiteral("关闭(F12)"), this), "cmdCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {cmdCreateBill, cmdCancel}) {
    // QDialog lets Enter press an auto-default button; with this off, a stray Enter does not start
    // the booking.
    button->setAutoDefault(false);
    button->setMinimumWidth(ModCommon::TwipsToPixels(1500));
    buttons->addWidget(button);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(6);
  layout->addWidget(upper, 3);
  layout->addWidget(lower, 2);
  layout->addLayout(buttons);
  setFixedSize(ModCommon::TwipsToPixels(8700), ModCommon::TwipsToPixels(7200));

  connect(cmdCreateBill, &QPushButton::clicked, this, &frmGDZCJTZJ::CreateDepreciationBill);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  ModDialogKeys::CloseKeys(this, [this] { reject(); });
}

void frmGDZCJTZJ::SetSpread1Data() {
  const std::optional<std::vector<ModDepreciation::DueCard>> cards = ModDepreciation::DueCards(year_, period_);
  if (!cards) ModCommon::ShowInternalError();
  ModDepreciationSheets::FillCardGrid(cards ? *cards : std::vector<ModDepreciation::DueCard>{}, fpSpread1->Model());
  // An unread list is filled as an empty one, so a failed read also ends with the button off.
  cmdCreateBill->setEnabled(fpSpread1->Model().RowCount() > 0);
}

void frmGDZCJTZJ::SetSpread2Data() {
  const std::optional<std::vector<ModDepreciation::Line>> lines = ModDepreciation::VoucherLines(year_, period_);
  if (!lines) {
    // No lines to offer: an incomplete voucher must not be booked.
    ModCommon::ShowInternalError();
    ModDepreciationSheets::FillLineGrid({}, fpSpread2->Model());
    cmdCreateBill->setEnabled(false);
    return;
  }
  const std::optional<QString> missing = ModDepreciation::MissingAccountMessage(*lines);
  // Three answers are told apart: no value means the check itself failed, a text is the message to
  // show, and an empty text lets the fill go on.
  if (!missing || !missing->isEmpty()) {
    if (!missing) ModCommon::ShowInternalError();
    else ModCommon::ShowMsg(*missing);
    mode_ = false;
    return;
  }
  const std::optional<QString> parent = ModDepreciation::ParentAccountMessage(year_, period_);
  // Read the same way as the check above and asked only once that one has passed; a stop at either
  // leaves the lower grid unfilled.
  if (!parent || !parent->isEmpty()) {
    if (!parent) ModCommon::ShowInternalError();
    else ModCommon::ShowMsg(*parent);
    mode_ = false;
    return;
  }
  ModDepreciationSheets::FillLineGrid(*lines, fpSpread2->Model());
}

void frmGDZCJTZJ::CreateDepreciationBill() {
  // Said before the voucher is made, while the month can still be left as it is.
  if (!ModStandingRuns::ConfirmRun(year_, period_)) return;
  // Handed neither rows nor period: the grids are a preview, not the source of the voucher.
  ModDepreciation::Generate();
}
