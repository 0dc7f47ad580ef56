#include "opening/ui/frmInitialData.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/AccountCode.h"
#include "widgets/TabManager.h"
#include "widgets/ui/frmLoading.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "data/VbFormat.h"
#include "grid/ui/SpreadGrid.h"
#include "opening/AssetSheet.h"
#include "opening/CurrentItems.h"
#include "opening/ItemBalanceCheck.h"
#include "opening/OpeningGuard.h"
#include "opening/OpeningPeriod.h"
#include "opening/OpeningRollUp.h"
#include "opening/OpeningTrialBalance.h"
#include "opening/SheetFigures.h"
#include "report/GridModel.h"

using Opening::SheetKind;

namespace {

constexpr int kAmountGrid = 0, kForeignGrid = 1, kQuantityGrid = 2, kTrialGrid = 3;

const QString kSaveFailed = QStringLiteral("保存出错！");
const QString kSummariseWait = QStringLiteral("自动汇总中，请稍候.......................");

// The designed widths were measured in a Latin font; a header of Chinese characters needs about two
// characters' width for each, or 方向 and 核算项目 show cut off.
void FitHeaders(GridModel& cells) {
  for (int col = 1; col <= cells.ColumnCount(); ++col) {
    if (cells.IsColumnHidden(col)) continue;
    const double needed = Opening::TextWidth(cells.HeaderText(1, col));
    if (cells.ColumnWidth(col) < needed) cells.SetColumnWidth(col, needed);
  }
}

QString Red(const QString& text) { return QStringLiteral("<span style=\"color:#ff0000\">") + text.toHtmlEscaped() + QStringLiteral("</span>"); }

}  // namespace

