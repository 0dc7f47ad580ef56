/*
 * Shows the depreciation rows of one closed period in a grid and exports them. The constructor
 * builds the widgets, takes the year from the open account set and offers the closed periods; the
 * choice goes into period_, and SetSpread1Data reads the rows for year_ and period_ into the
 * grid's model. CopyData exports that model as it stands, without another read. period_ has to be
 * set before a read, since SetSpread1Data looks at the field and not at the box.
 */
#include "assets/ui/frmGDZCZJDetail.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "accountsets/AccountWrap.h"
#include "widgets/TabManager.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WaitCursor.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "assets/DepreciationReport.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "report/ModExcel.h"

namespace {

// Window title and heading alike; the heading also titles the export, and Activated hands the
// window title to the tabs.
const QString kGDZCZJDetailCaption = QStringLiteral("固定资产折旧明细表");

}  // namespace

frmGDZCZJDetail::frmGDZCZJDetail(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmGDZCZJDetail"));
  setWindowTitle(kGDZCZJDetailCaption);
  Build();
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  year_ = set.GetYear().toInt();
  LabelYear->setText(QStringLiteral("会计期间：") + set.GetYear() + QStringLiteral("年"));
  const std::optional<std::vector<int>> periods = ModDepreciationReport::ClosedPeriods();
  if (periods) {
    for (const int period : *periods) ComboRange->addItem(QString::number(period));
  }
  // The latest closed period first.
  if (ComboRange->count() > 0) {
    // With periods 3, 4 and 5 the count is 3, so index 2 is selected and period_ becomes 5.
    // Setting the index in code does not emit activated, hence the direct read.
    ComboRange->setCurrentIndex(ComboRange->count() - 1);
    period_ = ComboRange->currentText().toInt();
    SetSpread1Data();
  }
  // activated answers to the user's choice, even when the same period is picked again, which
  // rereads it.
  connect(ComboRange, &QComboBox::activated, this, [this](int index) {
    period_ = ComboRange->itemText(index).toInt();
    SetSpread1Data();
  });
  setWindowIcon(ModCommon::GetIcon());
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

const GridModel& frmGDZCZJDetail::Sheet() const { return fpSpread1->Model(); }

void frmGDZCZJDetail::Build() {
  Paper::Paint(this, Qt::white);
  lblTip = Paper::Named(new QLabel(kGDZCZJDetailCaption, this), "lblTip");
  ModCommon::SetHeadingFont(lblTip);

  Picture1 = Paper::Named(new QWidget(this), "Picture1");
  LabelYear = Paper::Named(new QLabel(Picture1), "LabelYear");
  LabelYear->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ComboRange = Paper::Named(new QComboBox(Picture1), "ComboRange");
  ComboRange->setEditable(false);
  ComboRange->setMinimumWidth(ModCommon::TwipsToPixels(585) + 20);
  Label1 = Paper::Named(new QLabel(QStringLiteral("期"), Picture1), "Label1");
  auto* choice = new QHBoxLayout(Picture1);
  choice->setContentsMargins(0, 0, 0, 0);
  choice->setSpacing(4);
  choice->addWidget(LabelYear);
  choice->addWidget(ComboRange);
  choice->addWidget(Label1);

  linSep = Paper::Named(new QFrame(this), "linSep");
  linSep->setFrameShape(QFrame::HLine);
  linSep->setLineWidth(2);

  fpSpread1 = Paper::Named(new SpreadGrid(this), "fpSpread1");
  fpSpread1->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  ModDepreciationReport::SetupGrid(fpSpread1->Model());

  cmdReturnSearchPage = ModCommon::MakeRowButton("cmdReturnSearchPage", QStringLiteral("关闭(F12)"), this);
  cmdCopyData = ModCommon::MakeRowButton("cmdCopyData", QStringLiteral("复制数据到Excel(&C)"), this);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(0);
  for (QPushButton* button : {cmdReturnSearchPage, cmdCopyData}) buttons->addWidget(button);
  buttons->addStretch(1);

  auto* heading = new QHBoxLayout;
  heading->addWidget(lblTip, 0, Qt::AlignBottom);
  heading->addStretch(1);
  heading->addWidget(Picture1, 0, Qt::AlignBottom);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->setSpacing(5);
  layout->addLayout(heading);
  layout->addWidget(linSep);
  layout->addWidget(fpSpread1, 1);
  layout->addLayout(buttons);

  connect(cmdReturnSearchPage, &QPushButton::clicked, this, [this] { ModWindows::Unload(this); });
  connect(cmdCopyData, &QPushButton::clicked, this, &frmGDZCZJDetail::CopyData);
  // The key goes through the button's click, so it does nothing while the button is hidden or
  // disabled.
  ModDialogKeys::CloseKeys(this, [this] {
    if (cmdReturnSearchPage->isVisible() && cmdReturnSearchPage->isEnabled()) cmdReturnSearchPage->click();
  });
}

// Reads the rows before touching the sheet, so a failed read leaves the sheet as it was. An empty
// result is no failure and goes to FillGrid.
void frmGDZCZJDetail::SetSpread1Data() {
  WaitCursor wait;
  GridModel& sheet = fpSpread1->Model();
  const std::optional<std::vector<ModDepreciationReport::Row>> rows = ModDepreciationReport::Rows(year_, period_);
  if (!rows) {
    // Puts the cursor back first, or the message would wait for its answer under the wait cursor.
    wait.Restore();
    ModCommon::ShowInternalError();
    return;
  }
  ModDepreciationReport::FillGrid(*rows, sheet);
}

void frmGDZCZJDetail::CopyData() {
  const GridModel& sheet = fpSpread1->Model();
  // The subtitle joins label, box and 期: year 2023 and period 5 give 会计期间：2023年5期.
  ModExcel::ExportGrid(sheet.RowCount(), sheet.ColumnCount(), lblTip->text(),
                       LabelYear->text() + ComboRange->currentText() + QStringLiteral("期"),
                       ModDepreciationReport::ExportHeader(), sheet);
}

void frmGDZCZJDetail::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ModWindows::WatchActivation(this, [this] { Activated(); });
}

void frmGDZCZJDetail::Activated() {
  // Neither this window nor the top-level window holding it may be minimized when the tab is
  // activated.
  if (isMinimized() || window()->isMinimized()) return;
  ModTabManager::ActivateTab(windowTitle(), false);
}
