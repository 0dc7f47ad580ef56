#include "vouchers/ui/frmBillCheck.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "widgets/TabManager.h"
#include "widgets/ui/WaitCursor.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "data/User.h"
#include "grid/ui/PdfPrintJob.h"
#include "grid/ui/PrintDevice.h"
#include "grid/ui/SpreadGrid.h"
#include "grid/ui/frmPrintPreview.h"
#include "report/GridModel.h"
#include "report/ModExcel.h"
#include "vouchers/BatchReview.h"
#include "vouchers/BillLoad.h"
#include "vouchers/BillStore.h"
#include "vouchers/BillPrint.h"
#include "vouchers/BillResultGrid.h"
#include "vouchers/ListPrint.h"
#include "vouchers/VoucherNotice.h"
#include "vouchers/ui/frmBillSearch.h"

namespace {

const QString kTip = QStringLiteral("提示信息");

// The editor's mode for a voucher opened from a list of this mode.
QString EditorMode(const QString& listMode) {
  if (listMode == BillQuery::kModeSearch) return QStringLiteral("UPDATE");
  if (listMode == BillQuery::kModeUnpost) return QStringLiteral("UNPOST");
  return QStringLiteral("CHECK");
}

// A child window maximised in front of the others.
void BringToFront(QWidget* form) {
  QMdiSubWindow* frame = ModWindows::FrameOf(form);
  if (!frame) return;
  frame->showMaximized();
  ModWindows::BringToFront(frame);
}

}  // namespace

frmBillCheck::frmBillCheck(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmBillCheck"));
  setWindowTitle(QStringLiteral("凭证查询结果"));
  setWindowIcon(ModCommon::GetIcon());
  Build();
  connect(&VoucherNotice::Instance(), &VoucherNotice::vouchersChanged, this, [this] { isRefresh_ = true; });
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

frmBillCheck::~frmBillCheck() = default;

void frmBillCheck::Build() {
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);

  lblTip = new QLabel(QStringLiteral("查询结果"), this);
  lblTip->setObjectName(QStringLiteral("lblTip"));
  QFont title = lblTip->font();
  title.setBold(true);
  title.setPointSizeF(title.pointSizeF() + 5);
  lblTip->setFont(title);

  list_ = new GridModel(this);
  list_->setObjectName(QStringLiteral("fpSBillSourceModel"));
  BillResultGrid::SetUp(*list_);
  fpSBillSource = new SpreadGrid(this);
  fpSBillSource->setObjectName(QStringLiteral("fpSBillSource"));
  fpSBillSource->SetModel(list_);
  fpSBillSource->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  // Most lists hold no foreign amounts or quantities: their room goes to the explanations and names.
  fpSBillSource->SetEmptyColumnsGiveWay(true);

  SheetPrint = new GridModel(this);
  SheetPrint->setObjectName(QStringLiteral("SheetPrint"));
  ExportSpread = new GridModel(this);
  ExportSpread->setObjectName(QStringLiteral("ExportSpread"));

  btnResearch = ModCommon::MakeRowButton("btnResearch", QStringLiteral("返回查询条件(&E)"), this, 0);
  cmdCopyData = ModCommon::MakeRowButton("cmdCopyData", QStringLiteral("复制数据到Excel(&C)"), this, 0);
  btnPrintView = ModCommon::MakeRowButton("btnPrintView", QStringLiteral("打印预览(&P)"), this, 0);
  btnPrint = ModCommon::MakeRowButton("btnPrint", QStringLiteral("打印(F11)"), this, 0);
  btnCheck = ModCommon::MakeRowButton("btnCheck", QStringLiteral("审核(&I)"), this, 0);
  btnCancelCheck = ModCommon::MakeRowButton("btnCancelCheck", QStringLiteral("取审(&K)"), this, 0);
  lblBillCount = new QLabel(BillResultGrid::CountText(0), this);
  lblBillCount->setObjectName(QStringLiteral("lblBillCount"));

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  for (QPushButton* button : {btnResearch, cmdCopyData, btnPrintView, btnPrint, btnCheck, btnCancelCheck})
    buttons->addWidget(button);
  buttons->addStretch(1);
  buttons->addWidget(lblBillCount);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->setSpacing(6);
  layout->addWidget(lblTip);
  layout->addWidget(fpSBillSource, 1);
  layout->addLayout(buttons);

  connect(btnResearch, &QPushButton::clicked, this, &frmBillCheck::Research);
  connect(cmdCopyData, &QPushButton::clicked, this, &frmBillCheck::DoCopyData);
  connect(btnPrintView, &QPushButton::clicked, this, &frmBillCheck::DoPrintView);
  connect(btnPrint, &QPushButton::clicked, this, &frmBillCheck::DoPrint);
  connect(btnCheck, &QPushButton::clicked, this, &frmBillCheck::DoCheck);
  connect(btnCancelCheck, &QPushButton::clicked, this, &frmBillCheck::DoCancelCheck);
  connect(fpSBillSource, &SpreadGrid::cellDoubleClicked, this, [this](int row, int) { OpenVoucher(row); });
  connect(fpSBillSource, &SpreadGrid::keyDown, this, &frmBillCheck::OnGridKey);
  auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
  f11->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f11, &QShortcut::activated, this, [this] {
    if (btnPrint->isVisible()) DoPrint();
  });
}

