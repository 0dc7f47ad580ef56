/*
 * Lists the open items of one account and hands the picked group back to the caller of ShowForm.
 * The constructor builds the controls and loads the account through Form_Load, whose outcome
 * decides whether the window is shown at all. rows_ and the grid are filled together by Fill, and
 * ChooseFrom relies on them matching row for row. filter_ holds the narrowing to one item and the
 * wish to see verified items; PickItem and the checkbox change it and then ask for a refresh.
 * Leaving by accept keeps result_, while reject drops it.
 */
#include "auxiliary/ui/frmBehoveBill.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/ui/MainWindowPort.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "grid/ui/ModPrintReport.h"
#include "grid/ui/SpreadGrid.h"
#include "masterdata/ui/frmClerkSelect.h"
#include "masterdata/ui/frmCustomerSelect.h"
#include "masterdata/ui/frmDepartmentSelect.h"
#include "masterdata/ui/frmProjectSelect.h"
#include "report/GridLayout.h"
#include "report/GridModel.h"

namespace {

constexpr int kBehoveBillColumns = 16;
// The row kind is written into this column as a number; the column is hidden on screen and in
// print.
constexpr int kKindColumn = 14;
constexpr Grid::Rgb kYellow = Grid::MakeRgb(255, 255, 0);

// One heading for each of the 16 columns, in the order of CellsOf. 余额 stands over column 11, which
// holds the side, and the amount itself is in column 12 under an empty heading.
const QStringList& ListHeaders() {
  static const QStringList headers{QStringLiteral("核销"),     QStringLiteral("业务编号"), QStringLiteral("往来单位名称"),
                                   QStringLiteral("部门名称"), QStringLiteral("职员名称"), QStringLiteral("项目名称"),
                                   QStringLiteral("日期"),     QStringLiteral("摘要"),     QStringLiteral("借方"),
                                   QStringLiteral("贷方"),     QStringLiteral("余额"),     QString(),
                                   QString(),                  QStringLiteral("是否返回"), QStringLiteral("科目编号"),
                                   QStringLiteral("科目名称")};
  return headers;
}

// The paper has its own headings: columns 11 and 12 both read 金额 here, and column 15 is named
// differently from the list.
const QStringList& PrintHeaders() {
  static const QStringList headers{QStringLiteral("核销"),     QStringLiteral("业务编号"), QStringLiteral("往来单位名称"),
                                   QStringLiteral("部门名称"), QStringLiteral("职员名称"), QStringLiteral("项目名称"),
                                   QStringLiteral("日期"),     QStringLiteral("摘要"),     QStringLiteral("借方"),
                                   QStringLiteral("贷方"),     QStringLiteral("金额"),     QStringLiteral("金额"),
                                   QStringLiteral("M"),        QStringLiteral("是否返回"), QStringLiteral("科目编码"),
                                   QStringLiteral("科目名称")};
  return headers;
}

// The side column is wide enough for its heading 余额 to show whole.
constexpr double kWidths[kBehoveBillColumns] = {4,     13.87, 20.37, 14.25, 14.12, 15.5, 15.12, 23.5,
                                                12.25, 11.75, 4.5,   10.62, 0,     0,    9,     12};

// The order of this list is the column order: entry 0 goes to column 1 and entry 15 to column 16.
// Headings, widths and the column numbers used in Fill must move with it.
QStringList CellsOf(const OpenItems::Row& row) {
  const bool item = row.kind == OpenItems::RowKind::Item;
  // The verified mark and the business number are shown on item rows; rows of another kind leave
  // both cells blank.
  return {item && row.verified ? QStringLiteral("*") : QString(),
          item ? row.number : QString(),
          row.customerName,
          row.departmentName,
          row.clerkName,
          row.projectName,
          row.date,
          row.explanation,
          row.debit,
          row.credit,
          row.side,
          row.balance,
          row.normalSide,
          QString::number(static_cast<int>(row.kind)),
          row.accountCode,
          row.accountName};
}

}  // namespace

