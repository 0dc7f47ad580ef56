/*
 * Shows a current-account statement one party page at a time and opens the voucher behind a row.
 * Fill builds the whole statement on first use and keeps it in statement_; the paging buttons
 * change page_ and rebuild the grid from it without another query. Hidden columns carry the ids of
 * each row, and OpenVoucherOf reads the voucher id back from there. Printing copies the visible
 * columns of the current page into a model of its own. HandBack packs the query conditions so that
 * the selection dialog can be reopened with them.
 */
#include "auxiliary/ui/frmCurrentAccountReport.h"

#include <QKeySequence>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <exception>
#include <utility>

#include "accountsets/AccountWrap.h"
#include "widgets/TabManager.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "auxiliary/OpenItems.h"
#include "auxiliary/ui/frmCurrentAccountReportSel.h"
#include "data/Messages.h"
#include "grid/ui/ModPrintReport.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "vouchers/BillStore.h"

namespace {

constexpr Grid::Rgb kSumRowColor = Grid::MakeRgb(255, 255, 0);

// The button is created without a parent, and the constructor passes it on to AddButton.
QPushButton* PageButton(const char* name, const QString& text) {
  auto* button = new QPushButton(text);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  button->setMinimumWidth(90);
  return button;
}

QString DateCaption(const QDate& day) { return QStringLiteral("截至日期：") + day.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

frmCurrentAccountReport::frmCurrentAccountReport(QWidget* parent)
    : BookWindow(QStringLiteral("frmCurrentAccountReport"), QStringLiteral("往来对帐单"), QStringLiteral("lblDateTo"),
                 parent) {
  // Each note goes right after the title: the currency ends up last, beside the cut-off day.
  lblCurrency = new QLabel;
  lblCurrency->setObjectName(QStringLiteral("lblCurrency"));
  // A QLabel guesses the text format by default; plain text makes a name containing markup
  // characters appear as it is written.
  lblCurrency->setTextFormat(Qt::PlainText);
  AddTitleNote(lblCurrency);
  // This text is a placeholder until Fill replaces it with the title of the page shown.
  lblTitle = new QLabel(QStringLiteral("（项目）-（单位）-（部门）-（人员）"));
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  lblTitle->setTextFormat(Qt::PlainText);
  AddTitleNote(lblTitle);

  cmdFirst = PageButton("cmdFirst", QStringLiteral("第一(F5)"));
  cmdPre = PageButton("cmdPre", QStringLiteral("上一(F6)"));
  cmdNext = PageButton("cmdNext", QStringLiteral("下一(F7)"));
  cmdLast = PageButton("cmdLast", QStringLiteral("最末(F8)"));
  for (QPushButton* button : {cmdFirst, cmdPre, cmdNext, cmdLast}) AddButton(button);
  // Which party page of how many: the paging buttons alone do not say.
  lblPageCount = new QLabel;
  lblPageCount->setObjectName(QStringLiteral("lblPageCount"));
  lblPageCount->setAlignment(Qt::AlignCenter);
  lblPageCount->setMinimumWidth(70);
  AddButton(lblPageCount);
  connect(cmdFirst, &QPushButton::clicked, this, [this] { ShowPage(1); });
  connect(cmdPre, &QPushButton::clicked, this, [this] {
    if (page_ > 1) ShowPage(page_ - 1);
  });
  connect(cmdNext, &QPushButton::clicked, this, [this] {
    if (page_ < PageCount()) ShowPage(page_ + 1);
  });
  // The page count is taken at the click, since no statement has been built yet when this
  // connection is made.
  connect(cmdLast, &QPushButton::clicked, this, [this] { ShowPage(PageCount()); });
  // F5-F8 without a modifier, each only while its button can be pressed.
  ModCommon::BindKeysToButtons(
      this, {{Qt::Key_F5, cmdFirst}, {Qt::Key_F6, cmdPre}, {Qt::Key_F7, cmdNext}, {Qt::Key_F8, cmdLast}});
  connect(Grid(), &SpreadGrid::cellDoubleClicked, this, [this](int row, int) { OpenVoucherOf(row); });
}

// Gathers the conditions into one query: the ids give the first and last party, and range_ is the
// cut-off day. Paging is no part of it, because the query covers the statement as a whole.
ModItemLedger::StatementQuery frmCurrentAccountReport::Query() const {
  ModItemLedger::StatementQuery query;
  query.accountCode = accCode_;
  query.dimension = ModItemLedger::StatementDimensionOf(bType_);
  query.firstId = typeCode_;
  query.lastId = typeCodeTo_;
  query.includeVerified = disp_;
  query.cutOff = range_;
  return query;
}

void frmCurrentAccountReport::SetupGrid(GridModel& grid) const {
  grid.SetRowCount(0);
  grid.SetColumnCount(kColumnCount);
  grid.SetColumnHeaderRows(1);
  // The last six headings belong to the hidden columns, so the order here has to agree with the
  // kCol constants.
  grid.SetHeaderTexts(1, {QStringLiteral("业务编号"), QStringLiteral("日期"), QStringLiteral("凭证字号"),
                          QStringLiteral("摘要"), QStringLiteral("借方金额"), QStringLiteral("贷方金额"),
                          QStringLiteral("方向"), QStringLiteral("余额"), QStringLiteral("项目名称"),
                          QStringLiteral("单位名称"), QStringLiteral("部门名称"), QStringLiteral("人员名称"),
                          QStringLiteral("page"), QStringLiteral("项目编号"), QStringLiteral("往来单位编号"),
                          QStringLiteral("部门编号"), QStringLiteral("人员编号"), QStringLiteral("masterid")});
  // Narrow enough that the twelve columns fit a window of 1280 pixels without scrolling.
  const std::pair<int, double> widths[] = {
      {kColNumber, 9},         {kColDate, 10},           {kColVoucher, 9},         {kColExplanation, 20},
      {kColDebit, 12},         {kColCredit, 12},         {kColSide, 4.5},          {kColBalance, 12},
      {kColProjectName, 10},   {kColCustomerName, 12},   {kColDepartmentName, 9},  {kColClerkName, 9}};
  for (const auto& [col, width] : widths) grid.SetColumnWidth(col, width);
  // Hidden, not left out: the voucher lookup needs the master id of the row that was clicked.
  for (int col = kColPage; col <= kColMasterId; ++col) grid.SetColumnHidden(col, true);
}

void frmCurrentAccountReport::WriteRow(GridModel& grid, int row, const ModItemLedger::StatementRow& item) const {
  // Each column is paired with a pointer to the text in item, which avoids copying the strings.
  // The pointers are used within this call alone, while item is sure to exist.
  const std::pair<int, const QString*> cells[] = {
      {kColNumber, &item.number},           {kColDate, &item.date},
      {kColVoucher, &item.voucher},         {kColExplanation, &item.explanation},
      {kColDebit, &item.debit},             {kColCredit, &item.credit},
      {kColSide, &item.side},               {kColBalance, &item.balance},
      {kColProjectName, &item.projectName}, {kColCustomerName, &item.customerName},
      {kColDepartmentName, &item.departmentName}, {kColClerkName, &item.clerkName},
      {kColProjectId, &item.projectId},     {kColCustomerId, &item.customerId},
      {kColDepartmentId, &item.departmentId}, {kColClerkId, &item.clerkId},
      {kColMasterId, &item.masterId}};
  for (const auto& [col, text] : cells)
    if (!text->isEmpty()) grid.SetText(row, col, *text);
  grid.SetText(row, kColPage, QString::number(item.page));
  // Any row that is not an item is coloured across all columns, the hidden ones included.
  if (item.kind != ModItemLedger::StatementRowKind::Item) grid.SetBackColor({row, 1, row, kColumnCount}, kSumRowColor);
}

bool frmCurrentAccountReport::Fill(GridModel& grid) {
  SetPeriodCaption(DateCaption(range_));
  if (!statement_) {
    // Built once per query: paging only picks one of its pages.
    // An account that cannot be read is no account without a currency.
    const std::optional<QString> currency = ModItemLedger::StatementCurrency(accCode_);
    if (!currency) {
      ModCommon::ShowInternalError();
      return false;
    }
    // Written once per statement, because every page belongs to the same account.
    lblCurrency->setText(QStringLiteral("币种：") + *currency);
    statement_ = ModItemLedger::BuildStatement(Query());
    // A failed build leaves statement_ empty, so the next Fill reads again instead of showing a
    // half-built statement.
    if (!statement_) {
      ModCommon::ShowInternalError();
      return false;
    }
  }
  const ModItemLedger::StatementPage* page = statement_->Page(page_);
  // A statement without such a page is a valid empty result: the grid keeps no rows and the fill
  // still counts as done.
  if (!page) return true;
  const int rows = int(page->rows.size());
  grid.SetRowCount(rows);
  grid.SetAlignment({1, kColDebit, rows, kColCredit}, Grid::HAlign::Right);
  grid.SetAlignment({1, kColBalance, rows, kColBalance}, Grid::HAlign::Right);
  grid.SetAlignment({1, kColSide, rows, kColSide}, Grid::HAlign::Center);
  // Page rows count from 0 and grid rows from 1, so rows[0] is written to row 1.
  for (int r = 0; r < rows; ++r) WriteRow(grid, r + 1, page->rows[std::size_t(r)]);
  grid.SetLocked({1, 1, rows, kColumnCount}, true);
  lblTitle->setText(page->title);
  return true;
}

void frmCurrentAccountReport::AfterFill() { UpdatePageButtons(); }

void frmCurrentAccountReport::ShowPage(int n) {
  // Refuses pages outside the statement and the page already shown. Without pages, the last-page
  // button asks for page 0 and is stopped here as well.
  if (!statement_ || n < 1 || n > PageCount() || n == page_) return;
  // Set before Rebuild, because Fill takes the page to show from page_.
  page_ = n;
  Rebuild();
}

void frmCurrentAccountReport::UpdatePageButtons() {
  const int count = PageCount();
  // On page 1 of 3 the two backward buttons are off, the two forward ones on, and the label reads
  // 1/3. A single page disables all four, and with no pages the label is empty.
  const bool back = count > 1 && page_ > 1;
  const bool forward = count > 1 && page_ < count;
  cmdFirst->setEnabled(back);
  cmdPre->setEnabled(back);
  cmdNext->setEnabled(forward);
  cmdLast->setEnabled(forward);
  lblPageCount->setText(count > 0 ? QString::number(page_) + QLatin1Char('/') + QString::number(count) : QString());
}

QStringList frmCurrentAccountReport::ExportHeader() const {
  // Lists the twelve visible columns in grid order; the hidden id columns are left out of the
  // export.
  return {QStringLiteral("1:业务编号,1:日期,1:凭证字号,1:摘要,1:借方金额,1:贷方金额,1:方向,1:余额,1:项目名称,"
                         "1:单位名称,1:部门名称,1:人员名称")};
}

QString frmCurrentAccountReport::PrintHeader() const {
  const std::optional<OpenItems::AccountHeader> account = OpenItems::LoadAccount(accCode_);
  // A failed reading gives an empty header without a message. DoPrint therefore reads the account
  // itself, so it can report the failure and stop.
  return account ? HeaderOf(account->name) : QString();
}

QString frmCurrentAccountReport::HeaderOf(const QString& accountName) const {
  return QStringLiteral("/fn\"Arial\"/fz\"30\"/fb1/fi0/fu0/fk0/fs1") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs2") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs3") + QStringLiteral("/f1/c往来对账单") +
         QStringLiteral("/n/n/f3/l对账科目：") + accountName + QStringLiteral("/r") +
         PeriodCaption() + QString(12, QLatin1Char(' '));
}

void frmCurrentAccountReport::DoPrint() {
  if (RefusedUnfilled(QStringLiteral("对不起，没有要打印的数据!"))) return;
  // The header names the account: a chart that cannot be read is told, and nothing goes out under
  // an empty name.
  const std::optional<OpenItems::AccountHeader> account = OpenItems::LoadAccount(accCode_);
  if (!account) {
    ModCommon::ShowInternalError(QStringLiteral("打印时"));
    return;
  }
  // The page as shown, its twelve columns as plain texts: the print has no yellow rows.
  const GridModel& sheet = Sheet();
  // With the width limited to the shown columns, page numbers and ids cannot reach the paper.
  GridModel copy(sheet.RowCount(), kShownColumns);
  copy.setObjectName(QStringLiteral("fpSpread2"));
  copy.SetColumnHeaderRows(1);
  for (int col = 1; col <= kShownColumns; ++col) {
    copy.SetHeaderText(1, col, sheet.HeaderText(1, col));
    copy.SetColumnWidth(col, sheet.ColumnWidth(col));
    for (int row = 1; row <= sheet.RowCount(); ++row) copy.SetText(row, col, sheet.Text(row, col));
  }
  if (copy.RowCount() > 0) {
    // The copy takes over texts and widths but no cell formats, so the amounts have to be aligned
    // again.
    copy.SetAlignment({1, kColDebit, copy.RowCount(), kColCredit}, Grid::HAlign::Right);
    copy.SetAlignment({1, kColBalance, copy.RowCount(), kColBalance}, Grid::HAlign::Right);
  }
  try {
    ModPrintReport::ShowPrintPreviewWithHeaders(copy, HeaderOf(account->name), QString(), false, 0.3, 0.3, 0.3, 0.6, 2, this);
  } catch (const std::exception&) {
    ModCommon::ShowInternalError(QStringLiteral("打印时"));
  }
}

std::function<void()> frmCurrentAccountReport::HandBack() const {
  const frmCurrentAccountReportSel::Conditions conditions{accCode_, bType_, typeCode_, typeCodeTo_, disp_, range_};
  // The conditions are captured by value and this is not captured, so the function can still be
  // called after the report window is gone.
  return [conditions] {
    frmCurrentAccountReportSel dialog(ModWindows::FindLoaded(QStringLiteral("frmMain")));
    dialog.Restore(conditions);
    dialog.exec();
    // The dialog is a local object and must be out of the registry before it is destroyed at the
    // end of the function.
    ModWindows::Unregister(&dialog);
  };
}

void frmCurrentAccountReport::OpenVoucherOf(int row) {
  const GridModel& grid = Sheet();
  // A row outside the data, such as row 0 for the heading, has no voucher to open.
  if (row < 1 || row > grid.RowCount()) return;
  const QString date = grid.RawText(row, kColDate).trimmed();
  if (date.isEmpty()) return;  // a 小计 or 合计 row
  // The first four characters of the date are its year: 2023-11-30 gives 2023, and when the
  // account set is in 2024 the row is refused.
  if (date.left(4) != ModAccountWrap::AccountWrap().GetYear()) {
    ModCommon::ShowMsg(QStringLiteral("该记录不能关联到本年凭证"));
    return;
  }
  const QString idText = grid.RawText(row, kColMasterId).trimmed();
  if (idText.isEmpty()) {
    ModCommon::ShowMsg(QStringLiteral("该记录不能关联到凭证"));
    return;
  }
  bool numeric = false;
  const qint32 id = idText.toInt(&numeric);
  // One editor per statement: the one opened before goes (it may ask about its changes, and stay).
  if (editor_ && !ModWindows::Unload(editor_)) return;
  // Cleared at once, since the checks below may return early and editor_ must not keep pointing to
  // the unloaded window.
  editor_ = nullptr;
  // An id that is not a number is treated like a missing voucher. The numeric test comes first, so
  // the 0 that toInt gives on failure is not looked up.
  if (!numeric || !ModBill::IsBillExist(id)) {
    ModCommon::MsgBox(QStringLiteral("该凭证不存在，可能已被删除或者此条数据是初始化时录入的数据。"),
                      Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
    return;
  }
  QWidget* editor = ModWindows::Create(QStringLiteral("frmBillNew"), nullptr);
  if (!editor) return;
  // The id and mode are set before the editor is placed in a frame, so they are in place by the
  // time it is shown.
  editor->setProperty("MasterId", id);
  editor->setProperty("Mode", QStringLiteral("UPDATEA"));
  ModTabManager::SetChildrenState(ModTabManager::StateMinimized);
  QMdiSubWindow* frame = ModWindows::AddChild(editor);
  if (!frame) {
    // No frame took the editor over, so it is removed here: first from the registry, then from
    // memory, so that the registry holds no deleted window.
    ModWindows::Unregister(editor);
    delete editor;
    return;
  }
  // Remembered once the frame exists, so the next double click unloads an editor that was really
  // opened.
  editor_ = editor;
  frame->showMaximized();
  ModWindows::BringToFront(frame);
}
