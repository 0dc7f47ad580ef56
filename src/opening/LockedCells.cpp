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

// The balances at the start, which a profit and loss account never has.
bool IsOpening(SheetKind kind, int col) {
  switch (kind) {
    case SheetKind::Amount: return col == AmountCol::Opening;
    case SheetKind::Foreign: return OneOf(col, {ForeignCol::CurOpening, ForeignCol::Opening});
    case SheetKind::Quantity: return col == QuantityCol::QtyOpening;
    default: return false;
  }
}

// The quantity sheet shows the amounts beside the quantities, read only.
bool IsQuantitySheetAmount(int col) {
  return OneOf(col, {QuantityCol::YearOpening, QuantityCol::DebitMove, QuantityCol::CreditMove, QuantityCol::Opening});
}

// The columns the user types the balance at the start and the movement before it in, quoted as the
// sheet heads them.
struct TypedColumns {
  QString opening;
  QString movement;
};

TypedColumns TypedColumnsOf(SheetKind kind) {
  switch (kind) {
    case SheetKind::Foreign:
      return {QStringLiteral("“原币期初余额”“本位币期初余额”"),
              QStringLiteral("“原币累计借方”“本位币累计借方”“原币累计贷方”“本位币累计贷方”")};
    case SheetKind::Quantity:
      return {QStringLiteral("“期初数量余额”"), QStringLiteral("“累计借方数量”“累计贷方数量”")};
    default: return {QStringLiteral("“期初余额”"), QStringLiteral("“累计借方”“累计贷方”")};
  }
}

}  // namespace

LockedCell WhyLocked(SheetKind kind, const SheetRowFacts& row, int col) {
  // A parent's row is green and sums its children. An asset account's row looks like any other:
  // a figure typed there would vanish, its figures coming from the cards.
  if (!row.leaf) return LockedCell::None;
  if (row.assetAccount) {
    const bool figure = kind == SheetKind::Amount && (IsItemFigure(kind, col) || IsYearOpening(kind, col));
    return figure ? LockedCell::AssetCards : LockedCell::None;
  }
  if (row.TypedPerItem() && (kind == SheetKind::Amount || kind == SheetKind::Foreign) &&
      (IsItemFigure(kind, col) || IsYearOpening(kind, col))) {
    return LockedCell::PerItem;
  }
  if (kind == SheetKind::Quantity && IsQuantitySheetAmount(col)) return LockedCell::AmountSheet;
  // Its row looks like any other: the empty balance it keeps says nothing of why.
  if (row.profitAndLoss && IsOpening(kind, col)) return LockedCell::ProfitAndLoss;
  if (IsYearOpening(kind, col)) return LockedCell::YearOpening;
  return LockedCell::None;
}

QString LockedCellNote(LockedCell why, bool januaryStart, SheetKind kind) {
  const TypedColumns columns = TypedColumnsOf(kind);
  switch (why) {
    case LockedCell::YearOpening:
      if (januaryStart) {
        return QStringLiteral("年初余额自动生成，不须输入：账套从1月启用，年初余额就是期初余额，请在") + columns.opening +
               QStringLiteral("列输入。");
      }
      return QStringLiteral("年初余额自动生成，不须输入：请在") + columns.opening +
             QStringLiteral("列输入启用时的余额，在") + columns.movement +
             QStringLiteral("列输入启用前本年的发生额，年初余额由它们算出。");
    case LockedCell::ProfitAndLoss:
      if (januaryStart) return QStringLiteral("损益类科目没有期初余额，不须输入：账套从1月启用，损益类科目不须输入初始数据。");
      return QStringLiteral("损益类科目没有期初余额，不须输入：启用前本年的发生额请在") + columns.movement +
             QStringLiteral("列输入。");
    case LockedCell::AmountSheet:
      return QStringLiteral("“-数量-”页只输入数量，金额不在此输入：请在该科目所用币种的页中输入金额，本页随之显示。");
    case LockedCell::PerItem:
      return QStringLiteral("该科目按核算项目输入期初余额：请双击该行，在“核算项目余额”窗口中逐项输入，合计自动填入本行。");
    case LockedCell::AssetCards:
      return QStringLiteral("固定资产科目的期初余额来自固定资产卡片，不须输入：请在“固定资产”页新增或修改卡片，本行随之显示。");
    case LockedCell::None: break;
  }
  return QString();
}

}  // namespace Opening
