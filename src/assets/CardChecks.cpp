/*
 * Judges what was typed on an asset card and returns the first objection, or nothing when there is
 * none. CheckData goes from tests on the texts alone to the chart lookups, then to the amounts,
 * and last to the depreciation already charged, so a later test can rely on what the earlier ones
 * settled. Nothing is kept between calls: the cards, the set and the answers about the chart come
 * in through the context. A question that cannot be answered ends the checks with ReadFailure
 * instead of counting as a yes or a no.
 */
#include "assets/CardChecks.h"

#include "accounts/AccountLookups.h"
#include "assets/CardFigures.h"
#include "data/Amount.h"
#include "data/BusyText.h"
#include "data/DateText.h"
#include "data/VbFormat.h"

namespace CardChecks {

namespace {

// The largest cost a card holds: eleven integer digits and two decimals.
constexpr int kLongestCost = 14;

// The messages are narrow literals holding Chinese text, so they are decoded as UTF-8; pages count
// from 0.
Problem OnFirstPage(const char* message, Control focus) { return {QString::fromUtf8(message), 0, focus}; }
Problem OnSecondPage(const char* message, Control focus) { return {QString::fromUtf8(message), 1, focus}; }

}  // namespace

Problem ReadFailure(const QString& where) {
  return {ModCommon::ReadFailureText(QStringLiteral("保存失败，请重试。"), where), -1, Control::Name};
}

// "1502 - 累计折旧" gives "1502"; a text that begins with the dash gives an empty code.
QString AccountCodeOf(const QString& text) {
  const qsizetype dash = text.indexOf(QLatin1Char('-'));
  return (dash < 0 ? text : text.left(dash)).trimmed();
}

bool IsGLI_GDZCIdExist(const QString& code, const ModGLInfo::CardList& cards, const QString& ownCode) {
  const QString trimmed = code.trimmed();
  // A card being edited finds itself under its own code, which is no duplicate. With an empty own
  // code, as for a new card, a match with any card on file counts. The own code is compared as
  // given, so it must carry no outer spaces.
  return ModGLInfo::FindGLInfo(trimmed, cards) != nullptr && trimmed != ownCode;
}

std::optional<QString> CheckGDZCInDate(const QDate& inDate, bool started, const QString& startDate,
                                       int currentRange) {
  const std::optional<QDate> start = DateText::ParseDate(startDate);
  // Without two usable dates no month can be compared, so the date is refused with the message
  // that fits the set's state.
  if (!start || !inDate.isValid()) {
    return started ? QStringLiteral("入账日期必须在当前会计期间之内。") : QStringLiteral("入账日期必须在当前会计期间之前。");
  }
  if (started) {
    // The period's year comes from the start date and its month from the current period. With a
    // start of 2009-01-01 and period 4, 2009-04-30 passes and 2009-05-01 is refused.
    const QDate periodStart(start->year(), currentRange, 1);
    if (CardFigures::MonthsBetween(inDate, periodStart) != 0) return QStringLiteral("入账日期必须在当前会计期间之内。");
  } else if (CardFigures::MonthsBetween(inDate, *start) <= 0) {
    return QStringLiteral("入账日期必须在当前会计期间之前。");
  }
  return std::nullopt;
}

std::optional<Problem> CheckData(const Entry& entry, const Context& context) {
  const QString name = entry.name.trimmed();
  const QString code = entry.code.trimmed();
  // With the in-date locked an empty name is reported ahead of the code; otherwise it waits until
  // the code has been tested.
  if (!entry.inDateEnabled && name.isEmpty()) return OnFirstPage("请输入固定资产名称。", Control::Name);
  if (code.isEmpty()) return OnFirstPage("请输入固定资产编号。", Control::Code);
  if (context.cards && IsGLI_GDZCIdExist(code, *context.cards, context.ownCode)) {
    return OnFirstPage("您输入的固定资产编号已存在，请重新输入固定资产编号。", Control::Code);
  }
  if (name.isEmpty()) return OnFirstPage("请输入固定资产名称。", Control::Name);
  if (entry.typeText.trimmed().isEmpty()) return OnFirstPage("请选择固定资产类别。", Control::Type);
  if (entry.addTypeText.trimmed().isEmpty()) return OnFirstPage("请选择固定资产增加方式。", Control::AddType);
  if (entry.useTypeText.trimmed().isEmpty()) return OnFirstPage("请选择使用状况。", Control::UseType);
  // A locked date is not judged: in a started set an earlier month would fail the current-month
  // rule and the card could not be saved again.
  if (entry.inDateEnabled) {
    if (const auto message =
            CheckGDZCInDate(entry.inDate, context.started, context.startDate, context.currentRange)) {
      return Problem{*message, 0, Control::InDate};
    }
  }
  // The accounts and the cost are required of every card: a card without them cannot be
  // depreciated or booked.
  if (entry.assetAccountText.trimmed().isEmpty()) return OnFirstPage("请选择固定资产科目。", Control::AssetAccount);
  if (entry.depreciationAccountText.trimmed().isEmpty()) {
    return OnFirstPage("请选择累计折旧科目。", Control::DepreciationAccount);
  }
  const std::function<std::optional<bool>(const QString&)> exists =
      context.accountExists ? context.accountExists : &ModAccount::AccountExistsChecked;
  const std::function<std::optional<bool>(const QString&)> leaf =
      context.isLeafAccount ? context.isLeafAccount : &ModAccount::IsLeafAccountChecked;
  // The pick lists offer leaves only, but the chart may have changed under an open window, and
  // a card stored on a parent or a missing account would be refused only by the month's run,
  // long after, or booked where no leaf balance shows it.
  const auto pickedAccount = [&](const QString& text, const char* role, Control focus) -> std::optional<Problem> {
    const QString account = AccountCodeOf(text);
    const QString named = QStringLiteral("固定资产[") + code + QLatin1Char(' ') + name + QStringLiteral("]的") +
                          QString::fromUtf8(role) + QStringLiteral("：[") + account + QStringLiteral("] ");
    // Existence is asked before the leaf test, so a missing account is reported as missing and not
    // as a parent.
    const std::optional<bool> there = exists(account);
    if (!there) return ReadFailure(QStringLiteral("CardChecks"));
    if (!*there) return Problem{named + QStringLiteral("不存在。"), 0, focus};
    const std::optional<bool> isLeaf = leaf(account);
    if (!isLeaf) return ReadFailure(QStringLiteral("CardChecks"));
    if (!*isLeaf) return Problem{named + QStringLiteral("不是最子级科目，请选择最子级科目。"), 0, focus};
    return std::nullopt;
  };
  if (auto problem = pickedAccount(entry.assetAccountText, "固定资产科目", Control::AssetAccount)) return problem;
  if (auto problem = pickedAccount(entry.depreciationAccountText, "折旧科目", Control::DepreciationAccount)) {
    return problem;
  }
  // A text that is not a number counts as 0, so it gets the same message as an empty cost.
  const double cost = CardFigures::Number(entry.costText).value_or(0);
  if (Amount::IsZero(cost)) return OnSecondPage("请输入入账原值", Control::Cost);
  if (entry.expenseAccountText.trimmed().isEmpty()) {
    return OnSecondPage("请选择折旧费用科目。", Control::ExpenseAccount);
  }
  const QString expense = AccountCodeOf(entry.expenseAccountText);
  const std::optional<bool> expenseExists = exists(expense);
  if (!expenseExists) return ReadFailure(QStringLiteral("CardChecks"));
  if (!*expenseExists) return OnSecondPage("该折旧费用科目不存在。", Control::ExpenseAccount);
  const std::optional<bool> expenseLeaf = leaf(expense);
  if (!expenseLeaf) return ReadFailure(QStringLiteral("CardChecks"));
  if (!*expenseLeaf) return OnSecondPage("折旧费用科目不是最子级科目。", Control::ExpenseAccount);
  // The length of the formatted text is the limit: 99999999999.99 has 14 characters and passes,
  // 100000000000.00 has 15 and does not.
  if (ModFormat::FormatNumber(cost, QStringLiteral("0.00")).size() > kLongestCost) return Problem{QStringLiteral("固定资产原值过大。"), -1, Control::Cost};
  // A net value below nothing is no asset: typed from old books, or left standing by a cost
  // corrected below it, the figure would carry a negative net value into 1502 and the statements.
  const double accumulated = CardFigures::Number(entry.accumulatedText).value_or(0);
  // Whole cents are compared, so binary fractions cannot tip the result and a figure equal to the
  // cost is allowed.
  if (Amount::Cents(accumulated) > Amount::Cents(cost)) {
    return Problem{QStringLiteral("累计折旧（") + CardFigures::Money(accumulated) + QStringLiteral("）不能大于入账原值（") +
                       CardFigures::Money(cost) + QStringLiteral("）。"),
                   1, Control::Accumulated};
  }
  // A new card has no own code and so no charges to look up.
  if (!context.ownCode.isEmpty()) {
    const std::optional<ModDepreciation::Charged> charged =
        context.chargedSoFar ? context.chargedSoFar(context.ownCode) : ModDepreciation::ChargedSoFar(context.ownCode);
    if (!charged) return ReadFailure(QStringLiteral("CardChecks"));
    const double room = cost - CardFigures::Number(entry.residualText).value_or(0);
    // Only a correction that narrows the room is judged: a figure carried in above it stands.
    const ModGLInfo::CardPtr stored = context.cards ? ModGLInfo::FindGLInfo(context.ownCode, *context.cards) : nullptr;
    // Say the stored card has cost 6000.00 and residual 300.00, room for 5700.00, all of it
    // charged. A correction to cost 3500.00 and residual 174.96 leaves 3325.04, which is narrower
    // and below the charges, so it is refused. A card not found in the list counts as narrowed and
    // is judged.
    const bool narrowed = !stored || Amount::Cents(room) < Amount::Cents(stored->RZYZ - stored->YJJCZ);
    if (charged->charged && narrowed && Amount::Cents(charged->amount) > Amount::Cents(room)) {
      return Problem{QStringLiteral("该固定资产已计提折旧（") + CardFigures::Money(charged->amount) +
                         QStringLiteral("），入账原值减预计净残值（") + CardFigures::Money(room) +
                         QStringLiteral("）不能小于已计提的折旧。"),
                     1, Control::Cost};
    }
  }
  return std::nullopt;
}

}  // namespace CardChecks
