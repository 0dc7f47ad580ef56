/*
 * Edits one opening item of a current account in a modal dialog around a one-row grid. ShowForm
 * copies the item into the row, ReadAccount fetches the account's flags and opens or closes the
 * four item cells by them, and right-clicks fill cells from pickers or the calendar. Ok gathers
 * the row, checks it, stores it and has the opening-data window refresh. The grid holds the values
 * being edited, while flags_, flagsRead_ and startDate_ hold what they are judged by, so a change
 * of account code must be followed by ReadAccount.
 */
#include "auxiliary/ui/frmWLCSH.h"

#include <QCalendarWidget>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "accounts/ClsAccount.h"
#include "accounts/ui/frmAccountSelect.h"
#include "accountsets/AccountWrap.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "auxiliary/ui/frmBehoveBill.h"
#include "data/Amount.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "masterdata/ui/frmClerkSelect.h"
#include "masterdata/ui/frmCustomerSelect.h"
#include "masterdata/ui/frmDepartmentSelect.h"
#include "masterdata/ui/frmProjectSelect.h"
#include "report/GridModel.h"

namespace WLCSHCol = ModItemLedger::InitialCol;
using Grid::CellRange;

namespace {

// The grid model counts rows and columns from 1, but the view's own calls such as rowHeight and
// columnViewportPosition count from 0, hence the "- 1" where a column constant goes to the view.
constexpr int kRow = 1;
constexpr Grid::Rgb kSwitchedOff = Grid::MakeRgb(236, 236, 236);

// Builds the text an item cell holds: id 001 and name Sales give "001-Sales". ItemInGrid passes
// this joined text on as it stands.
QString Joined(const QString& id, const QString& name) { return id + QLatin1Char('-') + name; }

}  // namespace

