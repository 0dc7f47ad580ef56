// The transfer scheme editor's rules without a window: the line check, the forbidden characters
// of 保存, the scheme checks with the place each one sends the focus, and finding a line's account.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "accounts/ChartFixture.h"
#include "accounts/ClsAccount.h"
#include "platform/Prompter.h"
#include "support/CaseNames.h"
#include "support/UnreadRows.h"
#include "transfers/ClsAutoBillDetail.h"
#include "transfers/SchemeChecks.h"

namespace {

using SchemeChecks::Focus;
using SchemeChecks::SchemeHeader;
using SchemeChecks::SchemeLine;
namespace Col = SchemeChecks::Col;
using Field = Focus::Field;

// A ratio not entered, which the rules keep apart from 0: the first asks for a ratio, the second
// is out of range.
constexpr std::optional<double> kNoRatio = std::nullopt;

// A complete line unless told otherwise.
SchemeLine Line(const char* account, int side, int mode, std::optional<double> ratio, const char* formula = "",
                const QString& state = SchemeChecks::kComplete) {
  SchemeLine line;
  line.Explanation = QStringLiteral("结转");
  line.AccountText = QString::fromUtf8(account);
  // The code is the text before the first blank: "1001 - 现金 " gives "1001", and a bare "5101"
  // gives itself.
  line.AccountCode = line.AccountText.section(QLatin1Char(' '), 0, 0);
  line.Side = side;
  line.Mode = mode;
  line.Ratio = ratio;
  line.Formula = QString::fromUtf8(formula);
  // Complete by default, so that the scheme checks and BuildDetails can be given lines without
  // running JudgeLine first.
  line.RowState = state;
  return line;
}

// --- one line ---------------------------------------------------------------------------------

struct LineCase {
  // Shown when a check fails, and also the source of the test's name through CaseNames::Readable.
  const char* what;
  SchemeLine line;
  const char* message;  // "" for a line that passes
  int column;
};

// Works on a copy, so the shared sample lines stay whole and calls can be nested to blank two
// fields.
SchemeLine Without(SchemeLine line, int column) {
  switch (column) {
    case Col::kExplanation: line.Explanation.clear(); break;
    // AccountCode keeps its "5101", so the expected refusal shows that the line check goes by the
    // text and not by the code.
    case Col::kAccount: line.AccountText.clear(); break;
    case Col::kSide: line.Side = SchemeChecks::kNoSide; break;
    case Col::kMode: line.Mode = SchemeChecks::kNoMode; break;
    // Other columns change nothing; a line without a ratio is built with kNoRatio instead.
    default: break;
  }
  return line;
}

class LineCheck : public ::testing::TestWithParam<LineCase> {};

// Each case runs JudgeLine once and looks at both of its results: the problem returned and the
// state it writes into the line.
TEST_P(LineCheck, NamesTheFirstRuleThatFailsAndRecordsTheVerdict) {
  const LineCase& c = GetParam();
  SchemeLine line = c.line;
  // Line() hands out lines already marked complete. Without clearing the mark, a JudgeLine that
  // wrote nothing would still pass the good cases.
  line.RowState.clear();
  const auto problem = SchemeChecks::JudgeLine(line);
  if (*c.message == '\0') {
    EXPECT_FALSE(problem.has_value()) << c.what << ": " << problem->Message.toStdString();
    // An empty line passes without being marked complete. The difference matters later, because
    // BuildDetails stores only lines with the complete mark.
    EXPECT_EQ(line.RowState, SchemeChecks::IsEmpty(line) ? QString() : SchemeChecks::kComplete) << c.what;
    return;
  }
  ASSERT_TRUE(problem.has_value()) << c.what;
  EXPECT_EQ(problem->Message, QString::fromUtf8(c.message)) << c.what;
  EXPECT_EQ(problem->Column, c.column) << c.what;
  EXPECT_EQ(line.RowState, SchemeChecks::kFailed) << c.what;
}

// A valid line from which cases are made by spoiling one field, so that the expected message can
// come from one rule only.
const SchemeLine kIn = Line("5101", 1, SchemeChecks::kTransferIn, 100);
// It must have no ratio: with one, the line would be judged by the range alone and its formula
// would not be looked at.
const SchemeLine kByFormula = Line("1001", 2, SchemeChecks::kOutByFormula, kNoRatio, "<1001.QM>");

// The accepted ratios lie above 0 and up to 100 inclusive: 0.5 and 100 pass, 0 and 100.01 do not.
// Explanation and account are tested as text, side and mode against their "none" values.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineCheck,
    ::testing::Values(
        LineCase{"a complete ratio line", kIn, "", 0},
        LineCase{"a complete formula line", kByFormula, "", 0},
        LineCase{"an empty line keeps its state", SchemeLine{}, "", 0},
        // Hidden cells alone do not make a line worth judging.
        LineCase{"only a formula left behind", [] {
                   // Everything but the formula stays at its default, so this line has to pass
                   // just like one that was never filled in.
                   SchemeLine l;
                   l.Formula = QStringLiteral("<1001.QC>");
                   return l;
                 }(), "", 0},
        LineCase{"no explanation", Without(kIn, Col::kExplanation), "请输入摘要。", Col::kExplanation},
        LineCase{"blanks only as explanation", [] {
                   // Blanks do not count as an explanation, unlike the name of a scheme, which
                   // ValidateScheme accepts when it is made of blanks only.
                   SchemeLine l = kIn;
                   l.Explanation = QStringLiteral("  ");
                   return l;
                 }(), "请输入摘要。", Col::kExplanation},
        LineCase{"no account", Without(kIn, Col::kAccount), "请输入科目代码。", Col::kAccount},
        LineCase{"no side", Without(kIn, Col::kSide), "请选择借贷方向。", Col::kSide},
        LineCase{"no mode", Without(kIn, Col::kMode), "请选择转账方式。", Col::kMode},
        LineCase{"explanation is checked before the account", Without(Without(kIn, Col::kAccount), Col::kExplanation),
                 "请输入摘要。", Col::kExplanation},
        LineCase{"a ratio of 0", Line("5101", 1, 1, 0), "转账比例为1-100之间。", Col::kRatio},
        LineCase{"a negative ratio", Line("5101", 1, 2, -5), "转账比例为1-100之间。", Col::kRatio},
        LineCase{"a ratio above 100", Line("5101", 1, 3, 100.01), "转账比例为1-100之间。", Col::kRatio},
        LineCase{"a ratio of 0.5 is above 0", Line("5101", 1, 3, 0.5), "", 0},
        LineCase{"no ratio on a ratio mode", Line("5101", 1, 2, kNoRatio), "请输入转账比例。", Col::kRatio},
        LineCase{"no ratio on a transfer-in line", Line("5101", 1, 1, kNoRatio), "请输入转账比例。", Col::kRatio},
        LineCase{"a formula line without formula", Line("1001", 2, 4, kNoRatio), "请输入转出公式。",
                 Col::kFormulaButton},
        // A ratio on a formula line is judged by the range alone: the missing formula is not seen.
        LineCase{"a ratio on a formula line", Line("1001", 2, 4, 50), "", 0},
        LineCase{"a bad ratio on a formula line", Line("1001", 2, 4, 150), "转账比例为1-100之间。", Col::kRatio}),
    [](const auto& info) { return CaseNames::Readable(info.param.what, info.index); });

