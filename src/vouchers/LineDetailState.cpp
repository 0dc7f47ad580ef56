/*
 * Keeps the dialog's boxes consistent while the user types, picks items or moves between them. A
 * changed text goes through ChangeAt, which stores it and then either blanks the name beside a
 * changed id or formats an amount and runs that box's handler. Handlers write other boxes by the
 * same route and pass on which box is active. That, together with the check for equal text, stops
 * the chain from running in circles.
 */
#include "vouchers/LineDetailState.h"

#include "widgets/NumberBox.h"
#include "data/Messages.h"
#include "vouchers/LineDetailItems.h"
#include "vouchers/LineDetailNumbers.h"

namespace LineDetail {

namespace {

const QString kTooLarge = QStringLiteral("输入金额太大!");

const QString& PatternOf(Control box) { return box == Control::Rate ? kRatePattern : kAmountPattern; }
}  // namespace

int DecimalsOf(Control box) { return box == Control::Rate ? 4 : 2; }

// Relies on the order of the Control values: a control placed between these two becomes an amount
// box and gets number formatting.
bool IsAmountBox(Control box) { return box >= Control::Currency && box <= Control::QuantityAmount; }

bool IsIdBox(Control box) { return box >= Control::CustomerId && box <= Control::ProjectId; }

State::State(Lookups lookups) : lookups_(std::move(lookups)) {}

// Hands the caret over once: a second call gives nothing until ChangeAt has stored another.
std::optional<int> State::TakeCaret(Control box) { return std::exchange(carets_[size_t(box)], std::nullopt); }

void State::Warn(const QString& text) const {
  ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Exclamation);
}

void State::SetSection(Section section, bool on) {
  sections_[size_t(section)] = on;
  // Switching currency off also empties its three boxes, so WriteDetails writes no leftover rate
  // or foreign amount.
  if (section == Section::Currency && !on) {
    for (const Control box : {Control::Currency, Control::Rate, Control::LocalCurrency}) {
      Change(box, QString(), Control::None);
    }
  }
}

void State::Change(Control box, const QString& text, Control active) {
  ChangeAt(box, text, active, int(text.size()));
}

// The active box is the one the user is in; None is passed while a line is read or a section is
// cleared, Other when a pick sets the text. Equal text returns at once, which ends the exchange
// between the local currency and quantity amount boxes.
void State::ChangeAt(Control box, const QString& text, Control active, int caret) {
  if (box == Control::None || box == Control::Other || Text(box) == text) return;
  const QString before = Text(box);
  TextRef(box) = text;
  if (IsIdBox(box)) {
    SetLabel(NameLabelOf(box), QString());
    return;
  }
  if (!IsAmountBox(box)) return;

  // The box's own rewrite while the user types in it runs none of the arithmetic.
  const bool typing = active == box;
  const ModCommon::BoxEdit edit =
      ModCommon::FormatAmountChange({text, caret, 0, tags_[size_t(box)]}, typing, DecimalsOf(box), before);
  TextRef(box) = edit.text;
  if (typing) carets_[size_t(box)] = edit.caret;

  // Runs once the formatted text is stored, since the handlers read the boxes and not the text
  // passed in.
  switch (box) {
    case Control::Currency: CurrencyChanged(active); break;
    case Control::Rate: RateChanged(active); break;
    case Control::LocalCurrency: LocalCurrencyChanged(active); break;
    case Control::Quantity: QuantityChanged(active); break;
    case Control::UnitPrice: UnitPriceChanged(active); break;
    case Control::QuantityAmount: QuantityAmountChanged(active); break;
    default: break;
  }
}

void State::Type(Control box, const QString& text, int caret) { ChangeAt(box, text, box, caret); }

void State::KeepCaret(Control box, int caret, int selectionLength) {
  tags_[size_t(box)] = ModCommon::KeepCaretTag({Text(box), caret, selectionLength, QString()});
}

void State::GotFocus(Control box) {
  if (IsAmountBox(box)) Change(box, ModCommon::FormatNumberBlank(Text(box), PatternOf(box)), box);
}

bool State::Validate(Control box) {
  if (IsAmountBox(box)) return ModCommon::ValidateNumber(Text(box));
  if (!IsIdBox(box) || Text(box).trimmed().isEmpty()) return true;
  // Looked up as typed: an id with a trailing blank is another id.
  const std::optional<QString> name = ItemName(box, Text(box));
  if (!name) {
    Warn(NotFoundMessage(box));
    return false;
  }
  SetLabel(NameLabelOf(box), *name);
  return true;
}

// With another box active, the currency, rate, quantity and price handlers return at once, so
// reformatting those boxes recomputes nothing. True means the business number was declined and
// emptied.
bool State::LostFocus(Control box, Control active) {
  if (IsAmountBox(box)) Change(box, ModCommon::FormatNumberBox(Text(box), PatternOf(box)), active);
  return box == Control::BusinessNo && LookUpBusinessNo();
}

