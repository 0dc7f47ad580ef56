/*
 * Shows the detail ledger of one account out of the query's range and pages through the others.
 * The state is current_, the 1-based place in the range: a paging method changes it through
 * ShowIndex, and Rebuild then has Fill read that account. Fill also leaves the row to select in
 * position_, which AfterFill uses once the rows are there. DoPrint borrows the same grid to build
 * the accounts in turn without touching current_, which is how the account shown before can be
 * restored.
 */
#include "books/ui/frmDetail.h"

#include <QLabel>
#include <QPushButton>

#include "accounts/AccountLookups.h"
#include "accountsets/AccountWrap.h"
#include "widgets/ui/frmLoading.h"
#include "widgets/ui/WindowHelpers.h"
#include "books/BookQueries.h"
#include "books/DetailLedger.h"
#include "books/LedgerPrint.h"
#include "books/ui/frmDetailSearch.h"
#include "data/DamagedSet.h"
#include "data/Messages.h"
#include "grid/ui/ModPrintReport.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridLayout.h"
#include "report/GridModel.h"

namespace {

QPushButton* DetailPageButton(const char* name, const QString& text) {
  auto* button = new QPushButton(text);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  button->setMinimumWidth(80);
  return button;
}

// Gives the code in full-width brackets followed by the full name, for example "（1001）" and then
// the name of 1001. The window label and the print blocks share this form.
QString AccountLabelOf(const QString& code) {
  return QStringLiteral("（") + code + QStringLiteral("）") + ModAccount::GetAccountFullName(code);
}

}  // namespace

frmDetail::frmDetail(const Books::LedgerQuery& query, QWidget* parent)
    : BookWindow(QStringLiteral("frmDetail"), QStringLiteral("明细账"), QStringLiteral("LabelYear"), parent),
      query_(query) {
  Label1 = new QLabel(QStringLiteral("科目名称："));
  Label1->setObjectName(QStringLiteral("Label1"));
  LabelACCName = new QLabel;
  LabelACCName->setObjectName(QStringLiteral("LabelACCName"));
  AddTitleNote(LabelACCName);
  AddTitleNote(Label1);

  cmdAccountFirst = DetailPageButton("cmdAccountFirst", QStringLiteral("第一 (F5)"));
  cmdAccountPrevious = DetailPageButton("cmdAccountPrevious", QStringLiteral("上一 (F6)"));
  cmdAccountNext = DetailPageButton("cmdAccountNext", QStringLiteral("下一 (F7)"));
  cmdAccountEnd = DetailPageButton("cmdAccountEnd", QStringLiteral("最末 (F8)"));
  lblAccountAmount = new QLabel;
  lblAccountAmount->setObjectName(QStringLiteral("lblAccountAmount"));
  lblAccountAmount->setAlignment(Qt::AlignCenter);
  lblAccountAmount->setMinimumWidth(70);
  // The counter is added last, after the four paging buttons.
  for (QWidget* control : {static_cast<QWidget*>(cmdAccountFirst), static_cast<QWidget*>(cmdAccountPrevious),
                           static_cast<QWidget*>(cmdAccountNext), static_cast<QWidget*>(cmdAccountEnd),
                           static_cast<QWidget*>(lblAccountAmount)}) {
    AddButton(control);
  }
  connect(cmdAccountFirst, &QPushButton::clicked, this, &frmDetail::DoFirst);
  connect(cmdAccountPrevious, &QPushButton::clicked, this, &frmDetail::DoPrevious);
  connect(cmdAccountNext, &QPushButton::clicked, this, &frmDetail::DoNext);
  connect(cmdAccountEnd, &QPushButton::clicked, this, &frmDetail::DoLast);
  // F5-F8 without a modifier, each only while its button can be pressed.
  ModCommon::BindKeysToButtons(this, {{Qt::Key_F5, cmdAccountFirst},
                                      {Qt::Key_F6, cmdAccountPrevious},
                                      {Qt::Key_F7, cmdAccountNext},
                                      {Qt::Key_F8, cmdAccountEnd}});

  connect(Grid(), &SpreadGrid::cellDoubleClicked, this, [this](int row, int) { OpenVoucherOf(row); });
  // The print hides both until its preview closes; they keep their room meanwhile, so that the
  // title row and the buttons stay where they are.
  for (QWidget* hidden : {static_cast<QWidget*>(Grid()), static_cast<QWidget*>(LabelACCName)}) {
    QSizePolicy policy = hidden->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    hidden->setSizePolicy(policy);
  }

  const QString year = ModAccountWrap::AccountWrap().GetYear();
  SetPeriodCaption(Books::PeriodCaption(year, query_.startMonth, query_.EndMonth));
  // Range places count from 1, which leaves 0 free to mean an empty range. Fill and SetPaging rely
  // on this being set before the first fill.
  current_ = query_.AccountRange.isEmpty() ? 0 : 1;
}

