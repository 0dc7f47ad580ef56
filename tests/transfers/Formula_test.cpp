// The formula evaluator on its own: figures come from a small book of made-up figures, so every
// value below can be checked by hand and every call for a figure can be watched.
#include <gtest/gtest.h>

#include <QMap>
#include <cmath>
#include <limits>

#include "transfers/ModFormula.h"

namespace {

using ModFormula::Figure;
using ModFormula::Token;

// Answers like the account figures do: keys without regard to case, an unknown account fails.
struct FigureBook {
  // Keys read FROM|TO|KEY with KEY in capitals. A token without ":" is asked for with To equal to
  // From, so <1001.QC> needs "1001|1001|QC", while <1001:.JF> leaves To empty and needs
  // "1001||JF". Two entries exist to fail: the NaN of 1004, and the 1e308 of 1005, which overflows
  // when multiplied by itself.
  QMap<QString, double> figures{
      {QStringLiteral("1001|1001|QC"), 1500},     {QStringLiteral("1001|1001|JF"), 200.5},
      {QStringLiteral("1001|1001|DF"), 0},        {QStringLiteral("1001|1009|JF"), 1000},
      {QStringLiteral("1001||JF"), 0},            {QStringLiteral("1002|1002|QC"), -5},
      {QStringLiteral("1003|1003|QC"), 0.00001},  {QStringLiteral("1004|1004|QC"), std::nan("")},
      {QStringLiteral("1005|1005|QC"), 1e308}};
  // Each request is noted before the lookup, so a request that fails is noted too and an empty
  // list proves that no figure was asked for.
  std::vector<Token> asked;

  // The returned function holds a pointer to this book, so the book has to outlive every
  // evaluation that uses it.
  ModFormula::FigureSource Source() {
    return [this](const Token& token) {
      asked.push_back(token);
      // Only the key is folded to capitals here; the account codes must match as they come.
      const QString key = token.From % QLatin1Char('|') % token.To % QLatin1Char('|') % token.Key.toUpper();
      // QMap::value alone would answer 0 for an absent key. <9999.QC>+1/0 would then fail on the
      // division at 11 instead of on the account at 1.
      if (!figures.contains(key)) return Figure{0, QStringLiteral("科目“%1”不存在").arg(token.From)};
      return Figure{figures.value(key), QString()};
    };
  }
};

struct ValueCase {
  const char* formula;
  double value;
};

// The tokens are worked like plain numbers: <1001.QC>*(<1001.JF>-<1001.DF>)/100 is
// 1500*(200.5-0)/100 = 3007.5. A number too small for a double, 1E-400, is accepted as 0, whereas
// 1E400 is a failure in the next test.
TEST(Formula, EvaluatesArithmeticAndFigures) {
  const ValueCase cases[] = {
      // The quantity formula of a line that has none.
      {"0", 0},
      {"42", 42},
      {"1+2*3", 7},
      {"(1+2)*3", 9},
      {"2*(3+4)-(5-1)/2", 12},
      // Left to right within a level.
      {"10-4-3", 3},
      {"100/10/5", 2},
      {"2*3/4", 1.5},
      // Unary minus binds tighter than * and /, also right after an operator.
      {"5--3", 8},
      {"2*-3", -6},
      {"100--5", 105},
      {"-2*-3", 6},
      {"--4", 4},
      {"-(1+2)*2", -6},
      {"0*-1", 0},
      // Numbers in the forms a figure can take.
      {"1E-05*100000", 1},
      {"1.5E+16/1E+16", 1.5},
      {"2e3", 2000},
      {"0.0001", 0.0001},
      {" 1 +\t2 ", 3},
      {"( 3 )", 3},
      {"1E-400", 0},
      // Tokens.
      {"<1001.QC>", 1500},
      {"<1001.qc>", 1500},
      {"<1001.Qc>+<1001:1009.JF>", 2500},
      {"<1001.QC>*(<1001.JF>-<1001.DF>)/100", 3007.5},
      {"100-<1002.QC>", 105},
      {"<1002.QC>*-2", 10},
      {"<1003.QC>*100000", 1},
      {"<1001:.JF>", 0},
      // Blanks inside the brackets are read as they are between the tokens: not at all.
      {"<1001. QC>+7", 1507},
      {"<1001.QC >+7", 1507},
      {"< 1001 : 1009 .JF>", 1000},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.formula);
    FigureBook book;
    const ModFormula::Outcome got = ModFormula::Evaluate(QString::fromUtf8(c.formula), book.Source());
    // The lines below dereference Value, so a failed evaluation has to end the test here, with the
    // evaluator's own description as the message.
    ASSERT_TRUE(got.Ok()) << got.Error.Description.toStdString();
    EXPECT_DOUBLE_EQ(*got.Value, c.value);
    // Minus zero compares equal to 0, so the check above cannot see it. In floating point 0*-1
    // gives -0.0, and only the sign bit tells whether the evaluator has turned it into a plain 0.
    EXPECT_FALSE(std::signbit(*got.Value) && c.value == 0) << "negative zero";
  }
}

