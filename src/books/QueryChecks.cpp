/*
 * Decides whether the conditions entered in a book query may run, answering the first rule they
 * break as a refusal with its text, box style and focus target. The checks run in a fixed order,
 * and later ones rely on earlier ones having passed. Nothing here shows a message or reads data;
 * the one lookup comes in as a callback.
 */
#include "books/QueryChecks.h"

namespace Books {

std::optional<Refusal> CheckPeriodRange(int startMonth, int endMonth) {
  if (endMonth >= startMonth) return std::nullopt;
  return Refusal{QStringLiteral("您输入的开始期间大于结束期间，请确认后重新输入。")};
}

std::optional<Refusal> CheckTrialBalanceDates(const QDate& start, const QDate& end, const QDate& setStart) {
  const QString year = QString::number(setStart.year());
  // The year is tested before the start of the books: with a set starting 2024-03-01, 2023-12-31
  // gets the year message and 2024-02-10 the next one.
  if (start.year() != setStart.year()) {
    return Refusal{QStringLiteral("您输入的开始日期应该是") + year + QStringLiteral("年度的日期，请确认后重新输入。"),
                   RefusalBox::Warning, RefusalFocus::StartDate};
  }
  if (start < setStart) {
    return Refusal{QStringLiteral("您输入的开始日期小于本账套的启用日期，请确认后重新输入。账套启用日期：") +
                       setStart.toString(QStringLiteral("yyyy-MM-dd")),
                   RefusalBox::Warning, RefusalFocus::StartDate};
  }
  if (end.year() != setStart.year()) {
    return Refusal{QStringLiteral("您输入的结束日期应该是") + year + QStringLiteral("年度的日期，请确认后重新输入。"),
                   RefusalBox::Warning, RefusalFocus::EndDate};
  }
  if (end < start) {
    return Refusal{QStringLiteral("您输入的开始日期大于结束日期，请确认后重新输入。"), RefusalBox::Warning,
                   RefusalFocus::EndDate};
  }
  // Here setStart <= start <= end holds within one year, so the end needs no test of its own
  // against setStart.
  return std::nullopt;
}

std::optional<Refusal> CheckGeneralLedger(const GeneralLedgerChoice& choice,
                                          const std::function<bool(const QString&)>& codeExists) {
  if (!choice.HasPeriods) return Refusal{QStringLiteral("没有可查询的期间"), RefusalBox::Information};
  if (auto refusal = CheckPeriodRange(choice.StartMonth, choice.EndMonth)) return refusal;
  const QString code = choice.Code.trimmed();
  if (!code.isEmpty() && !codeExists(code)) {
    return Refusal{QStringLiteral("该科目代码不存在，请选择会计科目。"), RefusalBox::Warning, RefusalFocus::AccountCode,
                   true};
  }
  // The lengths of the first three levels of the 4-2-2 code scheme.
  const int longest = choice.Level == 1 ? 4 : choice.Level == 2 ? 6 : choice.Level == 3 ? 8 : 0;
  // At level 2 the code 10020101 is refused, while 100201 and the shorter 1002 pass. Other levels
  // give 0, meaning no limit.
  if (longest > 0 && code.size() > longest)
    return Refusal{QStringLiteral("选择的科目级次不一致，请重新选择！"), RefusalBox::Information};
  return std::nullopt;
}

}  // namespace Books