QString frmDetail::AccountLabel() const { return LabelACCName->text(); }

// The index must lie between 1 and the size of the range; index 1 reads entry 0. Nothing here
// checks it, so callers keep to the range. It changes neither the label nor position_, which lets
// DoPrint use it for accounts that are not the one shown.
bool frmDetail::BuildAccount(int index, GridModel& grid, int* position) {
  const QString code = query_.AccountRange.at(index - 1);
  Books::LedgerRequest request = Books::RequestFor(query_, code);
  const int side = ModAccount::GetAccountDirection(code);
  // A direction of 0 is passed on as 1; other values go through unchanged.
  request.Jd = side == 0 ? 1 : side;
  Books::DetailLedger built;
  // The columns are set up here as well as in SetupGrid, because DoPrint loads account after
  // account into one grid without passing through SetupGrid.
  Books::SetupDetailGrid(grid);
  const bool ok = Books::LoadDetailLedger(request, grid, &built);
  // The print passes null, as it has no use for a row to select. A failed load gives 0, which
  // AfterFill takes as no row.
  if (position) *position = ok ? built.Position : 0;
  return ok;
}

void frmDetail::SetupGrid(GridModel& grid) const { Books::SetupDetailGrid(grid); }

bool frmDetail::Fill(GridModel& grid) {
  if (current_ == 0) {
    // Nothing to show: an empty ledger, and the query's first code in the label.
    position_ = 0;
    LabelACCName->setText(AccountLabelOf(query_.AccCode));
    return true;
  }
  // Set before the ledger is read, so the label names the right account even when the reading
  // fails.
  LabelACCName->setText(AccountLabelOf(query_.AccountRange.at(current_ - 1)));
  return BuildAccount(current_, grid, &position_);
}

void frmDetail::AfterFill() {
  SetPaging();
  // Rows count from 1. A position of 0, from an empty range or a failed load, or one past the last
  // row leaves the selection alone.
  if (position_ > 0 && position_ <= Sheet().RowCount()) {
    Grid()->SetCurrentCell(position_, 1);
  }
}

// With three accounts and the first shown, the counter reads "1/3", the two backward buttons are
// off and the two forward ones on. An empty range gives "0/0" with all four off. The keys F5 to F8
// follow, since they are bound to the buttons.
void frmDetail::SetPaging() {
  const int n = int(query_.AccountRange.size());
  lblAccountAmount->setText(QString::number(current_) + QLatin1Char('/') + QString::number(n));
  const bool back = n > 1 && current_ > 1;
  const bool forward = n > 1 && current_ < n;
  cmdAccountFirst->setEnabled(back);
  cmdAccountPrevious->setEnabled(back);
  cmdAccountNext->setEnabled(forward);
  cmdAccountEnd->setEnabled(forward);
}

// The index is taken unchecked, so each caller rules out an empty range and a step past either
// end. It must be stored before Rebuild, because Fill reads current_.
void frmDetail::ShowIndex(int index) {
  current_ = index;
  Rebuild();
}

// The paging methods can be invoked without their buttons, so they check the range again
// themselves. Being at the first account already is passed over in silence here, while DoPrevious
// tells the user.
void frmDetail::DoFirst() {
  if (query_.AccountRange.isEmpty() || current_ == 1) return;
  ShowIndex(1);
}