frmBillCheck* frmBillCheck::Open(const BillQuery::BillFilter& filter) {
  QWidget* made = ModWindows::Create(QStringLiteral("frmBillCheck"), nullptr);
  auto* list = qobject_cast<frmBillCheck*>(made);
  if (!list) {
    delete made;
    return nullptr;
  }
  list->SetFilter(filter);
  // Read before it comes up: a query that fails is told alone, with no list that looks empty.
  if (!list->RefreshData(false) || !ModWindows::AddChild(list)) {
    ModWindows::Unregister(list);
    delete list;
    return nullptr;
  }
  BringToFront(list);
  return list;
}

void frmBillCheck::SetFilter(const BillQuery::BillFilter& filter) { filter_ = filter.Trimmed(); }

// --- load, activation, closing ------------------------------------------------------------------

void frmBillCheck::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (loaded_) return;
  loaded_ = true;
  if (!read_) {
    RefreshData(true);
  } else if (list_->RowCount() == 0) {
    ModCommon::ShowMsg(BillQuery::EmptyListMessage());
  }
  SetUpMode();
  ModWindows::WatchActivation(this, [this] { Activated(); });
}

void frmBillCheck::SetUpMode() {
  const QString mode = Mode();
  const bool review = mode == BillQuery::kModeCheck;
  if (const QString caption = BillQuery::ModeCaption(mode); !caption.isEmpty()) lblTip->setText(caption);
  btnCheck->setVisible(review);
  btnCancelCheck->setVisible(review);
  for (QPushButton* button : {btnResearch, cmdCopyData, btnPrintView, btnPrint}) button->setVisible(true);
}

void frmBillCheck::Activated() {
  if (isMinimized()) return;
  if (ModWindows::IsChildClosing()) {
    // Brought forward by another window's close (the editor after its save): look again once the
    // close is over. A sweep that closes every window takes the list too, and the look with it.
    QTimer::singleShot(0, this, [this] {
      const QMdiSubWindow* frame = ModWindows::FrameOf(this);
      if (frame && frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame) Activated();
    });
    return;
  }
  ModTabManager::ActivateTab(windowTitle(), false);
  if (firstActivation_) {
    firstActivation_ = false;
    if (btnResearch->isVisible() && btnResearch->isEnabled()) btnResearch->setFocus();
  }
  if (isRefresh_) RefreshData(true);
}

// --- the query --------------------------------------------------------------------------------