// --- forbidden characters --------------------------------------------------------------------

struct IllegalCase {
  const char* what;
  const char* name;
  const char* ranges;
  // Only the second line varies. The first is the valid kIn, so a fault in the grid is expected in
  // row 2, with rows counted from 1.
  const char* explanation2;  // of the second line
  const char* account2;
  Focus where;               // none: nothing is refused
};

class IllegalText : public ::testing::TestWithParam<IllegalCase> {};

// The search goes through the name, then the months, then the lines, and returns the first hit
// only. With "50%" as name and "a'b" in a line, the focus goes to the name.
TEST_P(IllegalText, StopsAtTheFirstTextWithAQuoteOrPercent) {
  const IllegalCase& c = GetParam();
  SchemeLine second = Line("1001", 2, 2, 100);
  second.Explanation = QString::fromUtf8(c.explanation2);
  second.AccountText = QString::fromUtf8(c.account2);
  const std::vector<SchemeLine> lines{kIn, second};
  const auto problem =
      SchemeChecks::FindIllegalText(SchemeHeader{QString::fromUtf8(c.name), QString::fromUtf8(c.ranges), "转"}, lines);
  // A default Focus has None as its place, so a case with {} as its last value expects no problem
  // at all.
  if (c.where.Where == Field::None) {
    EXPECT_FALSE(problem.has_value()) << c.what;
    return;
  }
  ASSERT_TRUE(problem.has_value()) << c.what;
  EXPECT_EQ(problem->Message, QStringLiteral("含有非法字符，请重新输入！")) << c.what;
  EXPECT_EQ(problem->Style, Msg::Exclamation) << c.what;
  // Compares the whole focus, so a right field with the wrong row or column fails as well.
  EXPECT_EQ(problem->Where, c.where) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IllegalText,
    ::testing::Values(IllegalCase{"clean texts", "结转成本", "1,2", "结转", "1001", {}},
                      IllegalCase{"a quote in the name", "O'Brien", "1,2", "结转", "1001", {Field::Name}},
                      IllegalCase{"a percent in the name before a bad line", "50%", "1,2", "a'b", "1001", {Field::Name}},
                      IllegalCase{"a quote in the months", "结转", "1,'2", "结转", "1001", {Field::Ranges}},
                      IllegalCase{"a percent in an explanation", "结转", "1", "5%", "1001",
                                  {Field::Grid, 2, Col::kExplanation}},
                      IllegalCase{"a quote in an account text", "结转", "1", "结转", "10'01",
                                  {Field::Grid, 2, Col::kAccount}},
                      // The explanation of a line is looked at before its account.
                      IllegalCase{"both texts of a line", "结转", "1", "%", "'", {Field::Grid, 2, Col::kExplanation}}),
    [](const auto& info) { return CaseNames::Readable(info.param.what, info.index); });