void frmDetail::DoPrevious() {
  if (query_.AccountRange.isEmpty()) return;
  if (current_ == 1) {
    ModCommon::ShowMsg(QStringLiteral("已经是第一个!"));
    return;
  }
  ShowIndex(current_ - 1);
}

void frmDetail::DoNext() {
  if (query_.AccountRange.isEmpty()) return;
  if (current_ == int(query_.AccountRange.size())) {
    ModCommon::ShowMsg(QStringLiteral("已经是最后一个!"));
    return;
  }
  ShowIndex(current_ + 1);
}

void frmDetail::DoLast() {
  const int n = int(query_.AccountRange.size());
  if (n == 0 || current_ == n) return;
  ShowIndex(n);
}

// Column 9 carries the voucher's id, just beyond the 8 columns that are exported. A row outside
// the grid yields an empty id.
void frmDetail::OpenVoucherOf(int row) {
  const GridModel& grid = Sheet();
  const QString id = row >= 1 && row <= grid.RowCount() ? grid.RawText(row, 9) : QString();
  drill_.Open(id);
}

void frmDetail::DoPrint() {
  if (RefusedUnfilled(QStringLiteral("对不起，没有要打印的数据!"))) return;
  if (query_.AccountRange.isEmpty()) {
    ModCommon::ShowMsg(QStringLiteral("对不起，没有要打印的数据!"));
    return;
  }
  GridModel print;
  QString error;
  if (!GridLayout::Load(GridLayout::ForSavedLayout(QStringLiteral("\\Dat\\Number.ss6")), print, &error)) {
    ModCommon::ShowInternalError(Title());
    return;
  }
  // The loaded layout serves as the template; its rows are dropped so that the account blocks
  // start from an empty sheet.
  print.SetRowCount(0);
  bool built = true;
  // Each account is built in the window's own grid, hidden meanwhile, and copied into the print;
  // the account shown before comes back afterwards.
  Grid()->hide();
  LabelACCName->hide();
  frmLoading::ShowForm([&] {
    // The first account that cannot be built ends the loop. The last argument of the append is
    // false only for the first block, the one with nothing before it.
    for (int i = 1; i <= query_.AccountRange.size() && built; ++i) {
      GridModel& ledger = Sheet();
      ledger.SetRedraw(false);
      built = BuildAccount(i, ledger, nullptr);
      ledger.SetRedraw(true);
      if (built) Books::AppendLedgerPrintBlock(print, ledger, AccountLabelOf(query_.AccountRange.at(i - 1)), i > 1);
    }
  });
  // A preview appears only when every account was built, so a partial print is never offered.
  if (built) {
    const QString header =
        Books::DetailPrintHeader(ModAccountWrap::AccountWrap().GetCurrentWrapName(), PeriodCaption());
    ModPrintReport::ShowPrintPreview(print, header, QString(), false, 0.3, 0.3, 0.5, 0.3, 2, this);
  }
  // The account shown before cannot be read again from a year the print found damaged, and a
  // second reading would only tell the damage twice.
  if (!built && ModCommon::MetDamage()) {
    ShowUnread();
  } else {
    // The grid still holds the last account built for the print. current_ was not changed, so a
    // rebuild brings back the account the user was looking at, and it runs before the grid is
    // shown again.
    Rebuild();
  }
  Grid()->show();
  LabelACCName->show();
}

QStringList frmDetail::ExportHeader() const { return Books::DetailExportHeader(); }

QString frmDetail::ExportTitle() const {
  return Title() + QStringLiteral("  ") + Label1->text() + LabelACCName->text();
}

QString frmDetail::PrintHeader() const {
  return Books::DetailPrintHeader(ModAccountWrap::AccountWrap().GetCurrentWrapName(), PeriodCaption());
}

// The returned function owns a copy of the query, so it can still be called after this window is
// gone. It reopens the search dialog with the detail mode set.
std::function<void()> frmDetail::HandBack() const {
  // The query as it came, its first code included, not the account last shown.
  Books::LedgerQuery query = query_;
  query.Mode = Books::LedgerModeName(Books::LedgerMode::Detail);
  return [query] { frmDetailSearch::ShowFor(query); };
}