struct FailureCase {
  const char* formula;
  int number;
  // Counted from 1, blanks included. A division by zero or an overflow points at the operator
  // ("1/0" gives 2), an unclosed bracket at its opener, a faulty token or number at its first
  // character, and a missing operand at the place where it was due, which may lie behind the end
  // ("1+" gives 3).
  int position;
  const char* description;
};

// Numbers 1 to 10 are faults of the text, found before any figure is read; 11 to 13 arise while
// computing.
TEST(Formula, FailsWithNumberPositionAndDescription) {
  // When two faults arise while computing, the one further left is reported: "1/0+<9999.QC>" gives
  // 11 at 2, and "<9999.QC>+1/0" gives 12 at 1.
  const FailureCase cases[] = {
      {"", 1, 1, "公式为空"},
      {"  \t", 1, 1, "公式为空"},
      {"1+a", 2, 3, "公式中有无法识别的字符“a”"},
      {"1,000", 2, 2, "公式中有无法识别的字符“,”"},
      {"1>2", 2, 2, "公式中有无法识别的字符“>”"},
      {"1.2.3", 2, 4, "公式中有无法识别的字符“.”"},
      {"+1", 3, 1, "缺少运算数"},
      {"1+", 3, 3, "缺少运算数"},
      {"1+ ", 3, 4, "缺少运算数"},
      {"1+*2", 3, 3, "缺少运算数"},
      {"-", 3, 2, "缺少运算数"},
      {"()", 3, 2, "缺少运算数"},
      {"2 3", 4, 3, "缺少运算符"},
      {"<1001.QC>(1)", 4, 10, "缺少运算符"},
      {"<1001.QC><1001.JF>", 4, 10, "缺少运算符"},
      {"(1)(2)", 4, 4, "缺少运算符"},
      {"(1 2)", 4, 4, "缺少运算符"},
      {"(1+2", 5, 1, "“(”缺少对应的“)”"},
      {"((1+2)", 5, 1, "“(”缺少对应的“)”"},
      {"1+(2*(3-1)", 5, 3, "“(”缺少对应的“)”"},
      {"(1+2))", 6, 6, "“)”缺少对应的“(”"},
      {")", 6, 1, "“)”缺少对应的“(”"},
      {"1+)", 6, 3, "“)”缺少对应的“(”"},
      {"<1001.QC", 7, 1, "“<”缺少对应的“>”"},
      {"1+<1001<1002.QC>", 7, 3, "“<”缺少对应的“>”"},
      // A token is <FROM.KEY> or <FROM:TO.KEY> with one "." and at most one ":" before it;
      // TO may be empty, FROM and KEY may not.
      {"<1001>", 8, 1, "科目取数“<1001>”缺少“.”"},
      {"1+<1001:1009>", 8, 3, "科目取数“<1001:1009>”缺少“.”"},
      {"<.QC>", 8, 1, "科目取数“<.QC>”缺少科目代码"},
      {"<:1009.QC>", 8, 1, "科目取数“<:1009.QC>”缺少科目代码"},
      {"<1001.>", 8, 1, "科目取数“<1001.>”缺少取数项目"},
      {"<1001.QC.JF>", 8, 1, "科目取数“<1001.QC.JF>”格式有误"},
      {"<1001:1005:1009.QC>", 8, 1, "科目取数“<1001:1005:1009.QC>”格式有误"},
      {"<1001.Q:C>", 8, 1, "科目取数“<1001.Q:C>”格式有误"},
      // A key outside the thirty is no figure of 0 but a formula that is none.
      {"<1001.XY>", 8, 1, "科目取数“<1001.XY>”的取数项目“XY”不存在"},
      {"<1001.QC>-<1001.QCX>", 8, 11, "科目取数“<1001.QCX>”的取数项目“QCX”不存在"},
      {"1+<1001:1009. Q C>", 8, 3, "科目取数“<1001:1009. Q C>”的取数项目“Q C”不存在"},
      {"<1001.  >", 8, 1, "科目取数“<1001.  >”缺少取数项目"},
      {"< :1009.QC>", 8, 1, "科目取数“< :1009.QC>”缺少科目代码"},
      {"1.", 9, 1, "数字“1.”写法有误"},
      {"2+1E", 9, 3, "数字“1E”写法有误"},
      {"1E+*2", 9, 1, "数字“1E+”写法有误"},
      {"1/0", 11, 2, "除数为零"},
      {"1/(2-2)", 11, 2, "除数为零"},
      {"<1001.QC>/<1001.DF>", 11, 10, "除数为零"},
      {"1/0+<9999.QC>", 11, 2, "除数为零"},
      {"<9999.QC>+1/0", 12, 1, "科目“9999”不存在"},
      {"2+<1001.QC>/<9999.jf>", 12, 13, "科目“9999”不存在"},
      {"1E308*10", 13, 6, "计算结果超出数值范围"},
      {"-1E308-1E308", 13, 7, "计算结果超出数值范围"},
      {"1E400", 13, 1, "计算结果超出数值范围"},
      {"1+<1005.QC>*<1005.QC>", 13, 12, "计算结果超出数值范围"},
      {"1+<1004.QC>", 13, 3, "计算结果超出数值范围"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.formula);
    FigureBook book;
    const ModFormula::Outcome got = ModFormula::Evaluate(QString::fromUtf8(c.formula), book.Source());
    // The streamed value is evaluated only when the assertion fails, which is just when there is a
    // value to show.
    ASSERT_FALSE(got.Ok()) << *got.Value;
    EXPECT_EQ(got.Error.Number, c.number);
    EXPECT_EQ(got.Error.Position, c.position);
    EXPECT_EQ(got.Error.Description, QString::fromUtf8(c.description));
    // The whole text has to be parsed before the first request. In <1001.QC>-<1001.QCX> the first
    // token is good, yet the book must stay untouched because the second is not.
    if (c.number <= 10) {
      EXPECT_TRUE(book.asked.empty()) << "a malformed formula read a figure";
    }
  }
}