// --- the scheme --------------------------------------------------------------------------------

const SchemeHeader kHeader{QStringLiteral("结转成本"), QStringLiteral("1,2,3"), QStringLiteral("转")};

struct SchemeCase {
  const char* what;
  SchemeHeader header;
  // The rows are counted over this list from 1, whatever the state of each line; the parent
  // account in third place is reported as row 3.
  std::vector<SchemeLine> lines;
  const char* message;  // "" passes; nullptr stops without a word
  // A fault of the scheme as a whole names the grid without a cell; a fault of one line names its
  // row and column too.
  Focus where;
};

class SchemeCheck : public ::testing::TestWithParam<SchemeCase> {};

// ValidateScheme gets the question whether an account is a leaf as a function, so these cases need
// no chart and no database.
TEST_P(SchemeCheck, RefusesWithItsMessageAndFocus) {
  const SchemeCase& c = GetParam();
  // 2171 has sub-accounts in this chart; every other code is a leaf.
  const auto isLeaf = [](const QString& code) { return code != QLatin1String("2171"); };
  const auto problem = SchemeChecks::ValidateScheme(c.header, c.lines, isLeaf);
  // The pointer is tested first because nullptr is no pass: it expects a problem whose message is
  // empty, as for a scheme without lines, where only the focus moves.
  if (c.message && *c.message == '\0') {
    EXPECT_FALSE(problem.has_value()) << c.what << ": " << problem->Message.toStdString();
    return;
  }
  ASSERT_TRUE(problem.has_value()) << c.what;
  EXPECT_EQ(problem->Message, c.message ? QString::fromUtf8(c.message) : QString()) << c.what;
  EXPECT_EQ(problem->Where, c.where) << c.what;
}