void frmBillCheck::ShowCount(int vouchers) { lblBillCount->setText(BillResultGrid::CountText(vouchers)); }

bool frmBillCheck::RefreshData(bool showEmptyMessage) {
  WaitCursor wait;
  // The old rows go first, so that a year's list is never held twice.
  list_->SetRowCount(0);
  BillQuery::QueryResult result = BillQuery::Run(filter_);
  isRefresh_ = false;
  if (result.Failed()) {
    // A list that cannot be read is no empty list: the reason is told, and no count is shown.
    // The reason is in the error log already, in the engine's words.
    lblBillCount->clear();
    wait.Restore();
    ModCommon::MsgBox(result.error, Msg::OKOnly + Msg::Exclamation, kTip);
    // A list already shown has given up its rows: left up, it would read as a query that found
    // none. It goes; the query is asked again once the year can be read.
    if (read_) QTimer::singleShot(0, this, [this] { ModWindows::Unload(this); });
    return false;
  }
  read_ = true;
  const int vouchers = BillResultGrid::Fill(*list_, std::move(*result.rows));
  ShowCount(vouchers);
  if (vouchers == 0 && showEmptyMessage) {
    wait.Restore();
    ModCommon::ShowMsg(BillQuery::EmptyListMessage());
  }
  return true;
}

// --- opening a voucher ------------------------------------------------------------------------

void frmBillCheck::OnGridKey(GridKeyEvent* event) {
  if (event->key != Qt::Key_Return && event->key != Qt::Key_Enter) return;
  event->swallow = true;
  OpenVoucher(fpSBillSource->CurrentRow());
}

void frmBillCheck::OpenVoucher(int row) {
  // One editor at a time: the one opened before goes (it may ask about its changes, and stay).
  if (editor_) {
    // Replaced, it does not bring the list back when it goes.
    disconnect(editorGone_);
    if (!ModWindows::Unload(editor_)) return;
  }
  editor_ = nullptr;
  if (row < 1 || row > list_->RowCount()) return;
  const QString idText = list_->RawText(row, BillResultGrid::kColMasterId).trimmed();
  if (idText.isEmpty()) return;
  const qint32 id = idText.toInt();
  const std::optional<std::optional<ClsBillMaster>> stored = ModBill::OpenBill(id);
  if (!stored) return;
  if (!*stored) {
    ModCommon::MsgBox(QStringLiteral("该凭证不存在，可能已被删除。"), Msg::OKOnly + Msg::Exclamation, kTip);
    return;
  }
  QWidget* editor = ModWindows::Create(QStringLiteral("frmBillNew"), nullptr);
  if (!editor) return;
  editor->setProperty("MasterId", id);
  editor->setProperty("Mode", EditorMode(Mode()));
  if (!ModWindows::AddChild(editor)) {
    ModWindows::Unregister(editor);
    delete editor;
    return;
  }
  editor_ = editor;
  // When the editor goes (saved, deleted, closed), the user is back at the list that opened it,
  // which then shows what changed. Not once the list is gone, nor while every window is closing.
  editorGone_ = connect(editor, &QObject::destroyed, this, [this] {
    QTimer::singleShot(0, this, [this] {
      if (ModWindows::FrameOf(this) && !ModWindows::IsChildClosing()) BringToFront(this);
    });
  });
  BringToFront(editor);
}

// --- 返回查询条件 ------------------------------------------------------------------------------

void frmBillCheck::Research() {
  const BillQuery::BillFilter filter = filter_;
  QWidget* owner = ModWindows::FindLoaded(QStringLiteral("frmMain"));
  // The list goes first; from here on only what was copied out of it is used.
  ModWindows::Unload(this);
  QWidget* made = ModWindows::Create(QStringLiteral("frmBillSearch"), owner);
  auto* dialog = qobject_cast<frmBillSearch*>(made);
  if (!dialog) {
    delete made;
    return;
  }
  dialog->SetFilter(filter);
  dialog->exec();
  ModWindows::Unregister(dialog);
  delete dialog;
}

