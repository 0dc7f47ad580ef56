#pragma once

#include <QString>
#include <optional>

namespace ModClose {

// "本月未计提折旧" when period p of year y has no depreciation voucher while some fixed asset is
// due for depreciation in it; "" otherwise. A failed query shows the internal-error message and
// answers "", so that the close can go on.
QString DepreciationWarning(int year, int period);

// Why period p of year y is not to be closed for its depreciation, "" when nothing stands in the
// way:
// - its voucher books other amounts than a run of the month would book now (a card corrected, or
//   a run of another month made or deleted, after it), by account or, the lines agreeing, by card
//   (what the run recorded against each card against what each is due now): "本月计提折旧凭证与
//   固定资产卡片不符，不能结账。请重新生成<Y>年<P>期的计提折旧凭证。";
// - it has no voucher while a card disposed of in the month is still owed the month's charge: the
//   next run no longer sees a card that has left, so that charge would be lost for good.
//   "固定资产[<code> <name>]本月已清理，本月未计提折旧，不能结账。请先生成<Y>年<P>期的计提折旧凭证。",
//   every such card named.
// Nothing, silently, when the file cannot be read: it is asked again inside the close's write.
std::optional<QString> DepreciationRefusal(int year, int period);

// Before the month's depreciation voucher is deleted: the cards disposed of in the month that its
// run charges, which no later run sees, so that the month cannot close until it is run again:
// "固定资产[<code> <name>]、[…]已于<Y>年<P>期清理，删除该期的计提折旧凭证后，<Y>年<P>期不能结账，直到重新生成
// <Y>年<P>期的计提折旧凭证。"; "" when none. Nothing, silently, when the file cannot be read.
std::optional<QString> DeletedRunNotice(int year, int period);

// The cards the month's depreciation voucher charges otherwise than they are due now, by code, for
// the refusal to name: "固定资产[<code> <name>]：凭证计提<x>元，按卡片应计提<y>元", joined by "；" and
// ended by "。"; "" when every card's charge agrees. Nothing, silently, when the file cannot be read.
std::optional<QString> MismatchedCards(int year, int period);

}  // namespace ModClose
