// The asset card window's figure boxes: each change works the card's figures out again in one
// step (CardFigures), the keys each box takes, what gaining and losing the focus do, and the
// expense account typed as a code or a name.

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

#include "accounts/AccountLookups.h"
#include "widgets/ui/NumberBoxBehavior.h"
#include "widgets/KeyFilters.h"
#include "widgets/NumberBox.h"
#include "widgets/ui/LeaveChecks.h"
#include "assets/ui/frmType.h"
#include "assets/ui/frmGDZCEdit.h"
#include "data/Messages.h"

using CardFigures::Box;

namespace {

const QString kZero = QStringLiteral("0.00");
// Digits before the point of a card's amount: what a voucher's amount cell takes.
constexpr int kAmountDigits = 11;

}  // namespace

CardFigures::Card frmGDZCEdit::Figures() const {
  CardFigures::Card card;
  for (int i = 0; i < CardFigures::kBoxCount; ++i) card.text[static_cast<size_t>(i)] = boxes_[static_cast<size_t>(i)]->text();
  card.lastMonthValue = lastMonthValue_;
  card.finalMonth = finalMonth_;
  card.basis = basis_;
  card.offset = offset_;
  card.stands = stands_;
  return card;
}

void frmGDZCEdit::ShowFigures(const CardFigures::Card& card) {
  const bool wasWriting = writing_;
  writing_ = true;
  for (int i = 0; i < CardFigures::kBoxCount; ++i) {
    QLineEdit* box = boxes_[static_cast<size_t>(i)];
    if (box->text() != card.text[static_cast<size_t>(i)]) box->setText(card.text[static_cast<size_t>(i)]);
  }
  lastMonthValue_ = card.lastMonthValue;
  finalMonth_ = card.finalMonth;
  basis_ = card.basis;
  offset_ = card.offset;
  stands_ = card.stands;
  monthlyPlace_->setCurrentIndex(finalMonth_ == CardFigures::FinalMonth::Hidden ? 0 : 1);
  writing_ = wasWriting;
}

void frmGDZCEdit::OnBoxChanged(Box box) {
  if (writing_) return;
  // Only a figure the user put there asks for the category: the focus clearing the 0.00 (and
  // putting it back) is no figure, and would otherwise warn again each time the box regains
  // the focus after the warning.
  if (box == Box::RZYZ && !tidying_ && BoxOf(Box::RZYZ)->text() != kZero &&
      BoxOf(Box::YJJCZL)->text().trimmed().isEmpty()) {
    // Without a category there is no rate to depreciate by: the cost waits for it, and the user
    // is taken to the category.
    ModCommon::MsgBox(QStringLiteral("请选择固定资产类别"));
    writing_ = true;
    BoxOf(Box::RZYZ)->setText(kZero);
    writing_ = false;
    SSTabGDZC->setCurrentIndex(0);  // 基本信息
    if (ComboGDZCType->isEnabled()) ComboGDZCType->setFocus(Qt::OtherFocusReason);
  }
  // Typed (or pasted) in, the accumulated depreciation is the card's own figure from now on.
  if (box == Box::LJZJ && !tidying_) basis_ = CardFigures::Basis::OwnFigure;
  ShowFigures(CardFigures::Recalculate(Figures(), box));
  if (box != Box::LastMonthZJE) isSaved_ = false;
}

void frmGDZCEdit::OnInDateChanged(const QDate& date) {
  if (writing_) return;
  isSaved_ = false;
  isEdited_ = true;
  SetUsedMonthsFrom(date);
}

void frmGDZCEdit::SetUsedMonthsFrom(const QDate& inDate) {
  const int life = static_cast<int>(CardFigures::Number(BoxOf(Box::UseMonth)->text()).value_or(0));
  BoxOf(Box::UsedMonth)->setText(QString::number(CardFigures::UsedMonths(rangeStartDate_, inDate, life)));
}

// --- keys -----------------------------------------------------------------------------------------