SchemeHeader Header(const char* name, const char* ranges, const char* type) {
  return SchemeHeader{QString::fromUtf8(name), QString::fromUtf8(ranges), QString::fromUtf8(type)};
}

// The text is in the form the window writes, with a blank at its end; Line() still takes 1001 as
// the code.
const SchemeLine kOutBalance = Line("1001 - 现金 ", 2, SchemeChecks::kOutOfBalance, 100);
const Focus kGrid{Field::Grid};

// Each case keeps the other rules satisfied. With transfer-in on both sides the shares still add
// up to 100, so only the direction can be at fault. In the half that rounds down, 48.5 becomes 48
// and 48+51.4 = 99.4 becomes 99, which is refused; rounding halves away from zero would give 49,
// then 100, and let it pass. The parent account is refused although its line has the state "0", so
// the leaf rule does not skip failed lines.
INSTANTIATE_TEST_SUITE_P(
    Schemes, SchemeCheck,
    ::testing::Values(
        SchemeCase{"a good scheme", kHeader, {kIn, kOutBalance}, "", {}},
        SchemeCase{"blanks make a name", Header("  ", "1", "转"), {kIn, kOutBalance}, "", {}},
        SchemeCase{"no name", Header("", "1", "转"), {kIn, kOutBalance}, "请输入凭证名称。", {Field::Name}},
        SchemeCase{"no months", Header("结转", "", "转"), {kIn, kOutBalance}, "请输入凭证期间。", {Field::Ranges}},
        SchemeCase{"no type", Header("结转", "1", ""), {kIn, kOutBalance}, "请输入凭证字。", {Field::Type}},
        SchemeCase{"the name before the months", Header("", "", ""), {}, "请输入凭证名称。", {Field::Name}},
        SchemeCase{"no line at all", kHeader, {}, nullptr, kGrid},
        SchemeCase{"one complete line", kHeader, {kIn, SchemeLine{}}, "请至少设置2条以上的科目。", kGrid},
        SchemeCase{"a failed line does not count", kHeader,
                   {kIn, Line("1001", 2, 2, 100, "", SchemeChecks::kFailed)}, "请至少设置2条以上的科目。", kGrid},
        SchemeCase{"a parent account", kHeader, {kIn, kOutBalance, Line("2171 - 应交税金 ", 2, 2, 0, "", "0")},
                   "设置的科目只可以是最子级的科目。", {Field::Grid, 3, Col::kAccount}},
        SchemeCase{"all on the debit side", kHeader, {kIn, Line("1001", 1, 2, 100)}, "借贷方向至少设置一借一贷。", kGrid},
        SchemeCase{"two transfer-out lines", kHeader, {Line("5101", 1, 3, 50), kOutBalance},
                   "转账方式至少设置一个转入一个转出。", kGrid},
        SchemeCase{"transfer-out on both sides", kHeader, {kIn, kOutBalance, Line("1002", 1, 4, kNoRatio, "<1.QC>")},
                   "[转入]或[转出]的借贷方向必须相同。", kGrid},
        SchemeCase{"transfer-in on both sides", kHeader,
                   {Line("5101", 1, 1, 50), Line("5102", 2, 1, 50), kOutBalance},
                   "[转入]或[转出]的借贷方向必须相同。", kGrid},
        SchemeCase{"transfer-in 60 and 40", kHeader, {Line("5101", 1, 1, 60), Line("5102", 1, 1, 40), kOutBalance},
                   "", {}},
        SchemeCase{"transfer-in 60 and 50", kHeader, {Line("5101", 1, 1, 60), Line("5102", 1, 1, 50), kOutBalance},
                   "转入的比例合计必须为100。", kGrid},
        // The running total is rounded after each addition, halves to even: 50.5 -> 50, and
        // 50 + 49.6 -> 100 (away from zero it would be 51, then 101).
        SchemeCase{"halves go to even", kHeader,
                   {Line("5101", 1, 1, 50.5), Line("5102", 1, 1, 49.6), kOutBalance}, "", {}},
        SchemeCase{"a half that rounds down", kHeader,
                   {Line("5101", 1, 1, 48.5), Line("5102", 1, 1, 51.4), kOutBalance},
                   "转入的比例合计必须为100。", kGrid},
        // 33, 66, 99: rounded only at the end the sum would be 100.2 -> 100.
        SchemeCase{"three thirds", kHeader,
                   {Line("5101", 1, 1, 33.4), Line("5102", 1, 1, 33.4), Line("5103", 1, 1, 33.4), kOutBalance},
                   "转入的比例合计必须为100。", kGrid},
        // Failed lines are not counted for sides and modes.
        SchemeCase{"a failed debit line", kHeader,
                   {Line("5101", 2, 1, 100), kOutBalance, Line("1002", 1, 2, 0, "", "0")},
                   "借贷方向至少设置一借一贷。", kGrid}),
    [](const auto& info) { return CaseNames::Readable(info.param.what, info.index); });

