#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

#include "assets/CommonKind.h"
#include "data/DbConnection.h"

// The disposal of an asset: the rule its date must meet, the method it must name, and the
// statement that records it on the card, which the disposal voucher's save runs in its own
// transaction.
namespace ModDisposal {

// What the rules need of the open set, read when the disposal window loads and again when it is
// confirmed. Nothing after a failed read was shown: the rules cannot be judged on empty answers.
struct SetFacts {
  bool started = false;  // initialisation finished
  QString startDate;     // "yyyy-MM-dd"
  int fiscalYear = 0;
  int currentPeriod = 12;  // 1..12; 12 when every period is closed
};
std::optional<SetFacts> ReadSetFacts();

// The date the picker starts on: the card's own disposal date when it has one; else the current
// period's last day in a started set, the set's start date in one still in initialisation.
QDate InitialDate(const SetFacts& facts, const QString& cardCutDate);

// In a started set the date lies in the current period's month of the fiscal year ("减少日期必须在
// 当前会计期间之内。"); in one still in initialisation it lies in a month before the start date's
// ("减少日期必须在当前会计期间之前。"). A refusal is shown (exclamation) and answered false.
bool CheckGDZCCutDate(const QDate& picked, const SetFacts& facts);

enum class Refusal { None, Date, Method };
// The date rule, then a method must be chosen ("请选择固定资产减少方式。").
Refusal CheckData(const QDate& picked, const QString& methodText, const SetFacts& facts);

// The id of the method named `methodText` in the list; 0 when the list has no such method.
int MethodId(const QString& methodText, const ModCommonKind::KindList& methods);

// What 确定 puts on the card and the voucher's save stores.
struct CardDisposal {
  QString cutDate;  // "yyyy-MM-dd"
  int cutType = 0;  // KND_ID of the disposal method
};

// The date the disposal is stored with and judged on: its own ("yyyy-MM-dd"), or the voucher's
// where it has none, so that a disposed card never lacks one. Invalid when its own is no date.
QDate CutDate(const CardDisposal& disposal, const QDate& voucherDate);

// Marks the card disposed and links it to its disposal voucher: GLI_IsClean 1, the date (CutDate, the
// one the write judged), the method and GLI_GDZCCutBillId, for the voucher's own batch.
DbStatement StoreStatement(const QString& cardId, qint32 masterId, const CardDisposal& disposal,
                           const QDate& voucherDate);

// Why card `cardId` may not go out on `cutDate`: the run of a later month of the open year has
// charged it ("该固定资产已在2009年12期计提折旧，减少日期不能早于该期。请先删除2009年12期的计提折旧
// 凭证。", each period named as the program names periods, ModAccountWrap::PeriodName). A card that
// has left is charged by no later run, so that charge would stay in the ledger's accumulated
// depreciation with no card behind it; the disposal's date must lie in the current period, so the
// run is what has to go. A date that is none is refused ("减少日期不是有效的日期，不能减少。"). Not
// shown; "" when it may go out; nothing when the open year or the charges could not be read. Read
// inside the disposal's own write, where no other copy of the program can store a run before the
// card is marked disposed.
std::optional<QString> ChargedLaterRefusal(const QString& cardId, const QDate& cutDate);

// The periods of the open year after period `after` (0: all of them) whose runs charged card
// `cardId` something, as the program names them ("2009年4期"), ascending. Nothing when unread.
std::optional<QStringList> ChargedPeriods(const QString& cardId, int after);

// Why card `cardId` may not go out on `cutDate` before its month's run: the month of the open year
// has no depreciation voucher yet while the card is owed a charge in it ("该固定资产2009年2期的折旧
// 尚未计提，请先生成2009年2期的计提折旧凭证，再减少。"), or has one that charged the card other than
// it is owed there now, a card bought in a month reopened after the run ("该固定资产2009年2期的折旧
// 未计入本期计提折旧凭证，请先重新生成2009年2期的计提折旧凭证，再减少。"). The disposal voucher takes out what the
// runs have charged; a run after it would charge a card that has left, and what it charged would
// stay in 1502 with no card behind it. "" when it may go out; nothing when unread. Read inside the
// disposal's own write, beside ChargedLaterRefusal.
std::optional<QString> UnchargedMonthRefusal(const QString& cardId, const QDate& cutDate);

// ChargedLaterRefusal, then UnchargedMonthRefusal: what the runs say of the disposal's date.
std::optional<QString> RunsRefusal(const QString& cardId, const QDate& cutDate);

}  // namespace ModDisposal