TEST(Formula, NestingIsCappedWellAboveWhatTheEditorWrites) {
  FigureBook book;
  // Wraps -1 in the given number of bracket pairs; a depth of 2 gives "((-1))".
  const auto nested = [](int depth) {
    QString text(depth, QLatin1Char('('));
    text.append(QStringLiteral("-1")).append(QString(depth, QLatin1Char(')')));
    return text;
  };
  // 100 levels pass, and the deeper formula below fails at position 101, its 101st opening
  // bracket, so the cap is exactly 100.
  const ModFormula::Outcome deep = ModFormula::Evaluate(nested(100), book.Source());
  ASSERT_TRUE(deep.Ok());
  EXPECT_EQ(*deep.Value, -1);

  const ModFormula::Outcome tooDeep = ModFormula::Evaluate(nested(100000), book.Source());
  ASSERT_FALSE(tooDeep.Ok());
  EXPECT_EQ(tooDeep.Error.Number, 10);
  EXPECT_EQ(tooDeep.Error.Position, 101);
  EXPECT_EQ(tooDeep.Error.Description, QStringLiteral("括号嵌套过深"));

  // A long run of minus signs is no nesting.
  QString minusRun(100001, QLatin1Char('-'));
  // The count of minus signs is odd, so the result is -2; an even run would give 2. An evaluator
  // that called itself once for each sign could run out of stack here.
  minusRun.append(QLatin1Char('2'));
  const ModFormula::Outcome minuses = ModFormula::Evaluate(minusRun, book.Source());
  ASSERT_TRUE(minuses.Ok());
  EXPECT_EQ(*minuses.Value, -2);
}

// The size is asserted first because the loop indexes both lists by it. That assertion leaves only
// this helper, so the calling test goes on with its next check.
void ExpectTokens(const std::vector<Token>& got, const std::vector<Token>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].From, expected[i].From);
    // An empty and a null QString compare equal, so this does not tell which of the two an open
    // range such as <1001:.jf> delivers.
    EXPECT_EQ(got[i].To, expected[i].To);
    EXPECT_EQ(got[i].Key, expected[i].Key);
  }
}

