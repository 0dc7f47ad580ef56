/*
 * Lists the verification rows of one account and one auxiliary item, and lets the user flip single
 * items, run the automatic verification, print, or go back to the query. Open builds the window
 * and has DataBindDetail read the rows before the window is put on screen. DataBindDetail fills
 * rows_ and the grid together, so grid row r is rows_[r - 1], and the actions judge by rows_, not
 * by cell texts. Actions that write to the database end in another DataBindDetail, so the grid
 * follows what is stored. unread_ keeps a failed reading apart from a query without items.
 */
#include "auxiliary/ui/frmWLCheckDetail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/AccountLookups.h"
#include "accountsets/AccountWrap.h"
#include "widgets/ui/MainWindowPort.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "auxiliary/ui/frmWLCheckSearch.h"
#include "data/BusyText.h"
#include "data/DamagedSet.h"
#include "data/Messages.h"
#include "grid/ui/ModPrintReport.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"

namespace {

// The headings, the widths and the cells of a row must each have this many entries: DataBindDetail
// reads cells.at(c - 1) for every column up to it.
constexpr int kWLCheckDetailColumns = 13;
constexpr int kIdColumn = 13;
constexpr Grid::Rgb kWLCheckDetailYellow = Grid::MakeRgb(255, 255, 0);
// Open and IsWLCheckFormOpen find the window by this object name, so the constructor must set the
// same one.
const QString kFormName = QStringLiteral("frmWLCheckDetail");

// In the order of WLCheckDetailCellsOf. 余额 stands over column 11, the side; the balance amount in
// column 12 has an empty heading.
const QStringList& Headers() {
  static const QStringList headers{
      QStringLiteral("核销"),     QStringLiteral("业务编号"), QStringLiteral("往来单位名称"), QStringLiteral("部门名称"),
      QStringLiteral("职员名称"), QStringLiteral("项目名称"), QStringLiteral("日期"),         QStringLiteral("摘要"),
      QStringLiteral("借方"),     QStringLiteral("贷方"),     QStringLiteral("余额"),         QString(),
      QStringLiteral("业务表编号")};
  return headers;
}

// Widths in characters; the side column is wide enough for its heading 余额 to show whole.
constexpr double kWLCheckDetailWidths[kWLCheckDetailColumns] = {4,     11.5, 12.37, 10.5, 10.5, 10.37, 11.5,
                                                                14.37, 12.5, 12.5,  4.5,  12.5, 8};

// Only item rows carry a mark, a business number and an id. A verified item with detailId 57
// starts with "*" and ends with "57"; on a 小计 or 总计 row those cells are empty, while names, date,
// text and amounts are passed on for every kind.
QStringList WLCheckDetailCellsOf(const ModItemLedger::VerificationRow& row) {
  using ModItemLedger::VerificationAmountText;
  const bool item = row.kind == ModItemLedger::VerificationRowKind::Item;
  return {item && row.verified ? QStringLiteral("*") : QString(),
          item ? row.number : QString(),
          row.names[0],
          row.names[1],
          row.names[2],
          row.names[3],
          row.date,
          row.explanation,
          VerificationAmountText(row.debit),
          VerificationAmountText(row.credit),
          row.side,
          VerificationAmountText(row.balance),
          item ? QString::number(row.detailId) : QString()};
}

// A verification that wrote nothing: the database's failure, and a set another program holds named;
// a year found damaged is told once with its remedy, as the reading after it would tell it.
void TellWriteFailed() {
  if (ModCommon::ToldDamage(kFormName)) return;
  ModCommon::ShowMsg(ModCommon::GenericFailureText(QStringLiteral("执行数据库操作时程序发生内部错误！"),
                                            QStringLiteral("frmWLCheckDetail")));
}

}  // namespace