frmInitialData::frmInitialData(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmInitialData"));
  setWindowTitle(QStringLiteral("初始数据录入"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setMinimumSize(ModCommon::TwipsToPixels(10800), ModCommon::TwipsToPixels(6800));
  BuildControls();

  // Loading: the window counts as open from here on, whatever a later step finds.
  isInitialFormOpen_ = true;
  strInfo_.clear();
  ModWindows::Register(this);
  levelLengths_ = ModAccount::LevelLengths();
  period_ = Opening::OpeningPeriod().value_or(0);
  needRefresh_ = true;
  RefreshCombo();
  firstActivate_ = true;
  amountStale_ = false;
  setWindowIcon(ModCommon::GetIcon());
  ModColor::SetFormColor(this);
  SetSpread5Data();
  quantityStale_ = !Fill(SheetKind::Quantity, QString());
  SetSpread6Data();
  // What loading put on screen is what is stored; only later changes are the user's.
  summaryDue_ = false;
}

frmInitialData::~frmInitialData() = default;

bool frmInitialData::IsChanged() const { return summaryDue_ || ShownGrid()->IsEditChanged(); }

void frmInitialData::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(6);

  lblTip_ = new QLabel(QStringLiteral("初始数据录入"), this);
  lblTip_->setObjectName(QStringLiteral("lblTip"));
  QFont title = lblTip_->font();
  title.setPointSize(12);
  title.setBold(true);
  lblTip_->setFont(title);
  layout->addWidget(lblTip_);

  linSep_ = new QFrame(this);
  linSep_->setObjectName(QStringLiteral("linSep"));
  linSep_->setFrameShape(QFrame::HLine);
  linSep_->setLineWidth(2);
  layout->addWidget(linSep_);

  auto* listRow = new QHBoxLayout;
  ComboSpreadList_ = new QComboBox(this);
  ComboSpreadList_->setObjectName(QStringLiteral("ComboSpreadList"));
  ComboSpreadList_->setMinimumWidth(ModCommon::TwipsToPixels(2055));
  LabelInfo_ = new QLabel(this);
  LabelInfo_->setObjectName(QStringLiteral("LabelInfo"));
  LabelInfo_->setTextFormat(Qt::RichText);
  listRow->addWidget(ComboSpreadList_);
  listRow->addSpacing(8);
  listRow->addWidget(LabelInfo_, 1);
  layout->addLayout(listRow);
  connect(ComboSpreadList_, &QComboBox::activated, this, [this] { ComboSpreadList_Click(); });

  const std::array<std::pair<const char*, SheetKind>, 4> grids{{{"fpSpread1", SheetKind::Amount},
                                                                {"fpSpread2", SheetKind::Foreign},
                                                                {"fpSpread3", SheetKind::Quantity},
                                                                {"fpSpread4", SheetKind::TrialBalance}}};
  for (size_t i = 0; i < grids.size(); ++i) {
    auto* grid = new SpreadGrid(this);
    grid->setObjectName(QString::fromLatin1(grids[i].first));
    grid->hide();
    layout->addWidget(grid, 1);
    sheets_[i].grid = grid;
    Opening::LayOutSheet(grid->Model(), grids[i].second);
    FitHeaders(grid->Model());
    ConnectGrid(sheets_[i], grids[i].second);
  }
  fpSpread5_ = new SpreadGrid(this);
  fpSpread5_->setObjectName(QStringLiteral("fpSpread5"));
  fpSpread5_->hide();
  fpSpread5_->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  layout->addWidget(fpSpread5_, 1);
  Opening::LayOutAssetSheet(fpSpread5_->Model());
  FitHeaders(fpSpread5_->Model());

  fpSpread6_ = new SpreadGrid(this);
  fpSpread6_->setObjectName(QStringLiteral("fpSpread6"));
  fpSpread6_->hide();
  fpSpread6_->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  layout->addWidget(fpSpread6_, 1);
  Opening::LayOutCurrentItemsSheet(fpSpread6_->Model());
  FitHeaders(fpSpread6_->Model());

  PictureCmd1_ = new QWidget(this);
  PictureCmd1_->setObjectName(QStringLiteral("PictureCmd1"));
  auto* buttons = new QHBoxLayout(PictureCmd1_);
  buttons->setContentsMargins(0, 0, 0, 0);
  const auto button = [this, buttons](const char* name, const QString& caption, int twips) {
    auto* b = new QPushButton(caption, PictureCmd1_);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(ModCommon::TwipsToPixels(twips));
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  cmdSave_ = button("cmdSave", QStringLiteral("汇总(&S)"), 1095);
  cmdCopyData_ = button("cmdCopyData", QStringLiteral("复制数据到Excel(&C)"), 2055);
  cmdPrint_ = button("cmdPrint", QStringLiteral("打印预览(&P)"), 1545);
  cmdCancel_ = button("cmdCancel", QStringLiteral("关闭(F12)"), 1095);
  buttons->addStretch(1);
  layout->addWidget(PictureCmd1_);
  layout->addWidget(BuildAssetButtons());
  layout->addWidget(BuildItemButtons());
  connect(cmdSave_, &QPushButton::clicked, this, &frmInitialData::cmdSave_Click);
  connect(cmdCopyData_, &QPushButton::clicked, this, &frmInitialData::cmdCopyData_Click);
  connect(cmdPrint_, &QPushButton::clicked, this, &frmInitialData::cmdPrint_Click);
  connect(cmdCancel_, &QPushButton::clicked, this, &QWidget::close);
}

frmInitialData::Sheet& frmInitialData::SheetOf(SheetKind kind) {
  switch (kind) {
    case SheetKind::Amount:
    case SheetKind::Combined: return sheets_[kAmountGrid];
    case SheetKind::Foreign: return sheets_[kForeignGrid];
    case SheetKind::Quantity: return sheets_[kQuantityGrid];
    case SheetKind::TrialBalance: return sheets_[kTrialGrid];
    // The card and item sheets are no balance sheets: what reads a balance sheet meets the first.
    case SheetKind::Assets:
    case SheetKind::CurrentItems: return sheets_[kAmountGrid];
  }
  return sheets_[kAmountGrid];
}

const frmInitialData::Sheet& frmInitialData::SheetOf(SheetKind kind) const {
  return const_cast<frmInitialData*>(this)->SheetOf(kind);
}

SheetKind frmInitialData::ShownKind() const {
  if (shownIndex_ < 0 || shownIndex_ >= int(entries_.size())) return SheetKind::Amount;
  return entries_[size_t(shownIndex_)].kind;
}

SpreadGrid* frmInitialData::ShownGrid() const {
  if (ShownKind() == SheetKind::CurrentItems) return fpSpread6_;
  if (ShownKind() == SheetKind::Assets) return fpSpread5_;
  return SheetOf(ShownKind()).grid;
}

// The kind a grid's events are read by: fpSpread1 serves the first currency and 综合本位币.
SheetKind frmInitialData::GridKind(const SpreadGrid* grid) const {
  if (grid == sheets_[kForeignGrid].grid) return SheetKind::Foreign;
  if (grid == sheets_[kQuantityGrid].grid) return SheetKind::Quantity;
  if (grid == sheets_[kTrialGrid].grid) return SheetKind::TrialBalance;
  return ShownKind() == SheetKind::Combined ? SheetKind::Combined : SheetKind::Amount;
}

// One grid shows at a time, with its own button bar: the balance sheets share PictureCmd1.
void frmInitialData::ShowGrid(SpreadGrid* grid) {
  bool balanceSheet = false;
  for (Sheet& sheet : sheets_) {
    sheet.grid->setVisible(sheet.grid == grid);
    balanceSheet = balanceSheet || sheet.grid == grid;
  }
  fpSpread5_->setVisible(grid == fpSpread5_);
  fpSpread6_->setVisible(grid == fpSpread6_);
  PictureCmd1_->setVisible(balanceSheet);
  PictureCmd2_->setVisible(grid == fpSpread5_);
  PictureCmd3_->setVisible(grid == fpSpread6_);
}

bool frmInitialData::Fill(SheetKind kind, const QString& ratCode) {
  Sheet& sheet = SheetOf(kind);
  const std::optional<Opening::SheetFill> fill = Opening::FillSheet(sheet.grid->Model(), kind, ratCode);
  if (!fill) return false;
  period_ = fill->period;
  FitHeaders(sheet.grid->Model());
  sheet.facts = fill->rows;
  sheet.pendingRow = 0;
  sheet.highlighted = 0;
  return true;
}

void frmInitialData::FillTrialBalance() {
  Sheet& sheet = SheetOf(SheetKind::TrialBalance);
  const std::optional<Opening::TrialBalance> balance = Opening::ReadTrialBalance(period_);
  if (!balance) {
    ModCommon::ShowInternalError(QStringLiteral("初始数据录入"));
    return;
  }
  Opening::FillTrialBalanceSheet(sheet.grid->Model(), *balance, Opening::IsJanuaryStart(period_));
  FitHeaders(sheet.grid->Model());
  sheet.highlighted = 0;
  const QString verdict = Opening::VerdictText(balance->balanced);
  LabelInfo_->setText(balance->balanced ? verdict.toHtmlEscaped() : Red(verdict));
}

// ---- the sheet list ---------------------------------------------------------------------------

void frmInitialData::RefreshCombo() {
  // A row typed for the old chart is stored before the sheets are rebuilt for the new one; while it
  // cannot be, the refresh waits for the next activation.
  if (!CommitPending()) return;
  const std::optional<std::vector<Opening::SheetEntry>> list = Opening::SheetList();
  if (!list) {
    ModCommon::ShowInternalError();
    return;
  }
  entries_ = *list;
  // The rebuilt list shows its first sheet afresh, whichever was shown before.
  shownIndex_ = -1;
  lastSheet_.clear();
  const QSignalBlocker quiet(ComboSpreadList_);
  ComboSpreadList_->clear();
  for (const Opening::SheetEntry& entry : entries_) ComboSpreadList_->addItem(entry.text);
  if (entries_.empty()) return;
  ComboSpreadList_->setCurrentIndex(0);
  ComboSpreadList_Click();
  // Loading and a changed chart alike: the accounts whose items disagree are checked afresh.
  ShowItemCheck();
}

// The account whose items the end of initialisation would refuse is named in red, until they agree.
void frmInitialData::ShowItemCheck() {
  bool inCurrency = false;
  strInfo_.clear();
  if (!Opening::checkBalance(&unbalancedAccount_, &inCurrency) && !unbalancedAccount_.isEmpty()) {
    strInfo_ = Opening::UnbalancedText(unbalancedAccount_, inCurrency);
  }
  ShowInfoLine();
}

// The warning stands on the sheets where accounts are typed per item: the first currency's, and
// each other currency's beside its rate.
void frmInitialData::ShowInfoLine() {
  const QString warning = strInfo_.isEmpty() ? QString() : Red(strInfo_);
  if (ShownKind() == SheetKind::Amount) {
    LabelInfo_->setText(warning);
  } else if (ShownKind() == SheetKind::Foreign) {
    const QString rate = QString(QStringLiteral("汇率：") + ModFormat::FormatNumber(rate_, QStringLiteral("#0.###0")));
    const QString gap = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");
    LabelInfo_->setText(rate.toHtmlEscaped() + (warning.isEmpty() ? QString() : gap + warning));
  }
}

void frmInitialData::ComboSpreadList_Click() {
  const int index = ComboSpreadList_->currentIndex();
  if (index < 0 || index >= int(entries_.size()) || switching_) return;
  const Opening::SheetEntry entry = entries_[size_t(index)];
  if (entry.text == lastSheet_ && !isOpen_ && index == shownIndex_) return;
  // What was typed on the sheet shown is stored before another sheet is filled over it.
  if (shownIndex_ >= 0 && !CommitPending()) {
    const QSignalBlocker quiet(ComboSpreadList_);
    ComboSpreadList_->setCurrentIndex(shownIndex_);
    return;
  }
  switching_ = true;
  lastSheet_ = entry.text;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int previousIndex = lastIndex_;
  shownIndex_ = index;
  LabelInfo_->clear();
  switch (entry.kind) {
    case SheetKind::Amount:
      ShowGrid(sheets_[kAmountGrid].grid);
      cmdSave_->setEnabled(true);
      ShowInfoLine();
      if (needRefresh_ || amountStale_) {
        if (Fill(SheetKind::Amount, entry.ratCode)) SetGDZCAccountRows();
        quantityStale_ = foreignStale_ = needRefresh_;
        needRefresh_ = amountStale_ = false;
      }
      break;
    case SheetKind::Quantity:
      ShowGrid(sheets_[kQuantityGrid].grid);
      cmdSave_->setEnabled(false);
      if (quantityStale_ && Fill(SheetKind::Quantity, QString())) quantityStale_ = false;
      break;
    case SheetKind::TrialBalance:
      ShowGrid(sheets_[kTrialGrid].grid);
      cmdSave_->setEnabled(false);
      frmLoading::ShowMessage(kSummariseWait);
      // The trial balance reads the stored rows: the first sheet, with the card sums in its asset
      // rows, is stored with the summarise, refilled first when it holds 综合本位币.
      if ((amountStale_ || SheetOf(SheetKind::Amount).grid->Model().RowCount() == 0) && !entries_.empty() &&
          Fill(SheetKind::Amount, entries_.front().ratCode)) {
        amountStale_ = false;
      }
      SetGDZCAccountRows();
      DoSummary(false, !amountStale_);
      amountStale_ = true;
      ModCommon::UnloadForms(QStringLiteral("frmLoading"));
      FillTrialBalance();
      break;
    case SheetKind::Combined:
      ShowGrid(sheets_[kAmountGrid].grid);
      cmdSave_->setEnabled(true);
      amountStale_ = true;
      if (Fill(SheetKind::Combined, QString())) SetGDZCAccountRows();
      break;
    case SheetKind::Foreign:
      ShowGrid(sheets_[kForeignGrid].grid);
      cmdSave_->setEnabled(false);
      rate_ = entry.rate;
      if (index != previousIndex || foreignStale_) {
        ShowInfoLine();
        Fill(SheetKind::Foreign, entry.ratCode);
        foreignStale_ = false;
      }
      break;
    case SheetKind::CurrentItems:
      ShowGrid(fpSpread6_);
      cmdSave_->setEnabled(false);
      break;
    case SheetKind::Assets:
      ShowGrid(fpSpread5_);
      cmdSave_->setEnabled(false);
      break;
  }
  lastIndex_ = index;
  QApplication::restoreOverrideCursor();
  switching_ = false;
}

// ---- summarise --------------------------------------------------------------------------------

bool frmInitialData::DoSummary(bool showMessages, bool withAmountSheet) {
  if (!CommitPending()) return false;
  const SheetKind kind = ShownKind();
  Opening::SummariseRequest request;
  // The rows of accounts gone from the chart go where 汇总 is offered.
  request.deleteOrphans = cmdSave_->isEnabled();
  if (kind == SheetKind::Amount || kind == SheetKind::Foreign || kind == SheetKind::Quantity) {
    request.sheetRows = Opening::SheetRowWrites(SheetOf(kind).grid->Model(), kind);
  }
  // The first grid holds the first currency's sheet unless 综合本位币 was filled into it since.
  if (withAmountSheet && kind != SheetKind::Amount && !amountStale_) {
    std::vector<Opening::RowWrite> amounts = Opening::SheetRowWrites(SheetOf(SheetKind::Amount).grid->Model(), SheetKind::Amount);
    request.sheetRows.insert(request.sheetRows.begin(), amounts.begin(), amounts.end());
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  summarising_ = true;
  const Opening::SummariseResult result = Opening::Summarise(request);
  summarising_ = false;
  QApplication::restoreOverrideCursor();
  switch (result) {
    case Opening::SummariseResult::OrphansFailed:
      ModCommon::ShowMsg(QStringLiteral("汇总失败，请 重新汇总！"));
      return false;
    case Opening::SummariseResult::Failed:
      // The figures on screen stay as typed: the next save or summarise stores them.
      ModCommon::ShowMsg(Opening::SaveFailedText(kSaveFailed, QStringLiteral("frmInitialData")));
      return false;
    case Opening::SummariseResult::Done: break;
  }
  summaryDue_ = false;
  // The quantity sheet shows the rolled-up rows; on screen it is refilled at once, else when shown.
  if (kind == SheetKind::Quantity) {
    Fill(SheetKind::Quantity, QString());
  } else {
    quantityStale_ = true;
  }
  // "保存成功" alone left the user to guess what 汇总 had done beyond what leaving a row does.
  if (showMessages) {
    ModCommon::ShowMsg(Opening::kSummarisedText);
  }
  return true;
}

void frmInitialData::cmdSave_Click() {
  frmLoading::ShowMessage(kSummariseWait);
  DoSummary(true);
  ModCommon::UnloadForms(QStringLiteral("frmLoading"));
}

// ---- activation, keys, closing ------------------------------------------------------------------

void frmInitialData::OnActivated() {
  if (QMdiSubWindow* frame = ModWindows::FrameOf(this); frame && frame->isMinimized()) return;
  if (firstActivate_) {
    if (ComboSpreadList_->isEnabled() && ComboSpreadList_->isVisible()) ComboSpreadList_->setFocus();
    firstActivate_ = false;
  }
  if (showGDZCSpread_) {
    frmLoading::ShowForm([] {}, QStringLiteral("正在加载固定资产信息．．．．．．"));
    showGDZCSpread_ = false;
  }
  // An account change pending beside the asset message is not dropped: the sheets follow the chart.
  if (needRefresh_) {
    frmLoading::ShowForm([this] { RefreshCombo(); }, QStringLiteral("科目已修改，请稍候．．．．．．"));
  }
}

void frmInitialData::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
  if (plain && event->key() == Qt::Key_F12) {
    event->accept();
    close();
    return;
  }
  // F2 and F4 are the sheet's 新增 and 删除 where the sheet shown offers them.
  if (plain && (event->key() == Qt::Key_F2 || event->key() == Qt::Key_F4)) {
    event->accept();
    if (ModCommon::IsFormLoaded(QStringLiteral("frmGDZCEdit"))) return;
    QPushButton* items = event->key() == Qt::Key_F2 ? newCmd_ : delCmd_;
    QPushButton* cards = event->key() == Qt::Key_F2 ? cmdAdd_ : cmdDelete_;
    if (fpSpread6_->isVisible() && items->isEnabled()) items->click();
    if (fpSpread5_->isVisible() && cards->isEnabled()) cards->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void frmInitialData::closeEvent(QCloseEvent* event) {
  if (!ModTabManager::ClosingOthers() && ModCommon::IsFormLoaded(QStringLiteral("frmGDZCEdit"))) {
    QWidget* editor = ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit"));
    const QString caption = editor && editor->property("FrmCaption").isValid() ? editor->property("FrmCaption").toString()
                                                                               : editor ? editor->windowTitle() : QString();
    ModCommon::ShowMsg(QStringLiteral("请先关闭") + caption + QStringLiteral("窗口。"));
    event->ignore();
    return;
  }
  if (!closed_) {
    closed_ = true;
    frmLoading::ShowMessage(kSummariseWait);
    const bool stored = DoSummary(false, true);
    ModCommon::UnloadForms(QStringLiteral("frmLoading"));
    QApplication::restoreOverrideCursor();
    // Figures the store refused are still only on screen: the window stays with them unless the
    // user chooses to let them go (a store that keeps refusing must not hold the window for ever).
    if (!stored && ModCommon::ShowMsg(QStringLiteral("初始数据没有保存，关闭后将丢失。是否仍然关闭？"),
                                      Msg::YesNo + Msg::Question) != Msg::Yes) {
      closed_ = false;
      event->ignore();
      return;
    }
  }
  // The window goes: its tab with it, and both flags are cleared so that 导入 and 删除初始余额 work
  // again.
  isOpen_ = false;
  isInitialFormOpen_ = false;
  event->accept();
  ModWindows::Unregister(this);
}

void frmInitialData::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  linSep_->setMinimumWidth(width());
}
