#pragma once

#include <QString>
#include <QtGlobal>
#include <map>
#include <optional>
#include <vector>

#include "data/DbConnection.h"

// The monthly straight-line depreciation of the asset register. Month k of a card's life is the
// number of calendar months from its in-date to the period (days ignored). After k months of its
// life a card's depreciation has come to k monthly amounts plus its offset (the accumulated
// depreciation its own figure brought beyond the months' worth), never more than cost less
// residual, and to all of that from the life's last month on: its schedule, from its dates and
// figures alone.
//
// What the books were charged is another matter: each run records what it charged each card
// (TBL_GLICharge), beside its voucher and gone with it. A card's accumulated depreciation is where
// it stood as the year began (carried from the year before; for a card of the set's first year,
// its schedule at the set's start, which its own figure sets) plus those charges. A run brings
// every due card from there to its schedule for the month, on cent values, never taking anything
// back: a month closed without its run (the close warned "本月未计提折旧") is charged by the next
// run, and a card whose life ended in such a month stays due until a run has brought it to cost
// less residual. A card is due while it is in the books before the period's first day and in use
// (or disposed within the period), from month 1 of its life to its last, and after that while it
// still falls short of its schedule. Nothing depends on the stored month counter or on what ran
// earlier in the program: a run of the month again replaces the month's voucher and charges, with
// the same result.
namespace ModDepreciation {

inline const QString kExplanation = QStringLiteral("固定资产计提折旧");

// Where the runs have brought a card: the month of its life they charged it through and its
// accumulated depreciation, to the cent.
struct Booked {
  int months = 0;
  double amount = 0;
};

// One card due in a period, with its charge.
struct DueCard {
  QString id;
  QString name;
  QString expenseAccount;       // GLI_ZJFYAccCode
  QString depreciationAccount;  // GLI_LJZJAccCode
  int month = 0;                // k, the month of its life the period is
  int life = 0;                 // GLI_UseMonth
  double amount = 0;            // the period's charge, to the cent
  QString catchUp;              // CatchUpNote of the months it catches up; "" when none
};

// One line of the depreciation voucher.
struct Line {
  bool debitSide = true;  // an expense line; false for an accumulated-depreciation line
  QString explanation = kExplanation;  // with the CatchUpNote of what its cards catch up
  QString accountCode;
  double debit = 0;
  double credit = 0;
};

// What a charge says of the periods it catches up, months of the books closed without their run
// (year * 12 + month, `from` to `to`): "（含补提2026年4期）", "（含补提2026年2期至4期）",
// "（含补提2025年12期至2026年1期）"; "" when from > to.
QString CatchUpNote(int from, int to);
// The months a charge catches up, for a card charged through month `through` of its life in the
// month `k` of it, where the runs before had brought it through month `booked`, its in-date in
// month `inMonth` (year * 12 + month): from its first month not charged to the month before the
// period, none past `through`.
QString CatchUpNote(int inMonth, int booked, int k, int through);

// The cards due in period `period` of `year`, by code. Nothing when the register cannot be read
// (untold), or the set's start (told).
std::optional<std::vector<DueCard>> DueCards(int year, int period);

// The voucher's lines for the period: one debit line per expense account, then one credit line
// per accumulated-depreciation account, each group in ascending code, every amount the rounded
// sum of its cards' charges (an account whose cards charge 0 keeps its line), its explanation
// naming the periods its cards' charges catch up. Debits and credits
// both add up to the sum of the charges. Nothing when the register cannot be read (untold), or the
// set's start (told).
std::optional<std::vector<Line>> VoucherLines(int year, int period);
// The same for the values of Sql::Params already read: nothing only when the register cannot be read.
std::optional<std::vector<Line>> VoucherLines(const DbParams& params);

// Where the runs had brought every card of the register on `db` (the open year's file, or a copy
// of it) before period `period` of its year (13: at the year's end), by code. Nothing when it
// cannot be read.
std::optional<std::map<QString, Booked>> BookedBefore(DbConnection& db, int period);

// What the runs have brought card `code` to: `charged` when any run of the year (or the year
// before, carried) charged it something, and then `amount`, where it stood as the year began plus
// every charge of the year's runs on record, to the cent. Nothing when unread.
struct Charged {
  bool charged = false;
  double amount = 0;
};
std::optional<Charged> ChargedSoFar(const QString& code);

// Whether period `period` of `year` has a depreciation voucher standing: only that month of that
// year counts (a file carried into a new year keeps no voucher of the year before). Nothing when
// unread; silent.
std::optional<bool> HasRun(int year, int period);

// "费用科目：[<code>] 不存在！" for the first debit line, or "折旧科目：[<code>] 设置出错！" for the first
// credit line, whose account the chart does not hold; "" when every account is there. Nothing,
// untold, when the chart could not be read: an account it hides is not one it lacks.
std::optional<QString> MissingAccountMessage(const std::vector<Line>& lines);

// A voucher line takes a leaf of the chart only. For the first due card, by code, whose expense or
// accumulated-depreciation account has sub-accounts: "固定资产[<code> <name>]的费用科目：[<account>]
// 不是最子级科目，不能生成计提折旧凭证。" (折旧科目 for the accumulated-depreciation account);
// "" when every due card's accounts are leaves. Nothing when unread (untold), or the set's start (told).
std::optional<QString> ParentAccountMessage(int year, int period);
std::optional<QString> ParentAccountMessage(const DbParams& params);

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
// stored (reviewed, dated the period's last day, entered by the current user), what it charges
// each due card is recorded against it, and every due card's GLI_UsedMonth becomes its k (at most
// its life). Any failure leaves the period as it was and shows
// "<Y>年<P>期计提折旧失败，请重试。"; success shows "<Y>年<P>期计提折旧成功。". An earlier voucher
// that is reversed keeps the period as it was, with the refusal naming it.
RunResult Generate();

// The SQL pieces every depreciation query shares, so that the run, its window, the report, the
// close's warning and the benchmark agree on which cards are due and what they charge. Statements
// that use them take exactly the values of Params, as ?1 (the period's first day, 'yyyy-MM-01'),
// ?2 (the end of the disposal window), ?3 (year * 12 + period), ?4 (year * 12 + month of the
// set's start, the year's first month while none is stored) and ?5 (the period). Every amount is
// counted from the set's start: when it cannot be read, Params answers nothing after the
// internal-error message.
namespace Sql {
// A derived table of every card: every TBL_GLInfo column plus `inMonth` (year * 12 + month of its
// in-date), `bookedMonth` and `booked` (where the runs had brought it before the period: the month
// of its life and the accumulated depreciation in cents), `recorded` and `recordedMonth` (what the
// period's run charged it, in cents, and the month of its life it brought it to; NULL where it
// charged nothing) and `later` (what the runs of later months charged it, in cents). Needs only ?4
// and ?5.
QString Booked();
// A derived table of the due cards: every column of Booked plus `k` (the month of life), `taken`
// (the accumulated depreciation before the period, in cents), `reached` (its schedule after month
// k), `later` (what runs of later months charged it, in cents) and `cents` (the period's charge in
// cents: up to its schedule, never past cost less residual with `later`), for use as
// "FROM <DueCards()> AS due".
QString DueCards();
// For the report of a closed period: the cards due in it and those the period's run charged, with
// the columns of DueCards, `cents` being what the run charged (0 where the month was not charged).
QString PeriodCards();
// A card's schedule after `months` months of its life, in cents, on the derived table `t` of Booked
// or DueCards (its mc, dc and cap columns).
QString AccumulatedAfter(const QString& t, const QString& months);
// A disposed card was in use in every month up to its disposal's: it is due in a month reopened
// after the disposal as in the disposal's own month.
std::optional<DbParams> Params(int year, int period);
}  // namespace Sql

}  // namespace ModDepreciation