// Builds the controls and the caption but reads no rows; Open does that next through
// DataBindDetail. Check1 starts unticked, so the first reading leaves verified items out whatever
// the request says.
frmWLCheckDetail::frmWLCheckDetail(const WLCheckRequest& request, QWidget* parent)
    : QWidget(parent), request_(request) {
  setObjectName(kFormName);
  setWindowIcon(ModCommon::GetIcon());
  // Qt fills a plain child widget with its palette's Window colour only when this is set; without
  // it the white below would not show.
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  cmbHSType = new QComboBox(this);
  cmbHSType->setObjectName(QStringLiteral("cmbHSType"));
  cmbHSType->addItem(request_.typeText);
  cmbHSType->setEnabled(false);
  txtHSname = new QLineEdit(request_.nameText, this);
  txtHSname->setObjectName(QStringLiteral("txtHSname"));
  txtHSname->setEnabled(false);
  lblBname = new QLabel(request_.currencyText, this);
  lblBname->setObjectName(QStringLiteral("lblBname"));
  // Keeps Qt from taking the text for rich text.
  lblBname->setTextFormat(Qt::PlainText);
  Check1 = new QCheckBox(QStringLiteral("包括已核销资料"), this);
  Check1->setObjectName(QStringLiteral("Check1"));

  fpDetails = new SpreadGrid(this);
  fpDetails->setObjectName(QStringLiteral("fpDetails"));
  fpDetails->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  GridModel& grid = fpDetails->Model();
  grid.SetColumnCount(kWLCheckDetailColumns);
  grid.SetRowCount(0);
  grid.SetHeaderTexts(1, Headers());
  // Grid columns count from 1, the width array from 0.
  for (int c = 1; c <= kWLCheckDetailColumns; ++c) grid.SetColumnWidth(c, kWLCheckDetailWidths[c - 1]);
  grid.SetColumnHidden(kIdColumn, true);

  cmdReturn = ModCommon::MakeRowButton("cmdReturn", QStringLiteral("返回查询条件(&E)"), this);
  cmdAutoCheck = ModCommon::MakeRowButton("cmdAutoCheck", QStringLiteral("自动核销(&A)"), this);
  cmdPrint = ModCommon::MakeRowButton("cmdPrint", QStringLiteral("打印预览(&P)"), this);
  cmdClose = ModCommon::MakeRowButton("cmdClose", QStringLiteral("关闭(F12)"), this);
  lblInfo = new QLabel(QStringLiteral("双击鼠标左键手工核销（或反核销）对应的往来业务。"), this);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));

  auto* query = new QHBoxLayout;
  query->addWidget(new QLabel(QStringLiteral("核算类别："), this));
  query->addWidget(cmbHSType);
  query->addSpacing(16);
  query->addWidget(new QLabel(QStringLiteral("核算名称："), this));
  query->addWidget(txtHSname);
  query->addSpacing(16);
  query->addWidget(new QLabel(QStringLiteral("币种："), this));
  query->addWidget(lblBname);
  query->addStretch(1);
  cmbHSType->setMinimumWidth(100);
  txtHSname->setMinimumWidth(200);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {cmdReturn, cmdAutoCheck, cmdPrint, cmdClose}) buttons->addWidget(button);
  buttons->addSpacing(16);
  buttons->addWidget(lblInfo);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(query);
  layout->addWidget(Check1);
  layout->addWidget(fpDetails, 1);
  layout->addLayout(buttons);
  setMinimumSize(ModCommon::TwipsToPixels(8000), ModCommon::TwipsToPixels(6000));

  // The account's name is read once: a code that is not in the chart leaves the caption bare.
  setWindowTitle(QStringLiteral("核销明细： ") + ModAccount::GetAccountName(request_.query.accountCode));

  // clicked comes from the user's action, not from setChecked in code. The result can be ignored
  // because DataBindDetail tells its own failure.
  connect(Check1, &QCheckBox::clicked, this, [this] { DataBindDetail(); });
  connect(fpDetails, &SpreadGrid::cellDoubleClicked, this, [this](int row, int) { ToggleAt(row); });
  connect(cmdReturn, &QPushButton::clicked, this, &frmWLCheckDetail::ReturnToQuery);
  connect(cmdAutoCheck, &QPushButton::clicked, this, &frmWLCheckDetail::AutoCheck);
  connect(cmdPrint, &QPushButton::clicked, this, &frmWLCheckDetail::PrintPreview);
  connect(cmdClose, &QPushButton::clicked, this, &frmWLCheckDetail::CloseChecked);
  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
  // The key works only while the focus is in this window or its children, so F12 pressed in
  // another window does not close this one.
  f12->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f12, &QShortcut::activated, this, &frmWLCheckDetail::CloseChecked);

  ModWindows::Register(this);
}