// --- review -----------------------------------------------------------------------------------

void frmBillCheck::DoCheck() { Review(true); }
void frmBillCheck::DoCancelCheck() { Review(false); }

void frmBillCheck::Review(bool review) {
  const ClsUser* user = ModCommon::CurrentUser();
  if (!user) return;
  const std::vector<BillResultGrid::ListedVoucher> vouchers = BillResultGrid::TickedVouchers(*list_);
  BatchReview::Result result;
  {
    WaitCursor wait;
    result = review ? BatchReview::Review(vouchers, *user) : BatchReview::Unreview(vouchers, *user);
    if (result.outcome == BatchReview::Result::Outcome::Done) RefreshData(false);
  }
  if (result.outcome == BatchReview::Result::Outcome::Told) return;
  if (result.outcome == BatchReview::Result::Outcome::Failed) {
    ModCommon::MsgBox(result.message, Msg::OKOnly + Msg::Exclamation, kTip);
  } else {
    ModCommon::ShowMsg(result.message);
  }
}

// --- printing and the workbook ------------------------------------------------------------------

void frmBillCheck::DoPrint() {
  const std::vector<BillResultGrid::ListedVoucher> vouchers = BillResultGrid::TickedVouchers(*list_);
  if (vouchers.empty()) {
    ModCommon::ShowMsg(QStringLiteral("没有可打印的数据"));
    return;
  }
  if (!PrintDevice::HasPrinter()) {
    ModCommon::ShowMsg(QStringLiteral("请先连接打印机。"));
    return;
  }
  if (const QString refusal = PrintDevice::OutputFileRefusal(); !refusal.isEmpty()) {
    ModCommon::ShowMsg(refusal, Msg::OKOnly + Msg::Exclamation);
    return;
  }
  ListPrint::Result result;
  PrintDevice::Outcome finished;
  {
    WaitCursor wait;
    PrintDevice::SharedPrint print;
    result = ListPrint::PrintEach(vouchers, *SheetPrint, [&print](const GridModel& sheet) {
      const PrintDevice::Outcome outcome = print.Add(sheet);
      return ListPrint::SheetOutcome{outcome.ok, outcome.error};
    });
    finished = print.Finish();
  }
  if (!finished.ok) {
    // Printed to a file that could not be written: no voucher reached it.
    ModCommon::ShowMsg(QStringLiteral("打印失败（") + finished.error + QStringLiteral("），没有凭证打印到文件。"),
                       Msg::OKOnly + Msg::Exclamation);
    return;
  }
  ModCommon::ShowMsg(result.message, result.failed ? Msg::OKOnly + Msg::Exclamation : Msg::OKOnly);
}

void frmBillCheck::DoPrintView() {
  const std::vector<BillResultGrid::ListedVoucher> vouchers = BillResultGrid::TickedVouchers(*list_);
  if (vouchers.empty()) {
    ModCommon::ShowMsg(QStringLiteral("没有要打印的数据！"));
    return;
  }
  bool laidOut = false;
  {
    WaitCursor wait;
    laidOut = ModBill::SetBillListPrintData(*SheetPrint, BatchReview::PreviewJobs(vouchers));
  }
  // Why not is told.
  if (!laidOut) return;
  frmPrintPreview::SetSheetPrint(SheetPrint);
  frmPrintPreview::PrintMargin(0, 0, 0, 0);
  frmPrintPreview::ShowModal(this);
}

void frmBillCheck::DoCopyData() {
  {
    WaitCursor wait;
    BillResultGrid::FillExport(*list_, *ExportSpread);
  }
  // The export asks where to write the workbook and tells every outcome itself.
  ModExcel::ExportGrid(ExportSpread->RowCount(), BillResultGrid::kExportColumnCount, lblTip->text(),
                       lblBillCount->text(), BillResultGrid::ExportHeader(), *ExportSpread);
}