// --- building the stored lines -----------------------------------------------------------------

TEST(SchemeDetails, CompleteLinesOnlyWithRoundedRatiosAndTheirItems) {
  // Stands for a line read back from the store: the fields below are filled as text, and
  // BuildDetails has to turn some of them into numbers, such as "7" into a MasterId of 7.
  SchemeLine loaded = Line("5101 - 主营业务收入  ---财务部", 1, SchemeChecks::kTransferIn, 62.5);
  loaded.AccountCode = QStringLiteral("5101");
  loaded.MasterId = QStringLiteral("7");
  loaded.DetailId = QStringLiteral("31");
  loaded.CurrencyId = QStringLiteral("3");
  // Filled only to show that it is not carried over: DefaultStatment is expected to be empty
  // below.
  loaded.DefaultFormula = QStringLiteral("<5101.QM>");
  loaded.ProjectId = QStringLiteral("P1");
  loaded.CustomerId = QStringLiteral("C1");
  loaded.DepartId = QStringLiteral("01");
  loaded.ClerkId = QStringLiteral("K1");
  SchemeLine formula = kByFormula;
  formula.QuantityFormula = QStringLiteral("0");
  // Of these five lines only the first and the fourth are stored. A failed line, one not yet
  // judged (empty state) and an empty one are left out without an error.
  const std::vector<SchemeLine> lines{loaded, Line("1002", 2, 2, 37.5, "", SchemeChecks::kFailed),
                                      Line("1003", 2, 2, 37.5, "", QString()), formula, SchemeLine{}};

  const std::vector<ClsAutoBillDetail> details = SchemeChecks::BuildDetails(lines);

  // Asserted, since the two entries are then taken by index.
  ASSERT_EQ(details.size(), 2u);
  const ClsAutoBillDetail& first = details[0];
  EXPECT_EQ(first.ID, 0);  // stored anew
  EXPECT_EQ(first.MasterId, 7);
  EXPECT_EQ(first.Explanation, QStringLiteral("结转"));
  EXPECT_EQ(first.AccountCode, QStringLiteral("5101"));
  EXPECT_EQ(first.Direct, 1);
  EXPECT_EQ(first.Kind, 1);
  EXPECT_TRUE(first.Include);
  EXPECT_EQ(first.Present, 62);  // 62.5 halves to even
  EXPECT_EQ(first.RateID, 3);
  EXPECT_EQ(first.DefaultStatment, QString());
  // Saving keeps the items a loaded line carries.
  EXPECT_EQ(QStringList({first.ProjectID, first.CustomerID, first.DepartID, first.ClerkID}),
            QStringList({"P1", "C1", "01", "K1"}));

  const ClsAutoBillDetail& second = details[1];
  // The formula line never got a MasterId, a currency or a ratio; the missing values are stored as
  // 0.
  EXPECT_EQ(second.MasterId, 0);
  EXPECT_EQ(second.Kind, 4);
  EXPECT_EQ(second.Direct, 2);
  EXPECT_EQ(second.Present, 0);
  EXPECT_EQ(second.RateID, 0);
  EXPECT_EQ(second.BaseStatment, QStringLiteral("<1001.QM>"));
  EXPECT_EQ(second.QuantityStatment, QStringLiteral("0"));
}