bool frmWLCheckDetail::IsWLCheckFormOpen() { return ModWindows::FindLoaded(kFormName) != nullptr; }

frmWLCheckDetail* frmWLCheckDetail::Open(const WLCheckRequest& request) {
  // A new query replaces the window; the old one goes without its close check.
  for (QWidget* loaded : ModWindows::LoadedWindows()) {
    // An old window that refuses to go ends the opening here, which keeps the rule of one window
    // at a time.
    if (loaded->objectName() == kFormName && !ModWindows::Unload(loaded)) return nullptr;
  }
  // Tested before the window is built, so there is nothing to clean up on this path.
  if (!ModWindows::MdiArea()) {
    ModCommon::ShowInternalError(QStringLiteral("核销往来业务"));
    return nullptr;
  }
  // Created without a parent: until AddChild gives it a frame, this function has to delete it on
  // failure.
  auto* window = new frmWLCheckDetail(request);
  // Unregisters first, so that the registry is not left with a pointer to a deleted window.
  const auto drop = [window] {
    ModWindows::Unregister(window);
    delete window;
    return nullptr;
  };
  // Reading comes before AddChild, so a failed reading never shows an empty window. The user has
  // been told by then.
  if (!window->DataBindDetail()) return drop();
  QMdiSubWindow* frame = ModWindows::AddChild(window);
  if (!frame) {
    ModCommon::ShowInternalError(QStringLiteral("核销往来业务"));
    return drop();
  }
  frame->showMaximized();
  ModWindows::BringToFront(frame);
  return window;
}

bool frmWLCheckDetail::DataBindDetail() {
  // The tick is stored in the request itself, so AutoCheck later hands AutoVerify the same query
  // that filled the grid.
  request_.query.includeVerified = Check1->isChecked();
  GridModel& grid = fpDetails->Model();
  // Drawing stays off while the grid is emptied and refilled; both ways out of this method must
  // switch it on again.
  grid.SetRedraw(false);
  grid.SetRowCount(0);
  // Emptied with the grid, so after a failed reading no action can work on rows that are no longer
  // shown.
  rows_.clear();
  const auto rows = ModItemLedger::LoadVerificationRows(request_.query);
  unread_ = !rows;
  if (rows) {
    rows_ = *rows;
  } else {
    // An empty grid says nothing was read; the user is told so rather than shown "no items".
    grid.SetRedraw(true);
    ModCommon::ShowInternalError();
    return false;
  }
  const int count = static_cast<int>(rows_.size());
  grid.SetRowCount(count);
  for (int r = 1; r <= count; ++r) {
    const ModItemLedger::VerificationRow& row = rows_[static_cast<std::size_t>(r - 1)];
    const QStringList cells = WLCheckDetailCellsOf(row);
    for (int c = 1; c <= kWLCheckDetailColumns; ++c) grid.SetText(r, c, cells.at(c - 1));
    // Ranges are top, left, bottom, right; column 12 is the last visible one.
    if (row.kind != ModItemLedger::VerificationRowKind::Item) grid.SetBackColor({r, 1, r, 12}, kWLCheckDetailYellow);
  }
  // With no rows the ranges would run from row 1 to row 0.
  if (count > 0) {
    grid.SetAlignment({1, 1, count, 1}, Grid::HAlign::Center);
    grid.SetAlignment({1, 9, count, 10}, Grid::HAlign::Right);
    grid.SetAlignment({1, 11, count, 11}, Grid::HAlign::Center);
    grid.SetAlignment({1, 12, count, 12}, Grid::HAlign::Right);
    grid.SetLocked({1, 1, count, kWLCheckDetailColumns}, true);
  }
  grid.SetRedraw(true);
  return true;
}