// True when the key is swallowed.
bool frmGDZCEdit::FilterKey(QLineEdit* box, QKeyEvent* key) {
  const QString text = key->text();
  if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
  int code = text.at(0).unicode();
  if (code < 32 && code != ModCommon::KeyBackspace) return false;
  const bool typed = box == BoxOf(Box::RZYZ) || box == BoxOf(Box::UseMonth) || box == BoxOf(Box::GDZCAmountAdd) ||
                     box == BoxOf(Box::GDZCAmountCut) || box == BoxOf(Box::LJZJAmountAdd) ||
                     box == BoxOf(Box::LJZJAmountCut);
  if (box == txtGDZCId) {
    ModCommon::DigitKeyPress(code);
    isEdited_ = true;
  } else if (box == txtGDZCName) {
    if (code == '\'') return true;
    isEdited_ = true;
  } else if (box == txtAccCode) {
    code = ModCommon::KeyNoSymbol(code);
  } else if (box == BoxOf(Box::UseMonth)) {
    ModCommon::DecimalKeyPress(code, box->text());
    isEdited_ = true;
  } else if (typed || box == BoxOf(Box::LJZJ)) {
    // A point only after a digit in the accumulated depreciation.
    if (box == BoxOf(Box::LJZJ) && code == '.' && box->text().isEmpty()) code = 0;
    // An amount holds what a voucher's amount cell holds, and says so when a digit would not fit.
    const ModCommon::BoxState state{box->text(), box->hasSelectedText() ? box->selectionStart() : box->cursorPosition(),
                                    int(box->selectedText().size()), QString()};
    if (code != 0 && code != ModCommon::KeyEnter) {
      if (NumberBoxBehavior::TypeFigureKey(box, *key, false)) return true;
      ModCommon::NumberKeyPressSaid(code, state, kAmountDigits, true, 2);
    }
    isEdited_ = true;
  } else {
    isEdited_ = true;
  }
  if (code == 0) return true;
  const int limit = typedLimit_.value(box, 0);
  if (code != ModCommon::KeyBackspace && limit > 0 && box->text().size() - box->selectedText().size() >= limit) {
    return true;
  }
  return false;
}

// --- focus ----------------------------------------------------------------------------------------

namespace {

bool IsAmountBox(const std::array<QLineEdit*, CardFigures::kBoxCount>& boxes, const QLineEdit* box) {
  for (Box b : {Box::RZYZ, Box::LJZJ, Box::GDZCAmountAdd, Box::GDZCAmountCut, Box::LJZJAmountAdd, Box::LJZJAmountCut}) {
    if (boxes[static_cast<size_t>(b)] == box) return true;
  }
  return false;
}

}  // namespace

void frmGDZCEdit::OnFocusIn(QLineEdit* box) {
  if (!IsAmountBox(boxes_, box) || box->isReadOnly()) return;
  if (box->text().trimmed() != kZero) return;
  const bool wasTidying = tidying_;
  tidying_ = true;
  box->setText(QString());
  tidying_ = wasTidying;
}

bool frmGDZCEdit::OnFocusOut(QLineEdit* box) {
  if (box == txtAccCode) {
    ResolveExpenseAccount();
    return true;
  }
  if (!IsAmountBox(boxes_, box) || box->isReadOnly()) return true;
  if (!ModCommon::ValidateNumber(box->text())) return false;
  const QString trimmed = box->text().trimmed();
  const QString shown = CardFigures::Money(CardFigures::Number(trimmed).value_or(0));
  if (box->text() != shown) {
    const bool wasTidying = tidying_;
    tidying_ = true;
    box->setText(shown);
    tidying_ = wasTidying;
  }
  return true;
}

void frmGDZCEdit::ResolveExpenseAccount() {
  const QString typed = txtAccCode->text();
  if (typed.contains(QLatin1Char('-'))) return;
  const QString trimmed = typed.trimmed();
  if (trimmed.isEmpty()) return;
  if (const QString code = ModAccount::GetAccountCodeByName(trimmed); !code.isEmpty()) {
    txtAccCode->setText(code + QStringLiteral(" - ") + typed);
  } else if (const QString name = ModAccount::GetAccountName(trimmed); !name.isEmpty()) {
    txtAccCode->setText(typed + QStringLiteral(" - ") + name);
  }
  ShowAccountFromStart();
}

// --- events ---------------------------------------------------------------------------------------

bool frmGDZCEdit::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(watched)) {
          if (button->isEnabled()) button->click();
        } else {
          focusNextChild();
        }
        return true;
      }
      if (box && FilterKey(box, key)) return true;
      break;
    }
    case QEvent::FocusIn:
      if (box && !writing_) OnFocusIn(box);
      break;
    case QEvent::FocusOut:
      if (!box || writing_ || !ModLeaveChecks::IsLeaving(box, static_cast<QFocusEvent*>(event))) break;
      if (!OnFocusOut(box)) ModLeaveChecks::TakeFocusBack(box);
      break;
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

bool frmGDZCEdit::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    if (skipActivate_) {
      skipActivate_ = false;
    } else {
      frmType::SetLastTypeValue(QString());
    }
  }
  return QWidget::event(event);
}
