/*
 * Collects the periods, level, optional account code and hide-zero choice for a general ledger and
 * turns them into a query. The constructor builds the controls and fills the lists, so Restore can
 * then select by position in lists that are already there. Check judges the values in the
 * controls, and MakeBook reads the same controls again through Query. A code reaches the box by
 * typing, by the picker or by Restore, and only typed text has its leading zeros removed.
 */
#include "books/ui/frmGenLedSearch.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <tuple>

#include "accounts/ui/frmAccountSelect.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "books/ui/frmGenLed.h"
#include "masterdata/ui/RestrictedEdit.h"

namespace {

// The box holds a whole number without leading zeros: a lone "0" leaves it empty.
QString WithoutLeadingZeros(const QString& text) {
  // "0012" gives k = 2 and leaves "12"; "000" gives k = 3 and leaves an empty text; "100" is
  // unchanged because counting stops at the first other character.
  int k = 0;
  while (k < text.size() && text.at(k) == QLatin1Char('0')) ++k;
  return text.mid(k);
}

}  // namespace

frmGenLedSearch::frmGenLedSearch(QWidget* parent)
    : BookQueryDialog(QStringLiteral("frmGenLedSearch"), QStringLiteral("总分类账查询条件"), parent) {
  std::tie(ComboStartMonth, ComboEndMonth) = AddPeriodRange();

  txtAccCode = new RestrictedEdit(RestrictedEdit::Keys::Digits, this);
  txtAccCode->setObjectName(QStringLiteral("txtAccCode"));
  ModCommon::LimitTyping(txtAccCode, 12);
  txtAccCode->setMinimumWidth(150);
  txtAccCode->installEventFilter(this);
  cmdSelectAccCode = new QPushButton(QStringLiteral("..."), this);
  cmdSelectAccCode->setObjectName(QStringLiteral("cmdSelectAccCode"));
  cmdSelectAccCode->setAutoDefault(false);
  cmdSelectAccCode->setFixedWidth(28);
  auto* code = new QHBoxLayout;
  code->setSpacing(2);
  code->addWidget(BookDialogs::Caption(QStringLiteral("会计科目："), this));
  code->addWidget(txtAccCode);
  code->addWidget(cmdSelectAccCode);
  code->addStretch(1);
  BelowLevel()->addLayout(code);

  // Each call links one pair, so the second control of a call has to be the first of the next or
  // the chain breaks.
  setTabOrder(ComboStartMonth, ComboEndMonth);
  setTabOrder(ComboEndMonth, ComboJC);
  setTabOrder(ComboJC, txtAccCode);
  setTabOrder(txtAccCode, cmdSelectAccCode);
  setTabOrder(cmdSelectAccCode, CheckDisplay);
  setTabOrder(CheckDisplay, cmdConfirm);
  setTabOrder(cmdConfirm, cmdCancel);

  // textEdited fires for the user's edits but not for setText, so the correction does not call
  // this handler again. Writing back only on a difference matters because setText moves the cursor
  // to the end.
  connect(txtAccCode, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString cleaned = WithoutLeadingZeros(text);
    if (cleaned != text) txtAccCode->setText(cleaned);
  });
  connect(cmdSelectAccCode, &QPushButton::clicked, this, [this] {
    PickAccount();
    txtAccCode->setFocus();
  });

  FillLevels();
  // Both ends start on the last period. With no periods the index becomes -1, which means no
  // selection, and Check reports that through HasPeriods.
  for (QComboBox* list : {ComboStartMonth, ComboEndMonth}) {
    for (const int period : Books::GeneralLedgerPeriods()) list->addItem(QString::number(period));
    list->setCurrentIndex(list->count() - 1);
  }
}

// The filter is installed on the code box alone. F7 acts on release and is consumed here; other
// events go on to the base class.
bool frmGenLedSearch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtAccCode && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F7) {
    PickAccount();
    return true;
  }
  return BookQueryDialog::eventFilter(watched, event);
}

// A picker that returns no account leaves the typed code as it was.
void frmGenLedSearch::PickAccount() {
  if (const std::optional<ClsAccount> account = frmAccountSelect::ShowForm(0, this)) {
    txtAccCode->setText(account->AccountCode());
  }
}

QWidget* frmGenLedSearch::FirstControl() const { return ComboStartMonth; }

QWidget* frmGenLedSearch::FocusOf(Books::RefusalFocus focus) const {
  return focus == Books::RefusalFocus::AccountCode ? txtAccCode : nullptr;
}

// Periods and level are stored twice: the number is what the list shows, the index is what Restore
// needs to select the same item again.
Books::GeneralLedgerQuery frmGenLedSearch::Query() const {
  Books::GeneralLedgerQuery query;
  query.ACCJC = ComboJC->currentText().toInt();
  query.ACCJCIndex = ComboJC->currentIndex();
  query.startMonth = ComboStartMonth->currentText().toInt();
  query.StartMonthIndex = ComboStartMonth->currentIndex();
  query.EndMonth = ComboEndMonth->currentText().toInt();
  query.EndMonthIndex = ComboEndMonth->currentIndex();
  query.Display = CheckDisplay->isChecked();
  query.AccCode = txtAccCode->text().trimmed();
  return query;
}

void frmGenLedSearch::Restore(const Books::GeneralLedgerQuery& query) {
  SelectIndex(ComboJC, query.ACCJCIndex);
  SelectIndex(ComboStartMonth, query.StartMonthIndex);
  SelectIndex(ComboEndMonth, query.EndMonthIndex);
  CheckDisplay->setChecked(query.Display);
  txtAccCode->setText(query.AccCode);
}

// An empty list yields the number 0 from toInt, so HasPeriods tells a missing list apart from a
// chosen period.
bool frmGenLedSearch::Check() {
  Books::GeneralLedgerChoice choice;
  choice.HasPeriods = ComboStartMonth->count() > 0 && ComboEndMonth->count() > 0;
  choice.StartMonth = ComboStartMonth->currentText().toInt();
  choice.EndMonth = ComboEndMonth->currentText().toInt();
  choice.Code = txtAccCode->text();
  choice.Level = ComboJC->currentText().toInt();
  return !Refused(Books::CheckGeneralLedger(choice, &Books::AccountExists));
}

BookWindow* frmGenLedSearch::MakeBook() { return new frmGenLed(Query()); }
