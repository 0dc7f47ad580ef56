#pragma once

#include <QString>

#include "data/Amount.h"

// The side the item listings show for a balance: it follows the balance itself, not the
// account's normal side, and a balance that rounds to no cent is even.
namespace Auxiliary {

inline QString SideOf(double signedAmount) {
  const double cents = Amount::Round(signedAmount, 2);
  if (Amount::IsZero(cents)) return QStringLiteral("平");
  return cents > 0 ? QStringLiteral("借") : QStringLiteral("贷");
}

}  // namespace Auxiliary
