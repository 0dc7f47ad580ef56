/*
 * Moves fixed-asset cards between the table TBL_GLInfo and memory. Saving turns a card into bound
 * values that run parallel to one column list, so the insert and the update share both and differ
 * only in the SQL around them. Loading reads those columns plus six that saving leaves alone,
 * checks a row for missing values before building its card, and gives up the whole list on the
 * first bad row. The lookup by code walks a list of the kind that loading returns.
 */
#include "assets/GLInfo.h"

#include <QStringList>

#include "data/Amount.h"
#include "data/Database.h"

namespace {

// The columns Save writes, in one order for the insert, the update and the values.
const QStringList kSavedColumns = {
    QStringLiteral("GLI_GDZCName"),      QStringLiteral("GLI_GDZCType"),      QStringLiteral("GLI_GDZCAddType"),
    QStringLiteral("GLI_GDZCUseType"),   QStringLiteral("GLI_GDZCInDate"),    QStringLiteral("GLI_GDZCEndDate"),
    QStringLiteral("GLI_GDZCAccCode"),   QStringLiteral("GLI_LJZJAccCode"),   QStringLiteral("GLI_RZYZ"),
    QStringLiteral("GLI_LJZJ"),          QStringLiteral("GLI_JZ"),            QStringLiteral("GLI_YJJCZL"),
    QStringLiteral("GLI_YJJCZ"),         QStringLiteral("GLI_UseMonth"),      QStringLiteral("GLI_UsedMonth"),
    QStringLiteral("GLI_MonthZJL"),      QStringLiteral("GLI_MonthZJE"),      QStringLiteral("GLI_LastMonthZJE"),
    QStringLiteral("GLI_ZJFYAccCode"),   QStringLiteral("GLI_GDZCAmountNC"),  QStringLiteral("GLI_GDZCAmountAdd"),
    QStringLiteral("GLI_GDZCAmountCut"), QStringLiteral("GLI_GDZCAmountQC"),  QStringLiteral("GLI_LJZJAmountNC"),
    QStringLiteral("GLI_LJZJAmountAdd"), QStringLiteral("GLI_LJZJAmountCut"), QStringLiteral("GLI_LJZJAmountQC"),
    QStringLiteral("GLI_LJZJOffset"),    QStringLiteral("GLI_LJZJTyped")};

// A null text would bind as no value, which the register refuses for every saved text column.
DbValue GLInfoText(const QString& text) { return DbValue(text.isNull() ? QStringLiteral("") : text); }

// Amounts are stored to the cent, so sums of cards never carry binary noise.
DbValue Money(double amount) { return DbValue(Amount::Round(amount)); }

// The 29 values must stand in exactly the order of kSavedColumns, because the statements bind by
// position: a field added or moved in one list alone would put values into the wrong columns. The
// card's code is left to Save.
DbParams SavedValues(const ClsGLInfo& card) {
  return {GLInfoText(card.GDZCName),
          DbValue(card.GDZCType),
          DbValue(card.GDZCAddType),
          DbValue(card.GDZCUseType),
          GLInfoText(card.GDZCInDate),
          GLInfoText(card.GDZCEndDate),
          GLInfoText(card.GDZCAccCode),
          GLInfoText(card.LJZJAccCode),
          Money(card.RZYZ),
          Money(card.LJZJ),
          Money(card.JZ),
          GLInfoText(card.YJJCZL),
          Money(card.YJJCZ),
          DbValue(card.UseMonth),
          DbValue(card.UsedMonth),
          GLInfoText(card.MonthZJL),
          Money(card.MonthZJE),
          Money(card.LastMonthZJE),
          GLInfoText(card.ZJFYAccCode),
          Money(card.GDZCAmountNC),
          Money(card.GDZCAmountAdd),
          Money(card.GDZCAmountCut),
          Money(card.GDZCAmountQC),
          Money(card.LJZJAmountNC),
          Money(card.LJZJAmountAdd),
          Money(card.LJZJAmountCut),
          Money(card.LJZJAmountQC),
          Money(card.LJZJOffset),
          DbValue(static_cast<int>(card.LJZJTyped))};
}

// Built from kSavedColumns, so it has to stay below it: objects at namespace scope in one source
// file are initialised in the order of their definition.
const QStringList kLoadedColumns = kSavedColumns + QStringList{
    QStringLiteral("GLI_GDZCId"),        QStringLiteral("GLI_GDZCCutType"),   QStringLiteral("GLI_IsClean"),
    QStringLiteral("GLI_GDZCCutDate"),   QStringLiteral("GLI_GDZCAddBillId"), QStringLiteral("GLI_GDZCCutBillId")};

}  // namespace

bool ClsGLInfo::Save(SaveMode mode) const {
  DbParams values = SavedValues(*this);
  // The code goes last for both statements: it fills the closing GLI_GDZCId column of the insert
  // and the where clause of the update.
  values.push_back(GLInfoText(GDZCId));
  QString sql;
  if (mode == SaveMode::AddNew) {
    // The 29 saved columns give 29 times "?," and the closing "?" makes 30 placeholders for the 30
    // values.
    sql = QStringLiteral("insert into TBL_GLInfo(") + kSavedColumns.join(QLatin1Char(',')) +
          QStringLiteral(",GLI_GDZCId) values(") + QStringLiteral("?,").repeated(int(kSavedColumns.size())) +
          QStringLiteral("?)");
  } else {
    // The join puts "=?," between the names only, so the last name gets its "=?" from the text
    // that follows: a, b, c become "a=?,b=?,c" and then "=? where".
    sql = QStringLiteral("update TBL_GLInfo set ") + kSavedColumns.join(QStringLiteral("=?,")) +
          QStringLiteral("=? where GLI_GDZCId=?");
  }
  return Database::ExecuteSql(sql, values) == 1;
}

