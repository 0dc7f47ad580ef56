#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

#include "assets/CommonKind.h"
#include "data/DbConnection.h"

// The disposal of an asset: the rule its date must meet, the method it must name, and the
// statement that records it on the card, which the disposal voucher's save runs in its own
// transaction.
namespace ModDisposal {

// What the rules need of the open set, read once when the disposal window loads.
struct SetFacts {
  bool started = false;  // initialisation finished
  QString startDate;     // "yyyy-MM-dd"
  int fiscalYear = 0;
  int currentPeriod = 12;  // 1..12; 12 when every period is closed
};
SetFacts ReadSetFacts();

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

// Marks the card disposed and links it to its disposal voucher: GLI_IsClean 1, the date, the
// method and GLI_GDZCCutBillId, for the voucher's own batch. A disposal without a date takes the
// voucher's date, so that a disposed card never lacks one.
DbStatement StoreStatement(const QString& cardId, qint32 masterId, const CardDisposal& disposal,
                           const QDate& voucherDate);

}  // namespace ModDisposal
