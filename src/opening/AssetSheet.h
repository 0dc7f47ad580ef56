#pragma once

#include <QString>
#include <optional>

#include "assets/CommonKind.h"
#include "assets/GLInfo.h"

class GridModel;

// The 固定资产 sheet: the asset cards of the set, by category, each category closed by its
// "小  计" row and all of them by one "合  计" row; and the card sums that the amount sheet's
// 1501 and 1502 rows show, so that the opening balances of those accounts follow the cards.
namespace Opening {

namespace AssetCol {
inline constexpr int Category = 1, Code = 2, Name = 3, CostYearOpening = 4, CostDebit = 5, CostCredit = 6,
                     CostOpening = 7, DepYearOpening = 8, DepDebit = 9, DepCredit = 10, DepOpening = 11, Count = 11;
}

inline const QString kAssetSubtotal = QStringLiteral("小  计");
inline const QString kAssetTotal = QStringLiteral("合  计");

// The columns, the two heading lines and the widths (no rows).
void LayOutAssetSheet(GridModel& grid);

// Writes the cards in the order given (by category, then code), a "小  计" row after each run of
// one category and the "合  计" row last. A category the list no longer has shows an empty 类别.
void FillAssetSheet(GridModel& grid, const ModGLInfo::CardList& cards, const ModCommonKind::KindList& categories);

// Reads the cards and the categories and fills the sheet; nothing, after "程序发生内部错误！",
// when the cards could not be read (the sheet then keeps what it showed).
std::optional<ModGLInfo::CardList> RebuildAssetSheet(GridModel& grid);

// The card code of a sheet row, trimmed; "" on the total rows and outside the sheet.
QString AssetCodeOfRow(const GridModel& grid, int row);

// Writes the card sums into the rows of an amount sheet whose code begins with 1501 (cost: year
// opening, additions, disposals, opening) or 1502 (accumulated depreciation: year opening, the
// removals as debit, the additions as credit, opening); a sum of nothing leaves its cell empty.
// Writes nothing to the database. False, after "程序发生内部错误！", when the chart or the cards
// could not be read.
bool SetGDZCAccountRows(GridModel& amountSheet);

// Whether the stored openings of the 1501 and 1502 accounts are behind their cards' sums (a card
// saved after the last summarise); nothing when the rows or the cards could not be read.
std::optional<bool> AssetRowsBehindCards();

// Deletes the card of that code when the list holds one, with its acquisition voucher, as the
// asset list does (ModAssetList::DeleteCardWithBill: all or nothing, the voucher's month closing
// up behind it). A card the books still need (ModAssetList::DeleteRefusal, judged again inside the
// delete) is not deleted: Refused, the refusal in *refusal (not shown). Failed when a read or a
// write failed (the last database failure says why); Told when a question about the open set
// failed, which has shown the internal-error message.
enum class CardDelete { NoCard, Deleted, Refused, Failed, Told };
CardDelete DeleteAssetCard(const QString& code, const ModGLInfo::CardList& cards, QString* refusal = nullptr);

}  // namespace Opening