frmBehoveBill::frmBehoveBill(const QString& accountCode, QWidget* parent)
    : QDialog(parent), accountCode_(accountCode) {
  setObjectName(QStringLiteral("frmBehoveBill"));
  ModCommon::MakeFixedDialog(this);

  CmbSort = new QComboBox(this);
  CmbSort->setObjectName(QStringLiteral("CmbSort"));
  btnHSName = new QPushButton(QStringLiteral("."), this);
  btnHSName->setObjectName(QStringLiteral("btnHSName"));
  btnHSName->setFixedWidth(24);
  btnHSName->setAutoDefault(false);
  txtName = new QLineEdit(this);
  txtName->setObjectName(QStringLiteral("txtName"));
  txtName->setReadOnly(true);
  txtBZ = new QLineEdit(this);
  txtBZ->setObjectName(QStringLiteral("txtBZ"));
  txtBZ->setEnabled(false);
  ChkHX = new QCheckBox(QStringLiteral("包括已核销的资料"), this);
  ChkHX->setObjectName(QStringLiteral("ChkHX"));

  fpSpread1 = new SpreadGrid(this);
  fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
  fpSpread1->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  GridModel& grid = fpSpread1->Model();
  grid.SetColumnCount(kBehoveBillColumns);
  grid.SetRowCount(0);
  grid.SetHeaderTexts(1, ListHeaders());
  for (int c = 1; c <= kBehoveBillColumns; ++c) {
    grid.SetColumnWidth(c, kWidths[c - 1]);
    // Hidden columns are still filled, so the column numbers stay the same as in CellsOf.
    grid.SetColumnHidden(c, c == 13 || c == kKindColumn);
  }

  btnPrint = new QPushButton(QStringLiteral("打印预览(&P)"), this);
  btnPrint->setObjectName(QStringLiteral("btnPrint"));
  btnOk = new QPushButton(QStringLiteral("确定(&N)"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel = new QPushButton(QStringLiteral("取消(ESC)"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  // Push buttons in a QDialog are auto-default, so Enter in a field could press one of them; this
  // turns that off.
  for (QPushButton* button : {btnPrint, btnOk, btnCancel}) button->setAutoDefault(false);

  auto* top = new QGridLayout;
  top->addWidget(new QLabel(QStringLiteral("核算类别："), this), 0, 0);
  top->addWidget(CmbSort, 0, 1);
  top->addWidget(new QLabel(QStringLiteral("核算名称："), this), 0, 2);
  auto* nameRow = new QHBoxLayout;
  nameRow->setSpacing(2);
  nameRow->addWidget(txtName, 1);
  nameRow->addWidget(btnHSName);
  top->addLayout(nameRow, 0, 3);
  top->addWidget(new QLabel(QStringLiteral("币种："), this), 0, 4);
  top->addWidget(txtBZ, 0, 5);
  top->setColumnStretch(1, 1);
  top->setColumnStretch(3, 2);
  top->setColumnStretch(5, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ChkHX);
  buttons->addStretch(1);
  buttons->addWidget(btnPrint);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(fpSpread1, 1);
  layout->addLayout(buttons);
  setFixedSize(ModCommon::TwipsToPixels(9435), ModCommon::TwipsToPixels(5655));

  connect(btnHSName, &QPushButton::clicked, this, &frmBehoveBill::PickItem);
  connect(ChkHX, &QCheckBox::clicked, this, [this] {
    // The wish is stored even when Refresh does nothing for lack of a chosen item, so the next
    // reading takes it into account.
    filter_.includeVerified = ChkHX->isChecked();
    Refresh();
  });
  // Switching the category forgets the chosen name; the narrowing and the rows stay.
  connect(CmbSort, &QComboBox::activated, txtName, &QLineEdit::clear);
  // A double click on a row that cannot be chosen is passed over silently, unlike the confirm
  // button, which asks for a record.
  connect(fpSpread1, &SpreadGrid::cellDoubleClicked, this, [this](int row, int) { ChooseFrom(row, false); });
  connect(btnOk, &QPushButton::clicked, this, &frmBehoveBill::Ok);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnPrint, &QPushButton::clicked, this, &frmBehoveBill::Print);
  ModWindows::Register(this);
  // Comes last because Form_Load writes into the controls created above.
  loaded_ = Form_Load();
}

std::optional<ClsAccount> frmBehoveBill::ShowForm(const QString& accountCode, QWidget* parent) {
  frmBehoveBill window(accountCode, parent ? parent : ModMainWindow::Window());
  // What could not be read was told: no list stands empty as an account without open items.
  if (window.loaded_) window.exec();
  // The window lives on the stack, so it has to leave the registry before this function returns
  // and destroys it.
  ModWindows::Unregister(&window);
  if (!window.loaded_ || window.cancel()) return std::nullopt;
  // Returned by value, since the window that holds the result ends with this call.
  return window.Result();
}

bool frmBehoveBill::Form_Load() {
  const std::optional<OpenItems::AccountHeader> header = OpenItems::LoadAccount(accountCode_);
  if (!header) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmBehoveBill"), Database::LastError()));
    ModCommon::ShowInternalError();
    setWindowTitle(QStringLiteral("核算明细："));
    return false;
  }
  txtBZ->setText(header->currency);
  // PickItem uses the category's list position as an index into dimensions_, so the two must keep
  // the same order.
  dimensions_ = header->dimensions;
  CmbSort->addItems(header->categories);
  if (CmbSort->count() > 0) CmbSort->setCurrentIndex(0);
  setWindowTitle(header->Caption());
  // The first fill lists every item of the account; later refreshes need a chosen item.
  if (!accountCode_.isEmpty() && !Fill()) return false;
  cancel_ = false;
  return true;
}

void frmBehoveBill::PickItem() {
  const int index = CmbSort->currentIndex();
  // An account without categories leaves the index at -1, and then there is nothing to pick from.
  if (index < 0 || index >= static_cast<int>(dimensions_.size())) return;
  const int dimension = dimensions_[static_cast<std::size_t>(index)];
  QString id;
  QString name;
  // A picker left without a choice keeps id and name empty, which TakeItem reads as lifting the
  // narrowing.
  switch (dimension) {
    case 1:
      if (const auto item = frmCustomerSelect::ShowForm(this)) id = item->CustomerID(), name = item->CustomerName();
      break;
    case 2:
      if (const auto item = frmDepartmentSelect::ShowForm(this)) id = item->DepartmentID(), name = item->DepartmentName();
      break;
    case 3:
      if (const auto item = frmClerkSelect::ShowForm(this)) id = item->ClerkID(), name = item->ClerkName();
      break;
    case 4:
      if (const auto item = frmProjectSelect::ShowForm(this)) id = item->ProjectID(), name = item->ProjectName();
      break;
    default: return;
  }
  TakeItem(dimension, id, name);
}

void frmBehoveBill::TakeItem(int dimension, const QString& itemId, const QString& name) {
  const QString remembered = txtName->text().trimmed();
  // Choosing the same item again causes no new reading: with dimension 1 and id A in force, 1/A is
  // unchanged, while 2/A or 1/B is a change. An empty id counts as a change only if an item was in
  // force.
  const bool changed = itemId.isEmpty() ? filter_.dimension != 0
                                        : filter_.dimension != dimension || filter_.itemId != itemId;
  // Dimension 0 stands for no chosen item, and Refresh tests for exactly that.
  filter_.dimension = itemId.isEmpty() ? 0 : dimension;
  filter_.itemId = itemId;
  if (changed) Refresh();
  txtName->setText(name.isEmpty() ? remembered : name);
}

void frmBehoveBill::Refresh() {
  if (filter_.dimension == 0) return;
  Fill();
}

bool frmBehoveBill::Fill() {
  GridModel& grid = fpSpread1->Model();
  grid.SetRedraw(false);
  // Grid and rows_ are emptied together before the reading, so after a failure neither can offer a
  // row of the earlier list.
  grid.SetRowCount(0);
  rows_.clear();
  const std::optional<std::vector<OpenItems::Row>> rows = OpenItems::LoadRows(accountCode_, filter_);
  // Remembered so that Print can tell a failed reading from an account that has no items.
  unread_ = !rows;
  if (!rows) {
    // Redraw was switched off above and has to come back on this early exit as well, or the grid
    // would stay frozen.
    grid.SetRedraw(true);
    ModCommon::ShowInternalError();
    return false;
  }
  rows_ = *rows;
  const int count = static_cast<int>(rows_.size());
  grid.SetRowCount(count);
  Grid::FontSpec bold;
  bold.bold = true;
  for (int r = 1; r <= count; ++r) {
    // Grid rows count from 1 and rows_ from 0: grid row 1 shows rows_[0].
    const OpenItems::Row& row = rows_[static_cast<std::size_t>(r - 1)];
    const QStringList cells = CellsOf(row);
    for (int c = 1; c <= kBehoveBillColumns; ++c) grid.SetText(r, c, cells.at(c - 1));
    // An item row gets bold type in its mark cell alone; a row of another kind is coloured across
    // its full width.
    if (row.kind == OpenItems::RowKind::Item) grid.SetFont({r, 1, r, 1}, bold);
    else
      grid.SetBackColor({r, 1, r, kBehoveBillColumns}, kYellow);
  }
  // With no rows the ranges below would run from row 1 to row 0.
  if (count > 0) {
    grid.SetAlignment({1, 9, count, 10}, Grid::HAlign::Right);
    grid.SetAlignment({1, 12, count, 12}, Grid::HAlign::Right);
    grid.SetAlignment({1, 1, count, 1}, Grid::HAlign::Center);
    grid.SetAlignment({1, 11, count, 11}, Grid::HAlign::Center);
    grid.SetBorder({1, 1, count, 15}, Grid::Edge::All, Grid::BorderLine{Grid::LineStyle::Solid, 0});
    grid.SetLocked({1, 1, count, kBehoveBillColumns}, true);
  }
  grid.SetRedraw(true);
  return true;
}

void frmBehoveBill::ChooseFrom(int row, bool refuseTotals) {
  // The grid row becomes a position in rows_: row 3 is position 2. Without a current row, 0 would
  // become -1, and ChooseAt has to answer for that too.
  const OpenItems::Choice choice = OpenItems::ChooseAt(rows_, row - 1);
  if (choice.outcome == OpenItems::Choice::Outcome::NotAChoice) {
    if (!refuseTotals) return;
    ModCommon::ShowMsg(QStringLiteral("请选择一条记录"));
    fpSpread1->setFocus();
    return;
  }
  // Outcomes other than NotAChoice and Chosen end here without a message, and the window stays
  // open.
  if (choice.outcome != OpenItems::Choice::Outcome::Chosen) return;
  ClsAccount result;
  // The number, balance and side are the fields filled in; the rest of the ClsAccount keeps its
  // defaults.
  result.AccountOPERATIONNO = choice.number;
  result.AccountBALANCE = choice.balance;
  result.AccountDLRELATION = choice.side;
  result_ = result;
  cancel_ = false;
  // Ends exec in ShowForm, so result_ and cancel_ must be set before this call.
  accept();
}

void frmBehoveBill::Ok() { ChooseFrom(fpSpread1->CurrentRow(), true); }

void frmBehoveBill::Print() {
  // Items a failed reading left out are read again, and told again when they still cannot be.
  if (unread_ && !Fill()) return;
  const GridModel& list = fpSpread1->Model();
  // Reached after a successful reading, so zero rows really means the account has nothing to list
  // under the present filter.
  if (list.RowCount() == 0) {
    ModCommon::ShowMsg(QStringLiteral("对不起，没有要打印的数据!"));
    return;
  }
  const QString header = QStringLiteral(
                             "/fn\"Arial\"/fz\"15\"/fb1/fi0/fu0/fk0/fs1/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs2"
                             "/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs3/f1/c") +
                         windowTitle() + QStringLiteral("/n");
  GridModel print;
  // A missing layout still prints, with the columns this window sets.
  GridLayout::Load(GridLayout::ForSavedLayout(QStringLiteral("\\Bill\\new.ss6")), print);
  // Set after the layout is loaded, so the column count, headings and hidden columns of this
  // window win over those in the saved layout.
  print.SetColumnCount(kBehoveBillColumns);
  if (print.ColumnHeaderRows() < 1) print.SetColumnHeaderRows(1);
  print.SetHeaderTexts(1, PrintHeaders());
  // The print model is separate from the list, so columns hidden on screen have to be hidden here
  // again.
  print.SetColumnHidden(13, true);
  print.SetColumnHidden(kKindColumn, true);
  print.SetRowCount(list.RowCount());
  for (int r = 1; r <= list.RowCount(); ++r) {
    // Texts alone are carried over; the bold marks and yellow rows of the list stay behind.
    for (int c = 1; c <= kBehoveBillColumns; ++c) print.SetText(r, c, list.RawText(r, c).trimmed());
  }
  ModPrintReport::ShowPrintPreview(print, header, QString(), true, 0.3, 0.4, 0.1, 0.5, 2, this);
}

void frmBehoveBill::closeEvent(QCloseEvent* event) {
  cancel_ = true;
  QDialog::closeEvent(event);
}

void frmBehoveBill::reject() {
  cancel_ = true;
  // A group chosen earlier must not be readable through Result once the window has been left by
  // cancelling.
  result_.reset();
  QDialog::reject();
}
