/*
 * Lets the user look over the profit-and-loss accounts and start carrying their balances forward.
 * The constructor builds the controls, fills the account list through bindData and enables the
 * carry-forward button by the current period. bindData leaves its success in listRead_, which exec
 * checks before it opens the dialog. CarryForward hands the explanation and the posting choice to
 * ModProfitLoss::Run and then closes the window.
 */
#include "periodend/ui/frmProfitLoss.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accountsets/AccountWrap.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WaitCursor.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "periodend/ProfitLoss.h"
#include "report/GridModel.h"

frmProfitLoss::frmProfitLoss(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmProfitLoss"));
  setWindowTitle(QStringLiteral("结转损益"));
  ModCommon::MakeFixedDialog(this);
  Paper::Paint(this);

  auto* fraScheme = Paper::Named(new QGroupBox(QStringLiteral("方案"), this), "fraScheme");
  Paper::Paint(fraScheme);
  auto* lblBillSummary = Paper::Named(new QLabel(QStringLiteral("凭证摘要："), fraScheme), "lblBillSummary");
  txtBillSummary = Paper::Named(new QLineEdit(ModProfitLoss::kDefaultExplanation, fraScheme), "txtBillSummary");
  ModCommon::LimitTyping(txtBillSummary, 20);
  auto* lblBillType = Paper::Named(new QLabel(QStringLiteral("凭证字："), fraScheme), "lblBillType");
  Label1 = Paper::Named(new QLabel(fraScheme), "Label1");
  auto* lblProfit = Paper::Named(new QLabel(QStringLiteral("本年利润科目："), fraScheme), "lblProfit");
  Label2 = Paper::Named(new QLabel(fraScheme), "Label2");
  for (QLabel* label : {lblBillSummary, lblBillType, lblProfit}) Paper::Paint(label);
  auto* scheme = new QGridLayout(fraScheme);
  scheme->addWidget(lblBillSummary, 0, 0);
  scheme->addWidget(txtBillSummary, 0, 1, 1, 3);
  scheme->addWidget(lblBillType, 1, 0);
  scheme->addWidget(Label1, 1, 1);
  scheme->addWidget(lblProfit, 1, 2);
  scheme->addWidget(Label2, 1, 3);
  scheme->setColumnStretch(1, 1);
  scheme->setColumnStretch(3, 1);

  auto* fraList = Paper::Named(new QGroupBox(QStringLiteral("损益类科目列表"), this), "fraList");
  Paper::Paint(fraList);
  fpSpreadProfitLoss = Paper::Named(new SpreadGrid(fraList), "fpSpreadProfitLoss");
  fpSpreadProfitLoss->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  auto* list = new QVBoxLayout(fraList);
  list->addWidget(fpSpreadProfitLoss);

  chkProfitLoss = Paper::Named(new QCheckBox(QStringLiteral("将结转本期损益产生的凭证立即登账"), this), "chkProfitLoss");
  chkProfitLoss->setChecked(true);
  Paper::Paint(chkProfitLoss);
  cmdCarryForward = Paper::Named(new QPushButton(QStringLiteral("结转(&K)"), this), "cmdCarryForward");
  cmdCancel = Paper::Named(new QPushButton(QStringLiteral("取消(ESC)"), this), "cmdCancel");
  for (QPushButton* button : {cmdCarryForward, cmdCancel}) {
    // Enter walks the controls; only a click or Alt+K carries forward.
    button->setAutoDefault(false);
    button->setMinimumWidth(88);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(chkProfitLoss);
  buttons->addStretch(1);
  buttons->addWidget(cmdCarryForward);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->addWidget(fraScheme);
  layout->addWidget(fraList, 1);
  layout->addLayout(buttons);
  setFixedSize(520, 420);

  connect(cmdCarryForward, &QPushButton::clicked, this, &frmProfitLoss::CarryForward);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  // This label and the next only inform the user: CarryForward passes neither of them to the run.
  Label1->setText(set.GetBillType() != 0 ? QStringLiteral("转") : QStringLiteral("记账"));
  Label2->setText(QStringLiteral("(") + CarryWorkList::kProfitCode + QStringLiteral(")") + CarryWorkList::kProfitName);
  // Needs the grid made above, and has to run before exec, since listRead_ starts out false and
  // would keep the window closed.
  bindData();
  // Period 12 can still be carried forward; a current period of 13, with the year's twelve behind
  // it, leaves the button disabled.
  cmdCarryForward->setEnabled(set.GetCurrentRange(false) <= 12);
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

// Can be called again: it sets up the columns and replaces the rows each time. Redraw is off while
// the grid is filled, so every way out has to turn it on again.
void frmProfitLoss::bindData() {
  GridModel& grid = fpSpreadProfitLoss->Model();
  grid.SetRedraw(false);
  grid.SetColumnCount(3);
  grid.SetColumnHeaderRows(1);
  grid.SetHeaderTexts(1, {QStringLiteral("科目代码"), QStringLiteral("科目名称"), QStringLiteral("余额方向")});
  grid.SetColumnWidth(1, 12);
  grid.SetColumnWidth(2, 34);
  grid.SetColumnWidth(3, 10);
  const auto accounts = ModProfitLoss::LeafAccounts();
  // Set anew by each call, so a later successful read makes the window showable again.
  listRead_ = accounts.has_value();
  if (!accounts) {
    // Drops the rows of an earlier fill, so that an old list does not stay behind after a failed
    // read.
    grid.SetRowCount(0);
    grid.SetRedraw(true);
    // A damaged year in its remedy's words; the window is then not shown (exec).
    if (!ModCommon::ToldDamage(QStringLiteral("frmProfitLoss"))) ModCommon::MsgBox(Database::LastError());
    return;
  }
  grid.SetRowCount(static_cast<int>(accounts->size()));
  // Grid rows count from 1, while the accounts come in the order the query gave them.
  int row = 1;
  for (const ModProfitLoss::ListedAccount& account : *accounts) {
    grid.SetText(row, 1, account.code);
    grid.SetText(row, 2, account.name);
    grid.SetText(row, 3, ModProfitLoss::SideText(account.jd));
    ++row;
  }
  // After the loop row is one past the last filled row: three accounts leave it at 4, and rows 1
  // to 3 are locked. With no accounts it is still 1, and the range would end at row 0, so the lock
  // is skipped.
  if (row > 1) grid.SetLocked(Grid::CellRange{1, 1, row - 1, 3}, true);
  grid.SetRedraw(true);
}

void frmProfitLoss::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      reject();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Returning here keeps Enter from QDialog's own handling, which would press a default
      // button.
      focusNextChild();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

// Only exec makes this check; show or open would not pass through it.
int frmProfitLoss::exec() { return listRead_ ? QDialog::exec() : QDialog::Rejected; }

// Takes the text and the tick as they stand at the click; the explanation is passed on unchecked,
// even when empty.
void frmProfitLoss::CarryForward() {
  ModProfitLoss::Options options;
  options.explanation = txtBillSummary->text();
  options.postAtOnce = chkProfitLoss->isChecked();
  {
    // The inner block ends the wait cursor's life before accept closes the window.
    WaitCursor wait;
    ModProfitLoss::Run(options);
  }
  // Reached whatever the run did, so an Accepted result does not tell the caller that vouchers
  // were made.
  accept();
}
