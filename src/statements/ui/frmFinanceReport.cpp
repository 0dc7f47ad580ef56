/*
 * Lets the user pick a statement and a period, then creates the matching window by name and opens
 * it. The constructor builds the controls and leaves the report unchosen; SelectReport sets the
 * report and refills the periods, which drops a period chosen earlier. Confirm checks the period,
 * closes the dialog and hands both choices to OpenStatement, which gives the window its period
 * before loading it and reports a balance sheet that does not balance. Choose runs the whole
 * dialog modally, and a StatementWindow comes back through it.
 */
#include "statements/ui/frmFinanceReport.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accountsets/AccountWrap.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WaitCursor.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "statements/ui/StatementWindow.h"

namespace {

// These must be the names RegisterAll in StatementWindows.cpp registers, since OpenStatement
// creates the window by this string.
QString FormName(Statements::Statement statement) {
  switch (statement) {
    case Statements::Statement::BalanceSheet: return QStringLiteral("frmAsset");
    case Statements::Statement::Profit: return QStringLiteral("frmprofit");
    case Statements::Statement::Tax: return QStringLiteral("frmShouldTax");
  }
  return {};
}

// A framed row "<caption><list>" on the paper.
QComboBox* FramedList(QWidget* parent, QVBoxLayout* column, const char* frameName, const QString& title,
                      const char* labelName, const QString& caption, const char* listName) {
  auto* frame = Paper::Named(new QGroupBox(title, parent), frameName);
  Paper::Paint(frame);
  auto* label = Paper::Named(new QLabel(caption, frame), labelName);
  auto* list = Paper::Named(new QComboBox(frame), listName);
  list->setMinimumWidth(150);
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(36, 12, 36, 12);
  row->addWidget(label);
  row->addWidget(list, 1);
  column->addWidget(frame);
  return list;
}

}  // namespace

frmFinanceReport::frmFinanceReport(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmFinanceReport"));
  ModCommon::MakeFixedDialog(this);
  Build();
  // An industry that cannot be read counts as one with the tax statement.
  Report->addItems(Statements::ReportItems(ModAccountWrap::AccountWrap().GetHY()));
  // addItems on an empty list chooses its first row; -1 undoes that, so no report counts as chosen
  // until SelectReport runs.
  Report->setCurrentIndex(-1);
  FillPeriodList();
  ModWindows::Register(this);
}

void frmFinanceReport::Build() {
  Paper::Paint(this);
  auto* Cap = Paper::Named(new QLabel(QStringLiteral("财务报表"), this), "Cap");
  QFont heading = Cap->font();
  heading.setFamily(QStringLiteral("宋体"));
  heading.setPointSize(12);
  heading.setBold(true);
  Cap->setFont(heading);
  auto* linSep = Paper::Named(new QFrame(this), "linSep");
  linSep->setFrameShape(QFrame::HLine);
  linSep->setFrameShadow(QFrame::Sunken);

  auto* Picture1 = Paper::Named(new QFrame(this), "Picture1");
  Paper::Paint(Picture1);
  auto* frames = new QVBoxLayout(Picture1);
  frames->setContentsMargins(8, 8, 8, 8);
  frames->setSpacing(10);
  Report = FramedList(Picture1, frames, "Frame1_1", QStringLiteral("请选择报表"), "Label1_1", QStringLiteral("报表："),
                      "Report");
  ComboRange = FramedList(Picture1, frames, "Frame1_0", QStringLiteral("报表计算时间"), "Label1_0",
                          QStringLiteral("期间："), "ComboRange");

  cmdConfirm = ModCommon::MakeRowButton("cmdConfirm", QStringLiteral("确定(&N)"), this, 90);
  cmdCancel = ModCommon::MakeRowButton("cmdCancel", QStringLiteral("关闭(F12)"), this, 90);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(0);
  buttons->addWidget(cmdConfirm);
  buttons->addWidget(cmdCancel);
  buttons->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 10, 16, 14);
  layout->setSpacing(8);
  layout->addWidget(Cap);
  layout->addWidget(linSep);
  layout->addSpacing(6);
  layout->addWidget(Picture1);
  layout->addSpacing(4);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setMinimumWidth(ModCommon::TwipsToPixels(5445));

  setTabOrder(Report, ComboRange);
  setTabOrder(ComboRange, cmdConfirm);
  setTabOrder(cmdConfirm, cmdCancel);

  // activated comes from the user's picks alone, so the setCurrentIndex inside SelectReport does
  // not call it again.
  connect(Report, &QComboBox::activated, this, [this](int index) { SelectReport(index); });
  connect(cmdConfirm, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Enter moves on as Tab does.
  ModDialogKeys::Install(this, {});
  ModDialogKeys::CloseKeys(this, [this] { reject(); });
}

