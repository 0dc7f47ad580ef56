#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "data/DbConnection.h"

// The monthly straight-line depreciation of the asset register. Everything about a card in a
// period follows from its dates: month k of its life is the number of calendar months from its
// in-date to the period (days ignored), and the card is due while 1 <= k <= its life, not
// disposed, or disposed within the period. After n months of its life a card has depreciated
// n monthly amounts plus its offset (the accumulated depreciation its own figure brought beyond the
// months' worth), never more than cost less residual; the life's last month takes what is left.
// Month k charges what that grew by in it, on cent values, so no month charges more than is left
// above the residual, none charges a negative amount, and the charges of a life add up to cost
// less residual exactly. Nothing depends on the
// stored month counter or on what ran earlier in the program: a run can be repeated, after a
// restart too, with the same result.
namespace ModDepreciation {

inline const QString kExplanation = QStringLiteral("固定资产计提折旧");

// One card due in a period, with its charge.
struct DueCard {
  QString id;
  QString name;
  QString expenseAccount;       // GLI_ZJFYAccCode
  QString depreciationAccount;  // GLI_LJZJAccCode
  int month = 0;                // k, the month of its life the period is
  int life = 0;                 // GLI_UseMonth
  double amount = 0;            // the period's charge, to the cent
};

// One line of the depreciation voucher.
struct Line {
  bool debitSide = true;  // an expense line; false for an accumulated-depreciation line
  QString accountCode;
  double debit = 0;
  double credit = 0;
};

// The cards due in period `period` of `year`, by code. Nothing when the register cannot be read.
std::optional<std::vector<DueCard>> DueCards(int year, int period);

// The voucher's lines for the period: one debit line per expense account, then one credit line
// per accumulated-depreciation account, each group in ascending code, every amount the rounded
// sum of its cards' charges (an account whose cards charge 0 keeps its line). Debits and credits
// both add up to the sum of the charges. Nothing when the register cannot be read.
std::optional<std::vector<Line>> VoucherLines(int year, int period);

// "费用科目：[<code>] 不存在！" for the first debit line, or "折旧科目：[<code>] 设置出错！" for the first
// credit line, whose account the chart does not hold; "" when every account is there.
QString MissingAccountMessage(const std::vector<Line>& lines);

// What the generation came to.
struct RunResult {
  enum class Outcome {
    Stored,   // the period's voucher and counters are written
    Refused,  // period 12 is closed, the period's voucher is reversed, the user's role may not
              // depreciate, or another copy closed or reopened a month since the run read the
              // period: nothing written; the user was told
    Failed,   // nothing changed; the user was told
  };
  Outcome outcome = Outcome::Failed;
  qint32 masterId = 0;
  qint32 no = 0;
};

// 生成计提折旧凭证 for the open set's current period: in one transaction the period's earlier
// depreciation vouchers go (the gaps in their numbers closed), the new voucher "机制 计提折旧" is
// stored (reviewed, dated the period's last day, entered by the current user) and every due card's
// GLI_UsedMonth becomes its k. Any failure leaves the period as it was and shows
// "<Y>年<P>期计提折旧失败，请重试。"; success shows "<Y>年<P>期计提折旧成功。". An earlier voucher
// that is reversed keeps the period as it was, with the refusal naming it.
RunResult Generate();

// The SQL pieces every depreciation query shares, so that the run, its window, the report and the
// benchmark agree on which cards are due and what they charge. Statements that use them take
// exactly the values of Params, as ?1 (the period's first day, 'yyyy-MM-01'), ?2 (the end of the
// disposal window) and ?3 (year * 12 + period).
namespace Sql {
// A derived table of the due cards: every TBL_GLInfo column plus `k` (the month of life),
// `taken` (the accumulated depreciation before month k, in cents), `reached` (after it) and `cents`
// (the period's charge in cents), for use as "FROM <DueCards()> AS due".
QString DueCards();
// For the run, a disposed card is due only when its disposal date lies in the period; for the
// report of a closed period, when it lies on or after the period's first day.
enum class Disposal { WithinPeriod, FromPeriodOn };
DbParams Params(int year, int period, Disposal disposal = Disposal::WithinPeriod);
}  // namespace Sql

}  // namespace ModDepreciation
