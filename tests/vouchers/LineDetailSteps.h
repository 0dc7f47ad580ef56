#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "vouchers/LineDetailState.h"

// Drives the line-detail state as a user at the keyboard would.
namespace LineDetailSteps {

using LineDetail::Control;
using LineDetail::State;

// The user enters the box, types the keys over its whole text one by one (the caret at the end)
// and leaves it for `next`. False when leaving was refused.
inline bool Enter(State& state, Control box, const QString& keys, Control next = Control::Other) {
  state.GotFocus(box);
  for (qsizetype i = 0; i < keys.size(); ++i) {
    const QString text = (i == 0 ? QString() : state.Text(box)) + keys.at(i);
    state.Type(box, text, int(text.size()));
  }
  if (!state.Validate(box)) return false;
  state.LostFocus(box, next);
  return true;
}

// One thing the user does in the dialog.
using Step = std::function<void(State&)>;

inline Step Typed(Control box, const char* keys) {
  return [box, keys](State& state) { Enter(state, box, QString::fromUtf8(keys)); };
}

// The six amount boxes: foreign amount, rate, base-currency amount, quantity, unit price, amount.
inline QString AmountBoxes(const State& state) {
  QStringList texts;
  for (const Control box : {Control::Currency, Control::Rate, Control::LocalCurrency, Control::Quantity,
                            Control::UnitPrice, Control::QuantityAmount}) {
    texts << state.Text(box);
  }
  return texts.join(QLatin1Char('|'));
}

}  // namespace LineDetailSteps