void frmWLCheckDetail::ToggleAt(int row) {
  // Grid rows count from 1, so row 3 is rows_[2]; anything outside the rows read is ignored.
  if (rows_.empty() || row < 1 || row > static_cast<int>(rows_.size())) return;
  const ModItemLedger::VerificationRow& shown = rows_[static_cast<std::size_t>(row - 1)];
  // 小计 and 总计 rows are sums, with no stored item to flip.
  if (shown.kind != ModItemLedger::VerificationRowKind::Item) return;
  const qint64 id = shown.detailId;
  const QString question = shown.verified ? QStringLiteral("手动反核销可能会造成数据不平，你确定要手动核销吗？")
                                          : QStringLiteral("手动核销可能会造成数据不平，你确定要手动核销吗？");
  if (ModCommon::MsgBox(question, Msg::OKCancel + Msg::Exclamation, QStringLiteral("提示信息")) != Msg::OK) return;
  // What the user was asked about is done; the item is judged as stored, not as the grid, which
  // may be older, shows it.
  switch (ModItemLedger::SetItemVerified(id, !shown.verified)) {
    case ModItemLedger::ItemFlag::Missing: ModCommon::ShowMsg(QStringLiteral("没有此数据！")); break;
    case ModItemLedger::ItemFlag::Failed: TellWriteFailed(); break;
    // These three give no message here; the reading below shows the item's stored state.
    case ModItemLedger::ItemFlag::Open:
    case ModItemLedger::ItemFlag::Verified:
    case ModItemLedger::ItemFlag::Refused: break;
  }
  // Runs after a failure too, since the grid may be older than the stored data.
  DataBindDetail();
}

void frmWLCheckDetail::AutoCheck() {
  // Items a failed reading left out are read again, and told again when they still cannot be.
  if (unread_ && !DataBindDetail()) return;
  // The rows only decide whether there is anything to do; AutoVerify works from the query.
  if (rows_.empty()) return;
  if (!ModItemLedger::AutoVerify(request_.query)) TellWriteFailed();
  DataBindDetail();
}

void frmWLCheckDetail::PrintPreview() {
  // Reads again first, so that a failed reading is not reported as having nothing to print.
  if (unread_ && !DataBindDetail()) return;
  if (rows_.empty()) {
    ModCommon::ShowMsg(QStringLiteral("对不起，没有要打印的数据!"), 0);
    return;
  }
  // The slash sequences are layout codes, not text; the words among them are the title, 制表单位 and
  // the name taken from AccountWrap.
  const QString header = QStringLiteral("/fn\"Arial\"/fz\"27\"/fb1/fi0/fu0/fk0/fs1") +
                         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs2") +
                         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs3") +
                         QStringLiteral("/f1/c往来核销明细/n") + QStringLiteral("/f2/n/f2/c") +
                         QStringLiteral("/n/f2/n/f2  制表单位：") + ModAccountWrap::AccountWrap().GetCurrentWrapName() +
                         QStringLiteral("/r        /n/f2");
  const QString footer = QStringLiteral("    制表人：                      审核人：");
  ModPrintReport::ShowPrintPreview(*fpDetails, header, footer, true, 0.3, 0.4, 0.1, 0.5, 2, this);
}

void frmWLCheckDetail::ReturnToQuery() {
  // The query is copied out before the window goes.
  WLCheckRequest request = request_;
  // Puts the query back in the form the dialog's Confirm builds; a new window starts with Check1
  // unticked.
  request.query.includeVerified = false;
  // The dialog belongs to the main window because this window is unloaded before the dialog
  // appears.
  QWidget* owner = ModMainWindow::Window();
  // From here on only locals may be used, as this object may be gone.
  ModWindows::Unload(this);
  auto* dialog = new frmWLCheckSearch(owner);
  dialog->Restore(request);
  ModCommon::ShowModalAndUnload(dialog);
}

void frmWLCheckDetail::CloseChecked() {
  // OK means the user wants to correct, so the window stays; any other answer closes it. When the
  // rows balance, the question is not asked. The check covers rows_, that is, what the last
  // reading loaded.
  if (!ModItemLedger::VerifiedRowsBalance(rows_) &&
      ModCommon::MsgBox(QStringLiteral("核销不平，是否更正！"), Msg::OKCancel + Msg::Exclamation,
                        QStringLiteral("提示信息")) == Msg::OK) {
    return;
  }
  ModWindows::Unload(this);
}
