// The refusals of the book query dialogs, with their exact texts, boxes and focus.

#include <gtest/gtest.h>

#include "books/QueryChecks.h"

namespace {

using Books::Refusal;
using Books::RefusalBox;
using Books::RefusalFocus;

// Equal periods are a valid range of one month; only a start after the end is refused, with a
// warning that names no field to focus.
TEST(QueryChecks, PeriodRange) {
  EXPECT_EQ(Books::CheckPeriodRange(3, 3), std::nullopt);
  EXPECT_EQ(Books::CheckPeriodRange(3, 5), std::nullopt);
  EXPECT_EQ(Books::CheckPeriodRange(5, 3),
            (Refusal{QStringLiteral("您输入的开始期间大于结束期间，请确认后重新输入。"), RefusalBox::Warning}));
}

// The start date is checked first, for its year and then against the set's first day; the end
// date's year follows, and the order of the two comes last. 2008-12-01 breaks both start rules and
// gets the message about the year.
TEST(QueryChecks, TrialBalanceDatesInTheirOrder) {
  // Serves twice: its year is the only one accepted, and the day itself is the earliest start,
  // still allowed.
  const QDate setStart(2009, 3, 1);
  const struct {
    QDate start;
    QDate end;
    std::optional<Refusal> refusal;
  } cases[] = {
      {{2009, 3, 1}, {2009, 3, 1}, std::nullopt},
      {{2009, 3, 5}, {2009, 12, 31}, std::nullopt},
      {{2008, 12, 1}, {2009, 3, 31},
       Refusal{"您输入的开始日期应该是2009年度的日期，请确认后重新输入。", RefusalBox::Warning, RefusalFocus::StartDate}},
      {{2009, 2, 15}, {2009, 3, 31},
       Refusal{"您输入的开始日期小于本账套的启用日期，请确认后重新输入。账套启用日期：2009-03-01", RefusalBox::Warning,
               RefusalFocus::StartDate}},
      {{2009, 3, 1}, {2010, 1, 5},
       Refusal{"您输入的结束日期应该是2009年度的日期，请确认后重新输入。", RefusalBox::Warning, RefusalFocus::EndDate}},
      {{2009, 5, 2}, {2009, 5, 1},
       Refusal{"您输入的开始日期大于结束日期，请确认后重新输入。", RefusalBox::Warning, RefusalFocus::EndDate}},
      // Both wrong: the start's check comes first.
      {{2008, 5, 2}, {2010, 5, 1},
       Refusal{"您输入的开始日期应该是2009年度的日期，请确认后重新输入。", RefusalBox::Warning, RefusalFocus::StartDate}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Books::CheckTrialBalanceDates(c.start, c.end, setStart), c.refusal)
        << c.start.toString(Qt::ISODate).toStdString() << " " << c.end.toString(Qt::ISODate).toStdString();
  }
}

// An empty code means no account was chosen and passes without a lookup. Codes are trimmed first,
// so " 1002 " is found.
TEST(QueryChecks, GeneralLedgerChoices) {
  // Stands in for the account table, so the check needs no database. The three codes lie on levels
  // 1, 2 and 3.
  const auto exists = [](const QString& code) { return code == "1002" || code == "217101" || code == "10020101"; };
  const Refusal noPeriod{"没有可查询的期间", RefusalBox::Information};
  const Refusal order{"您输入的开始期间大于结束期间，请确认后重新输入。", RefusalBox::Warning};
  const Refusal unknown{"该科目代码不存在，请选择会计科目。", RefusalBox::Warning, RefusalFocus::AccountCode, true};
  // Refused only when the account lies deeper than the chosen level: 10020101 is on level 3, so 2
  // is refused while 3 and 4 pass.
  const Refusal level{"选择的科目级次不一致，请重新选择！", RefusalBox::Information};
  const struct {
    Books::GeneralLedgerChoice choice;
    std::optional<Refusal> refusal;
  } cases[] = {
      {{true, 1, 6, "", 1}, std::nullopt},
      {{false, 1, 1, "", 1}, noPeriod},
      {{true, 6, 1, "", 1}, order},
      {{true, 1, 1, "9999", 1}, unknown},
      {{true, 1, 1, " 1002 ", 1}, std::nullopt},
      {{true, 1, 1, "217101", 1}, level},
      {{true, 1, 1, "217101", 2}, std::nullopt},
      {{true, 1, 1, "10020101", 2}, level},
      {{true, 1, 1, "10020101", 3}, std::nullopt},
      {{true, 1, 1, "10020101", 4}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Books::CheckGeneralLedger(c.choice, exists), c.refusal)
        << c.choice.Code.toStdString() << " level " << c.choice.Level;
  }
}

}  // namespace