int frmFinanceReport::ReportIndex() const { return Report->currentIndex(); }

void frmFinanceReport::SelectReport(int index) {
  // A list of two reports refuses index 2 (2 >= 2) and keeps its report, caption and periods as
  // they were.
  if (index < 0 || index >= Report->count()) return;
  Report->setCurrentIndex(index);
  setWindowTitle(Report->itemText(index));
  if (index == 0) fromZCFZB_ = true;
  FillPeriodList();
}

void frmFinanceReport::SelectPeriod(const QString& period) {
  const int index = ComboRange->findText(period.trimmed());
  if (index >= 0) ComboRange->setCurrentIndex(index);
}

void frmFinanceReport::FillPeriodList() {
  ComboRange->clear();
  const Statements::PeriodChoice choice = Statements::FillPeriodList();
  for (int period : choice.Periods) ComboRange->addItem(QString::number(period));
  // Selected is used as a row of the list just filled, in the order of Periods, not as a period
  // number.
  ComboRange->setCurrentIndex(choice.Selected);
}

bool frmFinanceReport::Confirm() {
  const QString refusal = Statements::CheckPeriod(ComboRange->currentText());
  if (!refusal.isEmpty()) {
    ModCommon::MsgBox(refusal, Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
    ComboRange->setFocus(Qt::OtherFocusReason);
    return false;
  }
  // Both choices are copied out of the lists before the dialog closes, and OpenStatement works
  // from the copies.
  const Statements::Statement statement = Statements::StatementOfIndex(Report->currentIndex());
  const QString period = ComboRange->currentText();
  // The dialog is gone before the statement, a child window of the main window, comes up.
  {
    WaitCursor wait;
    hide();
    done(QDialog::Accepted);
  }
  OpenStatement(statement, period);
  return true;
}

void frmFinanceReport::OpenStatement(Statements::Statement statement, const QString& period) {
  // qobject_cast gives null for a null pointer and for a window of another class, so both end in
  // the internal error message.
  auto* window = qobject_cast<StatementWindow*>(ModWindows::Create(FormName(statement), nullptr));
  if (!window) {
    ModCommon::ShowInternalError();
    return;
  }
  // Fill reads the period while the window loads, so it has to be set before Open.
  window->SetRange(period);
  // A loaded window of the statement goes first: there is one window per statement.
  if (!BookWindow::Open(window)) return;
  // Balanced starts false and is settled by Fill, so it means something only after Open has
  // succeeded.
  if (!window->Balanced()) {
    ModCommon::MsgBox(window->UnbalancedText(), Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
  }
}

void frmFinanceReport::Choose(Statements::Statement statement, const QString& period) {
  frmFinanceReport dialog(ModWindows::FindLoaded(QStringLiteral("frmMain")));
  // The enum's value serves as the row number, so the enum and the report list must keep one
  // order. The report goes first because SelectReport rebuilds the period list and would undo a
  // period chosen before it.
  dialog.SelectReport(static_cast<int>(statement));
  if (!period.isEmpty()) dialog.SelectPeriod(period);
  dialog.exec();
  // The constructor registered the dialog, which lives on the stack here; the registry must not
  // keep a pointer to it once this function returns.
  ModWindows::Unregister(&dialog);
}

bool frmFinanceReport::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  // The first activation puts the focus on the report list; later ones leave it.
  if (event->type() == QEvent::WindowActivate && firstActivation_) {
    firstActivation_ = false;
    if (Report->isEnabled() && Report->isVisible()) Report->setFocus(Qt::ActiveWindowFocusReason);
  }
  return handled;
}
