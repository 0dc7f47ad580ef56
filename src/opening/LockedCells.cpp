#include "opening/LockedCells.h"

#include <algorithm>
#include <initializer_list>

namespace Opening {

namespace {

bool OneOf(int col, std::initializer_list<int> cols) { return std::find(cols.begin(), cols.end(), col) != cols.end(); }

bool IsYearOpening(SheetKind kind, int col) {
  switch (kind) {
    case SheetKind::Amount: return col == AmountCol::YearOpening;
    case SheetKind::Foreign: return OneOf(col, {ForeignCol::CurYearOpening, ForeignCol::YearOpening});
    case SheetKind::Quantity: return OneOf(col, {QuantityCol::QtyYearOpening, QuantityCol::YearOpening});
    default: return false;
  }
}

// The figures the per-item window hands back into the row.
bool IsItemFigure(SheetKind kind, int col) {
  switch (kind) {
    case SheetKind::Amount: return OneOf(col, {AmountCol::DebitMove, AmountCol::CreditMove, AmountCol::Opening});
    case SheetKind::Foreign:
      return OneOf(col, {ForeignCol::DebitMove, ForeignCol::CreditMove, ForeignCol::CurOpening, ForeignCol::Opening});
    default: return false;
  }
}

}  // namespace

LockedCell WhyLocked(SheetKind kind, const SheetRowFacts& row, int col) {
  // A parent's row is green and sums its children; an asset account's figures come from the cards.
  if (!row.leaf || row.assetAccount) return LockedCell::None;
  if (row.TypedPerItem() && (kind == SheetKind::Amount || kind == SheetKind::Foreign) &&
      (IsItemFigure(kind, col) || IsYearOpening(kind, col))) {
    return LockedCell::PerItem;
  }
  if (IsYearOpening(kind, col)) return LockedCell::YearOpening;
  return LockedCell::None;
}

QString LockedCellNote(LockedCell why, bool januaryStart) {
  switch (why) {
    case LockedCell::YearOpening:
      if (januaryStart) {
        return QStringLiteral("年初余额自动生成，不须输入：账套从1月启用，年初余额就是期初余额，请在“期初余额”列输入。");
      }
      return QStringLiteral("年初余额自动生成，不须输入：请在“期初余额”列输入启用时的余额，在“累计借方”“累计贷方”列输入"
                            "启用前本年的发生额，年初余额由它们算出。");
    case LockedCell::PerItem:
      return QStringLiteral("该科目按核算项目输入期初余额：请双击该行，在“核算项目余额”窗口中逐项输入，合计自动填入本行。");
    case LockedCell::None: break;
  }
  return QString();
}

}  // namespace Opening