// --- finding a line's account in the chart ----------------------------------------------------

class LineAccount : public ChartFixture {
 protected:
  // An override replaces the base's SetUp, so that one has to be called here, before the chart is
  // filled.
  void SetUp() override {
    ChartFixture::SetUp();
    // The last account, 5101, bears the name "1001". Looking up "1001" therefore fits one account
    // by code and another by name, and must give the first. 2171 is the parent of 217101 and
    // supplies the first half of its full name.
    SmallChart({{"1001", "现金"}, {"2171", "应交税金"}, {"217101", "应交增值税"}, {"5101", "1001"}});
  }
};

// A name has to match in full: "现" finds nothing although it begins 现金. Blanks around a code are
// ignored, and in a longer text such as "1001 - x" the code in front decides, whatever follows it.
TEST_F(LineAccount, ByCodeByExactNameOrByTheTextTheWindowWrote) {
  const struct {
    const char* text;
    const char* code;  // "" when nothing is found
  } cases[] = {
      {"1001", "1001"},
      {"  1001  ", "1001"},
      {"现金", "1001"},
      {"应交增值税", "217101"},
      {"217101 - 应交税金 - 应交增值税 ", "217101"},
      {"217101 - 应交税金 - 应交增值税  ---财务部", "217101"},
      {"2171", "2171"},  // a parent is found; 保存 refuses it later
      {"现", ""},
      {"9999", ""},
      {"   ", ""},
      // A code wins over a name that reads the same.
      {"1001 - x", "1001"},
  };
  for (const auto& c : cases) {
    const StoreLookup<ClsAccount> account = SchemeChecks::FindLineAccount(QString::fromUtf8(c.text));
    // Nothing found is a normal answer and must not be reported as a failure; the next test covers
    // the reverse.
    EXPECT_FALSE(account.failed) << c.text;
    EXPECT_EQ(account.found ? account.found->AccountCode() : QString(), QString::fromUtf8(c.code)) << c.text;
  }
  // The text a cell gets holds the code, then the names from the parent down, and a blank at the
  // end. It is one of the texts looked up above, so what is written into a cell can be found
  // again.
  EXPECT_EQ(SchemeChecks::AccountCellText(QStringLiteral("217101")), QStringLiteral("217101 - 应交税金 - 应交增值税 "));
  // None of the lookups may put a message before the user, not even those that find nothing.
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

// A chart that cannot be read tells nothing of whether the text names an account: the lookup says
// it failed, by code or by name, never that nothing is there.
TEST_F(LineAccount, AChartThatCannotBeReadIsAFailedLookupNeverNoAccount) {
  // The column that cannot be read is not the one the lookup matches on: the name for a search by
  // code, the code for a search by name. For 9999 the lookup must fail as well, because the code
  // of the unreadable record might be the one sought.
  const struct {
    const char* text;
    const char* column;
  } cases[] = {{"1001", "ACC_Name"}, {"现金", "ACC_Code"}, {"9999", "ACC_Code"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Made anew in each pass, so that only the column of the current case is unreadable.
    const UnreadRows unread(QStringLiteral("TBL_Account"), QString::fromLatin1(c.column),
                            QStringLiteral("ACC_Code = '1001'"));
    EXPECT_TRUE(SchemeChecks::FindLineAccount(QString::fromUtf8(c.text)).failed);
  }
}

}  // namespace
