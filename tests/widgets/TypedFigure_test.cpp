#include <gtest/gtest.h>

#include "widgets/TypedFigure.h"

namespace {

// Keys typed one by one at the end of an empty amount field: what stays and the first word said.
struct Typing {
  QString kept;
  QString said;
};

Typing TypeAll(const QString& keys, const TypedFigure::Field& field) {
  Typing typing;
  for (const QChar key : TypedFigure::HalfWidth(keys)) {
    const QString after = TypedFigure::After(typing.kept, int(typing.kept.size()), 0, QString(key));
    const QString refusal = TypedFigure::FieldRefusal(after, key, field);
    if (refusal.isEmpty()) {
      typing.kept = after;
    } else if (typing.said.isEmpty()) {
      typing.said = refusal;
    }
  }
  return typing;
}

TEST(TypedFigure, EveryKeyIsTakenOrRefusedWithAWord) {
  const TypedFigure::Field amount{-99999999999.99, 99999999999.99, 2};
  const TypedFigure::Field positive{0, 99999999999.99, 2};
  const struct {
    const char* keys;
    TypedFigure::Field field;
    const char* kept;
    const char* said;
  } cases[] = {
      {"1o00", amount, "100", "“1o”不是数字，键入的“o”没有采用。"},
      {"12 34", amount, "1234", "“12 ”不是数字，键入的空格没有采用。"},
      {"1 000", amount, "1000", "“1 ”不是数字，键入的空格没有采用。"},
      {"１２３", amount, "123", ""},
      {"１，２３４．５", amount, "1,234.5", ""},
      {"1。5", amount, "1.5", ""},
      {"7,2", amount, "7,2", ""},
      {"1,,2", amount, "1,2", "“1,,”中的逗号只能用作千位分隔符（如1,234.50），没有采用。"},
      {"1,2345", amount, "1,234", "“1,2345”中的逗号只能用作千位分隔符（如1,234.50），没有采用。"},
      {"1.2.3", amount, "1.23", "“1.2.”不是数字，键入的“.”没有采用。"},
      {"1.234", amount, "1.23", "输入的数字最多只能有2位小数。"},
      {"123456789012", amount, "12345678901", "输入的数字超出范围，最大为99,999,999,999.99。"},
      // The group a comma opens has three digits once closed: "12,345,678,90" is past the range.
      {"12,345,678,901", amount, "12,345,678,901", ""},
      {"123,456,789,012.34", amount, "123,456,789.34", "输入的数字超出范围，最大为99,999,999,999.99。"},
      {"-5", amount, "-5", ""},
      {"-5", positive, "5", "“-”不是数字，键入的“-”没有采用。"},
      {"5-", amount, "5", "“5-”不是数字，键入的“-”没有采用。"},
      {"+5", amount, "5", "“+”不是数字，键入的“+”没有采用。"},
      {"1e5", amount, "15", "“1e”不是数字，键入的“e”没有采用。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    const Typing typing = TypeAll(QString::fromUtf8(c.keys), c.field);
    EXPECT_EQ(typing.kept, QString::fromUtf8(c.kept));
    EXPECT_EQ(typing.said, QString::fromUtf8(c.said));
  }
}

TEST(TypedFigure, AKeyOverTheSelectionIsJudgedInItsPlace) {
  // "1,234" with "234" selected and a 5 typed: "1,5" is still on its way to a grouped figure.
  EXPECT_EQ(TypedFigure::After(QStringLiteral("1,234"), 2, 3, QStringLiteral("5")), QStringLiteral("1,5"));
  EXPECT_EQ(TypedFigure::After(QStringLiteral("12"), 1, 0, QStringLiteral("x")), QStringLiteral("1x2"));
}

}  // namespace