void State::TakePick(Control idBox, const QString& id, const QString& name) {
  // The id goes first, because changing it blanks the name label.
  Change(idBox, id, Control::Other);
  SetLabel(NameLabelOf(idBox), name);
}

void State::TakeOpenItem(const QString& businessNo, const QString& balance, const QString& side) {
  Change(Control::BusinessNo, businessNo, Control::Other);
  SetLabel(Label::Money, balance);
  SetLabel(Label::Relation, side);
}

// --- the amount boxes -------------------------------------------------------------------------

void State::CurrencyChanged(Control active) {
  // Keeps a foreign amount derived from the local one from being multiplied out again.
  if (active != Control::Currency) return;
  const Fixed foreign = Fixed::Of(Text(Control::Currency));
  if (TooLarge(foreign)) return;
  const std::optional<Fixed> local = foreign.Times(Fixed::Of(Text(Control::Rate)));
  if (TooLarge(local)) {
    Warn(kTooLarge);
    return;
  }
  Change(Control::LocalCurrency, AmountText(*local), active);
}

void State::RateChanged(Control active) {
  if (active != Control::Rate) return;
  const double foreign = Fixed::Of(Text(Control::Currency)).ToDouble();
  const double rate = ModCommon::BoxValue(Text(Control::Rate)).value_or(0.0);
  if (TooLarge(rate, 4)) return;
  const double local = foreign * rate;
  if (TooLarge(local, 4)) {
    Warn(kTooLarge);
    return;
  }
  Change(Control::LocalCurrency, AmountText(local), active);
}

void State::LocalCurrencyChanged(Control active) {
  // With no active box, as when ReadLine fills the line, only the copy to the quantity amount
  // below is made.
  if (active != Control::None) {
    const Fixed local = Fixed::Of(Text(Control::LocalCurrency));
    const Fixed rate = Fixed::Of(Text(Control::Rate));
    if (TooLarge(local)) return;
    if (!rate.IsZero()) {
      const double foreign = local.ToDouble() / rate.ToDouble();
      if (TooLarge(foreign)) {
        Warn(kTooLarge);
        return;
      }
      // Typing the foreign amount made this one: it is not derived back.
      if (active != Control::Currency) Change(Control::Currency, AmountText(foreign), active);
    }
  }
  // With both sections on, the two amounts follow each other. Typing 100.00 foreign at rate 7.0000
  // and price 10.00 gives 700.00 in both and a quantity of 70.00.
  if (IsOn(Section::Quantity)) Change(Control::QuantityAmount, Text(Control::LocalCurrency), active);
}

void State::QuantityChanged(Control active) {
  if (active != Control::Quantity) return;
  const Fixed quantity = Fixed::Of(Text(Control::Quantity));
  const Fixed price = Fixed::Of(Text(Control::UnitPrice));
  const Fixed amount = Fixed::Of(Text(Control::QuantityAmount));
  if (TooLarge(quantity)) return;
  const std::optional<Fixed> product = quantity.Times(price);
  if (TooLarge(product)) {
    Warn(kTooLarge);
  } else if (!price.IsZero()) {
    Change(Control::QuantityAmount, AmountText(*product), active);
  } else if (!quantity.IsZero()) {
    // Without a price, the price is derived instead: quantity 12 with an amount of 90.00 gives
    // 7.50. UnitPriceChanged ignores it, as its box is not the active one, so the amount stays.
    Change(Control::UnitPrice, AmountText(amount.ToDouble() / quantity.ToDouble()), active);
  }
}

// Unlike in QuantityChanged, a price of 0 is multiplied out as well: the amount becomes 0.00 and
// the quantity stays as it is.
void State::UnitPriceChanged(Control active) {
  if (active != Control::UnitPrice) return;
  const Fixed quantity = Fixed::Of(Text(Control::Quantity));
  const Fixed price = Fixed::Of(Text(Control::UnitPrice));
  if (TooLarge(price)) return;
  const std::optional<Fixed> product = quantity.Times(price);
  if (TooLarge(product)) {
    Warn(kTooLarge);
    return;
  }
  Change(Control::QuantityAmount, AmountText(*product), active);
}

void State::QuantityAmountChanged(Control active) {
  const Fixed amount = Fixed::Of(Text(Control::QuantityAmount));
  const Fixed price = Fixed::Of(Text(Control::UnitPrice));
  if (TooLarge(amount)) return;
  // Without a price the quantity cannot be derived and is left alone.
  if (!price.IsZero()) {
    const double quantity = amount.ToDouble() / price.ToDouble();
    if (TooLarge(quantity)) {
      Warn(kTooLarge);
      return;
    }
    // Typing the quantity made this amount: the quantity is not derived back under the user's caret.
    if (active != Control::Quantity) Change(Control::Quantity, AmountText(quantity), active);
  }
  if (IsOn(Section::Currency)) Change(Control::LocalCurrency, Text(Control::QuantityAmount), active);
}

}  // namespace LineDetail
