/*
 * Runs text helpers over tables of input and expected output: the last day of a month, the width
 * of text in bytes, the tidying and percent-encoding of addresses, and the recognition of typed
 * dates. The last-day tests also hold a scripted prompter, because a failure there is both
 * returned as an empty text and told to the user. The other helpers are judged by their return
 * value alone.
 */
#include "data/TextHelpers.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "support/ScriptedPrompter.h"

namespace {

using namespace ModCommon;

// The years cover the whole leap rule: 2008 divides by 4, 1900 by 100 and so is no leap year, 2000
// by 400 and so is one again.
TEST(TextHelpersLastDay, DaysOfTheMonth) {
  struct Case {
    int year;
    int month;
    const char* day;
  };
  const std::vector<Case> cases = {{2008, 2, "29"}, {2009, 2, "28"}, {2000, 2, "29"},
                                   {1900, 2, "28"}, {2009, 4, "30"}, {2009, 12, "31"},
                                   {2009, 1, "31"}};
  // One prompter spans all the cases, so the check at the end proves that none of them raised a
  // message.
  ScriptedPrompter prompter;
  for (const Case& c : cases) {
    EXPECT_EQ(GetLastDay(c.year, c.month), QLatin1String(c.day)) << c.year << "-" << c.month;
    EXPECT_EQ(GetLastDay(QString::number(c.year), QString::number(c.month)), QLatin1String(c.day));
  }
  // A month with a leading zero is read as a number too.
  EXPECT_EQ(GetLastDay(QStringLiteral("2009"), QStringLiteral("02")), QStringLiteral("28"));
  EXPECT_TRUE(prompter.Messages().empty());
}

// Both the unreadable and the out-of-range fail alike, and a fraction such as 2009.5 is refused
// rather than rounded.
TEST(TextHelpersLastDay, UnreadableYearOrMonthIsAnInternalError) {
  const std::vector<std::pair<QString, QString>> cases = {
      {QStringLiteral("abc"), QStringLiteral("2")},
      {QStringLiteral("2009"), QStringLiteral("x")},
      {QString(), QString()},
      {QStringLiteral("2009"), QStringLiteral("13")},
      {QStringLiteral("2009"), QStringLiteral("0")},
      {QStringLiteral("2009.5"), QStringLiteral("2")},
  };
  for (const auto& [year, month] : cases) {
    // A new prompter for each case makes the count of one below belong to that case.
    ScriptedPrompter prompter;
    EXPECT_EQ(GetLastDay(year, month), QString())
        << year.toStdString() << "/" << month.toStdString();
    // This must stop the test on failure, since front() of an empty list is undefined.
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Texts().front(), QStringLiteral("获取指定年月时程序发生内部错误！"));
    EXPECT_EQ(prompter.Messages().front().caption, QStringLiteral("提示信息"));
  }
  // The overload taking numbers reports a bad month in the same way, and only once.
  ScriptedPrompter prompter;
  EXPECT_EQ(GetLastDay(2009, 13), QString());
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("获取指定年月时程序发生内部错误！")});
}

// Characters up to 0x7F count one and those from 0x80 on count two, so "ab中文" is 1+1+2+2 = 6, not
// its UTF-8 length of 8. The pair of code units for a character outside the basic plane counts two
// in all, not two each.
TEST(TextHelpersByteLength, WideCharactersCountTwo) {
  const std::vector<std::pair<QString, int>> cases = {
      {QString(), 0},
      {QStringLiteral("ab"), 2},
      {QStringLiteral("ab中文"), 6},
      {QStringLiteral("（）"), 4},
      {QString(QChar(0x7F)), 1},
      {QString(QChar(0x80)), 2},
      {QStringLiteral("é"), 2},
      {QString::fromUcs4(U"a\U00020000b"), 4},  // one character outside the basic plane
  };
  for (const auto& [text, bytes] : cases)
    EXPECT_EQ(GetByteLength(text), bytes) << text.toStdString();
}

// The first doubled slash survives even with no colon before it: "ab//cd//" loses a slash only at
// its end.
TEST(TextHelpersFixUrl, CollapsesDoubledSlashesAfterTheScheme) {
  const std::vector<std::pair<QString, QString>> cases = {
      {QStringLiteral("abcd://host//dir//file.txt"), QStringLiteral("abcd://host/dir/file.txt")},
      {QStringLiteral("http://a.b/c"), QStringLiteral("http://a.b/c")},
      {QStringLiteral("abc"), QStringLiteral("abc")},
      {QStringLiteral("ab//cd"), QStringLiteral("ab//cd")},  // six characters: too short
      {QStringLiteral("ab//cd//"), QStringLiteral("ab//cd/")},
      // One pass only: each run of slashes loses half its length, rounded down.
      {QStringLiteral("http://h///x"), QStringLiteral("http://h//x")},
      {QStringLiteral("http://h////x"), QStringLiteral("http://h//x")},
  };
  for (const auto& [address, fixed] : cases)
    EXPECT_EQ(FixUrl(address), fixed) << address.toStdString();
}

// Encoding goes by UTF-8 byte, so 中 gives three groups, and a surrogate pair must be joined first
// to give four. The marks that structure an address stay, but % is encoded each time: text that is
// already encoded would change again, %20 becoming %2520.
TEST(TextHelpersEncodeUri, AsEcmaScriptEncodeUri) {
  const std::vector<std::pair<QString, QString>> cases = {
      {QStringLiteral("a b"), QStringLiteral("a%20b")},
      {QStringLiteral("中"), QStringLiteral("%E4%B8%AD")},
      {QStringLiteral("?x=1&y=2"), QStringLiteral("?x=1&y=2")},
      {QStringLiteral("http://h:80/p;q?a=b+c,d$e#f@g"),
       QStringLiteral("http://h:80/p;q?a=b+c,d$e#f@g")},
      {QStringLiteral("AZaz09-_.!~*'()"), QStringLiteral("AZaz09-_.!~*'()")},
      {QStringLiteral("a\\b"), QStringLiteral("a%5Cb")},
      {QStringLiteral("%"), QStringLiteral("%25")},
      {QStringLiteral("\"<>[]{}|^`"), QStringLiteral("%22%3C%3E%5B%5D%7B%7D%7C%5E%60")},
      {QStringLiteral("\n"), QStringLiteral("%0A")},
      {QString::fromUcs4(U"\U0001F600"), QStringLiteral("%F0%9F%98%80")},
      {QString(), QString()},
  };
  for (const auto& [text, encoded] : cases)
    EXPECT_EQ(EncodeUri(text), encoded) << text.toStdString();
}

// A day the calendar lacks is refused, not rolled into the next month, and eight digits without
// separators are no date.
TEST(TextHelpersIsDateText, ReadsTheDateFormsUsersType) {
  const std::vector<std::pair<QString, bool>> cases = {
      {QStringLiteral("2009-03-31"), true},    {QStringLiteral("2009/3/1"), true},
      {QStringLiteral("2009年3月31日"), true}, {QStringLiteral("2008-02-29"), true},
      {QStringLiteral("2009-02-30"), false},   {QStringLiteral("2009-13-01"), false},
      {QStringLiteral("abc"), false},          {QString(), false},
      {QStringLiteral("20090331"), false},
  };
  for (const auto& [text, isDate] : cases)
    EXPECT_EQ(IsDateText(text), isDate) << text.toStdString();
}

}  // namespace