frmWLCSH::frmWLCSH(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmWLCSH"));
  setWindowTitle(QStringLiteral("往来初始化"));
  setWindowIcon(ModCommon::GetIcon());
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // The dialog deletes itself once its modal loop ends, so it has to be created with new and not
  // on the stack.
  setAttribute(Qt::WA_DeleteOnClose);
  Paper::Paint(this);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  fpSpread1 = new SpreadGrid(this);
  fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
  layout->addWidget(fpSpread1);

  calendarRow_ = new QWidget(this);
  auto* calendarLayout = new QHBoxLayout(calendarRow_);
  calendarLayout->setContentsMargins(0, 0, 0, 0);
  MonthView1 = new QCalendarWidget(calendarRow_);
  MonthView1->setObjectName(QStringLiteral("MonthView1"));
  MonthView1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  MonthView1->setLocale(QLocale(QLocale::Chinese, QLocale::China));
  calendarLayout->addWidget(MonthView1);
  calendarLayout->addStretch(1);
  calendarRow_->hide();
  MonthView1->setEnabled(false);
  layout->addWidget(calendarRow_);

  btnOk = new QPushButton(QStringLiteral("确定"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {btnOk, btnCancel}) {
    // Enter belongs to the cell being typed in; only a click or the button's own focus saves.
    b->setAutoDefault(false);
    b->setMinimumWidth(ModCommon::TwipsToPixels(1095));
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);

  LayOutGrid();

  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  startDate_ = wrap.GetStartDate();
  const QDate start = QDate::fromString(startDate_, Qt::ISODate);
  if (start.isValid()) MonthView1->setMaximumDate(start);
  // A year that is not a number reads as 0, and the calendar then stays on its own page. The clamp
  // keeps the month valid for a period outside 1 to 12.
  const int year = wrap.GetYear().toInt();
  const int month = std::clamp(wrap.GetCurrentRange(false), 1, 12);
  if (year > 0) MonthView1->setCurrentPage(year, month);

  connect(fpSpread1, &SpreadGrid::cellRightClicked, this,
          [this](int row, int col, QPoint) { RightClick(row, col); });
  connect(fpSpread1, &SpreadGrid::cellChanged, this, [this](int row, int col) {
    if (row == kRow && (col == WLCSHCol::Debit || col == WLCSHCol::Credit)) AmountChanged(col);
  });
  connect(fpSpread1, &SpreadGrid::keyPress, this, [this](GridKeyEvent* key) {
    if (fpSpread1->CurrentColumn() != WLCSHCol::Number) return;
    // An apostrophe has no place in a business number, and a full one takes no more characters;
    // Backspace types nothing and always gets through.
    const bool full = fpSpread1->IsEditing() && fpSpread1->EditorText().size() >= ModItemLedger::kNumberLength;
    if (full || key->text.contains(QLatin1Char('\''))) key->swallow = true;
  });
  // Mouse presses on a scrolling view arrive at its viewport, so a filter on the grid itself would
  // not see them.
  fpSpread1->viewport()->installEventFilter(this);
  connect(MonthView1, &QCalendarWidget::clicked, this, &frmWLCSH::DateClicked);
  connect(btnOk, &QPushButton::clicked, this, &frmWLCSH::Ok);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  ModWindows::Register(this);
}

frmWLCSH::~frmWLCSH() { ModWindows::Unregister(this); }

// Sets up the columns, the formats and the locks that do not depend on the account, then fixes the
// widget's size to the row. The locks of the four item cells are left to ReadAccount.
void frmWLCSH::LayOutGrid() {
  static const struct {
    const char16_t* header;
    double width;
  } columns[] = {{u"科目代码", 10}, {u"科目名称", 14}, {u"业务编号", 13}, {u"单位", 16}, {u"部门", 13}, {u"职员", 13},
                 {u"项目", 13},     {u"日期", 11},     {u"摘要", 18},     {u"借方", 13}, {u"贷方", 13}, {u"Code", 0}};
  GridModel& grid = fpSpread1->Model();
  grid.SetRedraw(false);
  grid.SetColumnCount(WLCSHCol::Count);
  grid.SetRowCount(1);
  grid.SetColumnHeaderRows(1);
  // The table above is indexed by column number minus 1, so its entries must keep the order and
  // the count of the column constants.
  for (int c = 1; c <= WLCSHCol::Count; ++c) {
    grid.SetHeaderText(1, c, QString::fromUtf16(columns[c - 1].header));
    grid.SetColumnWidth(c, columns[c - 1].width);
  }
  grid.SetColumnHidden(WLCSHCol::Id, true);
  // Everything is locked first and the four typed columns are opened afterwards; the other way
  // round this call would close them again. Account and date stay locked and change only through
  // the right-click pickers.
  grid.SetLocked(CellRange::All(), true);
  Grid::NumberFormat amounts;
  amounts.decimals = 2;
  amounts.min = -999999999999.99;
  amounts.max = 9999999999999.99;
  grid.SetNumberCells(CellRange::Columns(WLCSHCol::Debit, WLCSHCol::Credit), amounts);
  grid.SetAlignment(CellRange::Columns(WLCSHCol::Debit, WLCSHCol::Credit), Grid::HAlign::Right);
  for (const int col : {WLCSHCol::Number, WLCSHCol::Explanation, WLCSHCol::Debit, WLCSHCol::Credit})
    grid.SetLocked(CellRange::Column(col), false);
  grid.SetMaxLength(CellRange::Cell(kRow, WLCSHCol::Number), ModItemLedger::kNumberLength);
  grid.SetToolTip(kRow, WLCSHCol::Number, QStringLiteral("可输可选"));
  grid.SetRedraw(true);

  fpSpread1->SetRowHeadersVisible(false);
  fpSpread1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fpSpread1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll bars are off, so the fixed size must show every visible column. The loop stops
  // before the last column, which is hidden and has width 0.
  int width = 2 * fpSpread1->frameWidth();
  for (int c = 1; c < WLCSHCol::Count; ++c) width += fpSpread1->ColumnPixels(columns[c - 1].width);
  const int height = 2 * fpSpread1->frameWidth() + fpSpread1->horizontalHeader()->sizeHint().height() +
                     fpSpread1->rowHeight(0);
  fpSpread1->setFixedSize(width, height);
}

// Loads the item and runs the dialog. The row must be filled before ReadAccount, which takes the
// account code from the grid and blanks item cells the account does not keep.
void frmWLCSH::ShowForm(const ClsWL& item) {
  item_ = item;
  GridModel& grid = fpSpread1->Model();
  const std::pair<int, QString> texts[] = {{WLCSHCol::Number, item.WLCode},
                                           {WLCSHCol::Account, item.WLAccId},
                                           {WLCSHCol::AccountName, item.WLAccName},
                                           {WLCSHCol::Customer, item.WLCustomer},
                                           {WLCSHCol::Department, item.WLDepartment},
                                           {WLCSHCol::Clerk, item.WLClerk},
                                           {WLCSHCol::Project, item.WLProject},
                                           {WLCSHCol::Date, item.WLDate},
                                           {WLCSHCol::Explanation, item.WLExplanation},
                                           {WLCSHCol::Id, item.WLID}};
  for (const auto& [col, text] : texts) grid.SetText(kRow, col, text);
  for (const auto& [col, text] :
       {std::pair(WLCSHCol::Debit, item.WLDebitAmount), std::pair(WLCSHCol::Credit, item.WLCreditAmount)}) {
    bool ok = false;
    // Amounts arrive as text: "120.50" becomes the number 120.5, while text that is no number
    // leaves the cell blank instead of showing 0.
    const double value = text.trimmed().toDouble(&ok);
    if (ok) {
      grid.SetNumber(kRow, col, value);
    } else {
      grid.SetText(kRow, col, QString());
    }
  }
  // An item whose account could not be read is not shown to be changed on a guess.
  if (!ReadAccount()) {
    // The dialog was never shown or closed, so WA_DeleteOnClose does not act and it has to be
    // disposed of here.
    deleteLater();
    return;
  }
  // With WA_DeleteOnClose set, exec() deletes the dialog before it returns; nothing after this
  // call may touch a member.
  exec();
}

// Reads the flags of the account now in the grid and fits the four item cells to them. For an
// account that keeps only customer and project, the department and clerk cells are locked, greyed
// and emptied. The result is also kept in flagsRead_, so that Ok can try again after a failed
// read.
bool frmWLCSH::ReadAccount() {
  const auto flags = ModItemLedger::ReadAccountFlags(fpSpread1->Model().Text(kRow, WLCSHCol::Account));
  flagsRead_ = flags.has_value();
  flags_ = flags.value_or(ModItemLedger::AccountFlags{});
  GridModel& grid = fpSpread1->Model();
  // Dimensions count from 1 and the flag array from 0: dimension 1 (customer) is dimensions[0],
  // dimension 4 (project) is dimensions[3].
  for (int k = 1; k <= 4; ++k) {
    const int col = WLCSHCol::OfDimension(k);
    const bool on = flags_.dimensions[size_t(k - 1)];
    grid.SetLocked(CellRange::Cell(kRow, col), !on);
    // A switched-off item cell shows grey, so that the user sees which items the account keeps.
    if (on) {
      grid.ClearBackColor(CellRange::Cell(kRow, col));
    } else {
      grid.SetBackColor(CellRange::Cell(kRow, col), kSwitchedOff);
    }
    // An item the account does not carry is not stored; the cell does not pretend it is.
    if (!on) grid.SetText(kRow, col, QString());
  }
  return flagsRead_;
}

// A left press in the grid puts the calendar away and is still passed on, so the cell is selected
// as usual. Right presses are left out because they are what opens the calendar.
bool frmWLCSH::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fpSpread1->viewport() && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    HideCalendar();
  }
  return QDialog::eventFilter(watched, event);
}