namespace ModGLInfo {

std::optional<CardList> GetGLInfoColl() {
  const auto rows = Database::GetRecordset(QStringLiteral("select ") + kLoadedColumns.join(QLatin1Char(',')) +
                                           QStringLiteral(" from TBL_GLInfo order by GLI_GDZCType, GLI_GDZCId"));
  if (!rows) return std::nullopt;
  CardList cards;
  cards.reserve(size_t(rows->RecordCount()));
  for (int r = 0; r < rows->RecordCount(); ++r) {
    // Every column but the disposal date must hold a value: a card read with a hole in it would
    // later be saved back with a made-up zero.
    for (int c = 0; c < int(kLoadedColumns.size()); ++c) {
      // The index c fits both the list and the row, because the select names its columns in the
      // order of kLoadedColumns. One missing value also discards the cards already read, so a
      // caller never gets a partial list.
      if (kLoadedColumns[c] != QLatin1String("GLI_GDZCCutDate") && !rows->Value(r, c).HasValue()) return std::nullopt;
    }
    auto card = std::make_shared<ClsGLInfo>();
    // These readers find a column by name, so the assignments below may stand in any order, but a
    // name used there has to be in kLoadedColumns.
    const auto text = [&rows, r](const char* column) { return rows->Value(r, QLatin1String(column)).ToString(); };
    const auto number = [&rows, r](const char* column) { return rows->Value(r, QLatin1String(column)).ToDouble(); };
    const auto whole = [&rows, r](const char* column) { return rows->Value(r, QLatin1String(column)).ToInt(); };
    card->GDZCId = text("GLI_GDZCId");
    card->GDZCName = text("GLI_GDZCName");
    card->GDZCType = whole("GLI_GDZCType");
    card->GDZCAddType = whole("GLI_GDZCAddType");
    card->GDZCUseType = whole("GLI_GDZCUseType");
    card->GDZCInDate = text("GLI_GDZCInDate");
    card->GDZCEndDate = text("GLI_GDZCEndDate");
    card->GDZCAccCode = text("GLI_GDZCAccCode");
    card->LJZJAccCode = text("GLI_LJZJAccCode");
    card->RZYZ = number("GLI_RZYZ");
    card->LJZJ = number("GLI_LJZJ");
    card->JZ = number("GLI_JZ");
    card->YJJCZL = text("GLI_YJJCZL");
    card->YJJCZ = number("GLI_YJJCZ");
    card->UseMonth = whole("GLI_UseMonth");
    card->UsedMonth = whole("GLI_UsedMonth");
    card->MonthZJL = text("GLI_MonthZJL");
    card->MonthZJE = number("GLI_MonthZJE");
    card->LastMonthZJE = number("GLI_LastMonthZJE");
    card->ZJFYAccCode = text("GLI_ZJFYAccCode");
    card->GDZCAmountNC = number("GLI_GDZCAmountNC");
    card->GDZCAmountAdd = number("GLI_GDZCAmountAdd");
    card->GDZCAmountCut = number("GLI_GDZCAmountCut");
    card->GDZCAmountQC = number("GLI_GDZCAmountQC");
    card->LJZJAmountNC = number("GLI_LJZJAmountNC");
    card->LJZJAmountAdd = number("GLI_LJZJAmountAdd");
    card->LJZJAmountCut = number("GLI_LJZJAmountCut");
    card->LJZJAmountQC = number("GLI_LJZJAmountQC");
    card->LJZJOffset = number("GLI_LJZJOffset");
    // A value this program does not write reads as typed: the figure on file is kept, not
    // worked out over.
    const int typed = whole("GLI_LJZJTyped");
    // For example, 0 gives No, 2 gives Standing, and 1 or a stray 7 gives Yes; a card read from a
    // 7 is written back as 1 by its next Save.
    card->LJZJTyped = typed == 0 ? ClsGLInfo::Typed::No
                      : typed == 2 ? ClsGLInfo::Typed::Standing
                                   : ClsGLInfo::Typed::Yes;
    card->GDZCCutType = whole("GLI_GDZCCutType");
    card->IsClean = whole("GLI_IsClean");
    card->GDZCCutDate = text("GLI_GDZCCutDate");
    card->GDZCAddBillId = whole("GLI_GDZCAddBillId");
    card->GDZCCutBillId = whole("GLI_GDZCCutBillId");
    cards.push_back(std::move(card));
  }
  return cards;
}

// Searches from the front and skips null entries. The pointer returned shares ownership, so a
// change made through it shows in the list, and the card outlives the list while the pointer is
// held.
CardPtr FindGLInfo(const QString& code, const CardList& cards) {
  for (const CardPtr& card : cards) {
    if (card && card->GDZCId == code) return card;
  }
  return nullptr;
}

}  // namespace ModGLInfo