// The same figure written twice is asked for twice, and the key arrives in the case it was typed
// in, so matching without regard to case is left to the source.
TEST(Formula, FiguresAreAskedForInTheOrderTheTokensStandWithTheTextAsWritten) {
  FigureBook book;
  const QString formula = QStringLiteral("<1001.qc>*(<1001:1009.JF>-<1001:.jf>)-<1001.QC>");
  ASSERT_TRUE(ModFormula::Evaluate(formula, book.Source()).Ok());
  ExpectTokens(book.asked, {{QStringLiteral("1001"), QStringLiteral("1001"), QStringLiteral("qc")},
                            {QStringLiteral("1001"), QStringLiteral("1009"), QStringLiteral("JF")},
                            {QStringLiteral("1001"), QString(), QStringLiteral("jf")},
                            {QStringLiteral("1001"), QStringLiteral("1001"), QStringLiteral("QC")}});
}

// The list ends at the first fault of the text: tokens before it are kept, and those behind it are
// dropped even when well formed.
TEST(Formula, TokensAreListedAsFarAsTheTextParses) {
  const Token a{QStringLiteral("1001"), QStringLiteral("1001"), QStringLiteral("QC")};
  // Written below as "<1001 :1009.jf>": the blank before the colon is gone from From, while the
  // key keeps its small letters.
  const Token b{QStringLiteral("1001"), QStringLiteral("1009"), QStringLiteral("jf")};
  const Token c{QStringLiteral("1002"), QString(), QStringLiteral("QQM")};
  ExpectTokens(ModFormula::Tokens(QStringLiteral("<1001.QC>+(<1001 :1009.jf>*-<1002:.QQM>)")), {a, b, c});
  // Division by zero is a fault of the figures, not of the text.
  ExpectTokens(ModFormula::Tokens(QStringLiteral("<1001.QC>/0+<1002:.QQM>")), {a, c});
  // The stray 3 stands where an operator is due, so the third token is never reached.
  ExpectTokens(ModFormula::Tokens(QStringLiteral("<1001.QC>+<1001 :1009.jf> 3 <1002:.QQM>")), {a, b});
  // The second token is well formed but has no operator before it, so it is left out.
  ExpectTokens(ModFormula::Tokens(QStringLiteral("<1001.QC><1001 :1009.jf>")), {a});
  ExpectTokens(ModFormula::Tokens(QStringLiteral("<1001.QC>+<1001>+<1002:.QQM>")), {a});
  // A key outside the thirty is a fault of the text here too, and ends the list like the token
  // without a "." above.
  ExpectTokens(ModFormula::Tokens(QStringLiteral("<1001.QC>+<1001.XY>+<1002:.QQM>")), {a});
  ExpectTokens(ModFormula::Tokens(QStringLiteral("12*3")), {});
  ExpectTokens(ModFormula::Tokens(QString()), {});
}

TEST(Formula, TheThirtyKeysInTheEditorsOrderEachReadWhateverTheirCase) {
  const QStringList expected = QStringLiteral("QC JC DC QM JM DM JF DF JL DL SQ SN TQC TJC TDC TQM TJM TDM TJF TDF "
                                              "TJL TDL TSQ TSN QQC QQM QJF QDF QJL QDL")
                                   .split(QLatin1Char(' '));
  // Compares the order as well as the names, so a key that is added or moved has to be changed
  // here too.
  EXPECT_EQ(ModFormula::Keys(), expected);
  for (const QString& key : expected) {
    SCOPED_TRACE(key.toStdString());
    int asked = 0;
    // Answers 2 to any token, since the figure book holds only a few of the keys. A result of 2
    // with exactly one request shows that the key was accepted and its figure used.
    const auto source = [&asked](const Token&) {
      ++asked;
      return Figure{2, QString()};
    };
    const ModFormula::Outcome got = ModFormula::Evaluate(QStringLiteral("<1001.%1>").arg(key.toLower()), source);
    ASSERT_TRUE(got.Ok());
    EXPECT_EQ(*got.Value, 2);
    EXPECT_EQ(asked, 1);
  }
}

}  // namespace