void frmWLCSH::RightClick(int row, int col) {
  if (row != kRow) return;
  if (col == WLCSHCol::Account || (col >= WLCSHCol::Number && col <= WLCSHCol::Date))
    fpSpread1->SetCurrentCell(row, col);
  switch (col) {
    case WLCSHCol::Account:
      PickAccount();
      break;
    case WLCSHCol::Number:
      PickNumber();
      break;
    case WLCSHCol::Customer:
    case WLCSHCol::Department:
    case WLCSHCol::Clerk:
    case WLCSHCol::Project:
      // Relies on the four item columns standing side by side: Customer gives 1 and Project, three
      // columns further, gives 4.
      PickItem(col - WLCSHCol::Customer + 1);
      break;
    case WLCSHCol::Date:
      ShowCalendar();
      break;
    default: break;
  }
}

void frmWLCSH::PickAccount() {
  if (const std::optional<ClsAccount> account = frmAccountSelect::ShowForm(1, this)) {
    fpSpread1->Model().SetText(kRow, WLCSHCol::Account, account->AccountCode());
    fpSpread1->Model().SetText(kRow, WLCSHCol::AccountName, account->AccountName());
  }
  // Runs after a cancelled pick too, which reads the flags of the unchanged account again. After a
  // new pick, items that the new account does not keep are emptied and the others stay.
  ReadAccount();
}

void frmWLCSH::PickNumber() {
  const QString code = fpSpread1->Model().Text(kRow, WLCSHCol::Account).trimmed();
  // The number picker opens only for an account kept by business number; for others the cell can
  // still be typed in.
  if (!flags_.byNumber || code.isEmpty()) return;
  if (const std::optional<ClsAccount> group = frmBehoveBill::ShowForm(code, this)) {
    // Text set by code is cut here to the same length that typing is held to.
    fpSpread1->Model().SetText(kRow, WLCSHCol::Number, group->AccountOPERATIONNO.left(ModItemLedger::kNumberLength));
  }
}

// Takes a dimension from 1 to 4; it indexes the flags before the switch looks at it, so other
// values must not get here. A cell that is switched off ignores the click.
void frmWLCSH::PickItem(int dimension) {
  if (!flags_.dimensions[size_t(dimension - 1)]) return;
  std::optional<QString> picked;
  switch (dimension) {
    case 1:
      if (const auto party = frmCustomerSelect::ShowForm(this)) picked = Joined(party->CustomerID(), party->CustomerName());
      break;
    case 2:
      if (const auto department = frmDepartmentSelect::ShowForm(this)) {
        picked = Joined(department->DepartmentID(), department->DepartmentName());
      }
      break;
    case 3:
      if (const auto clerk = frmClerkSelect::ShowForm(this)) picked = Joined(clerk->ClerkID(), clerk->ClerkName());
      break;
    case 4:
      if (const auto project = frmProjectSelect::ShowForm(this)) {
        picked = Joined(project->ProjectID(), project->ProjectName());
      }
      break;
    default:
      break;
  }
  if (picked) fpSpread1->Model().SetText(kRow, WLCSHCol::OfDimension(dimension), *picked);
}

void frmWLCSH::ShowCalendar() {
  // Under the date cell, as far as the dialog reaches.
  const int x = fpSpread1->columnViewportPosition(WLCSHCol::Date - 1) + fpSpread1->frameWidth();
  // For a grid 900 wide and a calendar 250 wide, room is 650, so a date cell at 700 puts the
  // calendar at 650. The max below keeps the upper limit from going under 0, since std::clamp
  // needs its limits in order.
  const int room = fpSpread1->width() - MonthView1->sizeHint().width();
  calendarRow_->layout()->setContentsMargins(std::clamp(x, 0, std::max(room, 0)), 0, 0, 0);
  const QDate shown = QDate::fromString(fpSpread1->Model().Text(kRow, WLCSHCol::Date).trimmed(), Qt::ISODate);
  if (shown.isValid()) MonthView1->setSelectedDate(shown);
  MonthView1->setEnabled(true);
  calendarRow_->show();
}

void frmWLCSH::HideCalendar() {
  calendarRow_->hide();
  MonthView1->setEnabled(false);
}

void frmWLCSH::DateClicked(const QDate& date) {
  HideCalendar();
  const QDate start = QDate::fromString(startDate_, Qt::ISODate);
  // An opening item is never dated after the set's start.
  const QDate taken = start.isValid() && date > start ? start : date;
  fpSpread1->Model().SetText(kRow, WLCSHCol::Date, taken.toString(Qt::ISODate));
}

// Keeps an item on one side: typing a debit of 500 over a credit of 200 empties the credit. A zero
// leaves the other side alone, so clearing a cell does not wipe its counterpart.
void frmWLCSH::AmountChanged(int col) {
  if (Amount::IsZero(fpSpread1->Model().Value(kRow, col))) return;
  fpSpread1->Model().SetText(kRow, col == WLCSHCol::Debit ? WLCSHCol::Credit : WLCSHCol::Debit, QString());
}

ModItemLedger::InitialItem frmWLCSH::ItemInGrid() const {
  const GridModel& grid = fpSpread1->Model();
  const auto text = [&grid](int col) { return grid.Text(kRow, col); };
  ModItemLedger::InitialItem item;
  // The hidden column carries the id from ShowForm through to the save, tying the edited row to
  // its item.
  item.id = text(WLCSHCol::Id).trimmed();
  item.accountCode = text(WLCSHCol::Account);
  item.number = text(WLCSHCol::Number);
  for (int k = 1; k <= 4; ++k) item.items[size_t(k - 1)] = text(WLCSHCol::OfDimension(k));
  item.date = text(WLCSHCol::Date);
  item.explanation = text(WLCSHCol::Explanation);
  item.debit = grid.Value(kRow, WLCSHCol::Debit);
  item.credit = grid.Value(kRow, WLCSHCol::Credit);
  return item;
}

// Stores the row and closes. Each step that fails returns early and leaves the dialog open with
// what was typed; the start date and the flags must be in hand before the check, which judges by
// both.
void frmWLCSH::Ok() {
  // A cell still being typed in counts with what it shows.
  btnOk->setFocus(Qt::OtherFocusReason);
  const ModItemLedger::InitialItem item = ItemInGrid();
  // Judged on the start date as it is now: one that cannot be read has been told, and without it
  // no date can be judged.
  const std::optional<QString> start = ModAccountWrap::AccountWrap().ReadStartDate();
  if (!start) return;
  startDate_ = *start;
  // An account that could not be read is read again, never judged as one without items.
  if (!flagsRead_ && !ReadAccount()) return;
  if (const auto failure = ModItemLedger::CheckInitialItem(item, flags_, startDate_)) {
    ModCommon::ShowMsg(failure->message);
    fpSpread1->setFocus(Qt::OtherFocusReason);
    // The failure names its grid column, so the cursor lands on the cell to be corrected.
    fpSpread1->SetCurrentCell(kRow, failure->column);
    return;
  }
  // What could not be stored stays here to be put right or cancelled.
  if (!ModItemLedger::SaveInitialItem(item, flags_)) return;
  if (QWidget* opening = ModWindows::FindLoaded(QStringLiteral("frmInitialData"))) {
    // The method is called by name through Qt's meta-object system, so renaming it there would
    // break the refresh at run time with no compile error.
    QMetaObject::invokeMethod(opening, "SetSpread6Data");
  }
  accept();
}
