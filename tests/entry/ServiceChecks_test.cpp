// The business definition editor's 保存 rules: each bad definition is refused with its own text and
// the cursor where the user mends it, in the order the checks run; a good one comes out trimmed,
// blank rows dropped, with its rows in grid order.

#include <gtest/gtest.h>

#include <QStringList>
#include <set>

#include "entry/ServiceChecks.h"

namespace {

using ServiceChecks::EditorState;
using ServiceChecks::Focus;
using ServiceChecks::GridRow;
using Field = Focus::Field;

// The chart knows 1001, 1002 and the parent 5502; the numbers 0001 and A1 are taken.
ServiceChecks::Lookups Lookups() {
  // No value would mean that the lookup itself failed, which is different from false for a taken
  // number. The comparison is exact, so " 0001 " would count as free here. The taken-number case
  // below therefore passes only if CheckSave trims the number before asking.
  return {[](const QString& number) -> std::optional<bool> {
            return number != QStringLiteral("0001") && number != QStringLiteral("A1");
          },
          [](const QString& code) {
            // Codes are matched as given, so " 1002" with its leading blank is not found. The case
            // of a code taken as typed rests on this.
            static const std::set<QString> chart{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("5502")};
            return chart.count(code) > 0;
          }};
}

// The parameters run code, side, display, front, after, so that the common rows stay short, while
// GridRow is filled in grid order: front, code, after, side, display. Keep the two orders apart
// when adding a column.
GridRow Row(const char* code, const char* side, const char* display = "是", const char* front = "",
            const char* after = "") {
  return {QString::fromUtf8(front), QString::fromUtf8(code), QString::fromUtf8(after), QString::fromUtf8(side),
          QString::fromUtf8(display)};
}

const GridRow kBlank{};

// 收 0002 "收到货款": 1001 借 / 1002 贷, the cursor in row 2.
EditorState Good() {
  // Each test starts from this passing state and changes only what it is about. ActiveRow counts
  // from 1 like the grid, so 2 means Rows[1].
  EditorState state;
  state.IsNew = true;
  state.Number = QStringLiteral("0002");
  state.Content = QStringLiteral("收到货款");
  state.KindIndex = 0;
  state.Rows = {Row("1001", "借"), Row("1002", "贷")};
  state.ActiveRow = 2;
  return state;
}

TEST(ServiceChecksTest, EachBadDefinitionIsRefusedWithItsTextAndCursor) {
  // Each case spoils a good state, some in two places to show which check comes first. Focus rows
  // and columns count from 1: column 2 is the code, 5 the side, 6 the display choice. Row errors
  // point at the bad row itself. Errors about the rows as a whole point at ActiveRow, which is why
  // the single-row case expects row 1 after setting ActiveRow to 1, and the case with a blank
  // second row expects row 2.
  const struct {
    const char* name;
    std::function<void(EditorState&)> spoil;
    const char* message;
    Focus where;
  } cases[] = {
      {"no number", [](EditorState& s) { s.Number = QStringLiteral("   "); }, "请输入业务编号。", {Field::Number}},
      {"number taken", [](EditorState& s) { s.Number = QStringLiteral(" 0001 "); },
       "已存在相同的业务编号，请重新输入业务编号。", {Field::Number}},
      {"number before content", [](EditorState& s) { s.Number.clear(); s.Content.clear(); }, "请输入业务编号。",
       {Field::Number}},
      {"no content", [](EditorState& s) { s.Content = QStringLiteral("  "); }, "请输入业务内容。", {Field::Content}},
      {"no kind", [](EditorState& s) { s.KindIndex = -1; }, "请选择业务类型。", {Field::Kind}},
      {"content before kind", [](EditorState& s) { s.Content.clear(); s.KindIndex = -1; }, "请输入业务内容。",
       {Field::Content}},
      {"only a front text", [](EditorState& s) { s.Rows[1] = Row("", "", "是", "收到"); }, "请输入科目代码。",
       {Field::Grid, 2, 2}},
      {"only a side", [](EditorState& s) { s.Rows.push_back(Row("", "贷", "")); }, "请输入科目代码。",
       {Field::Grid, 3, 2}},
      {"unknown code", [](EditorState& s) { s.Rows[0].AccCode = QStringLiteral("9999"); },
       "该科目代码不存在，请重新输入。", {Field::Grid, 1, 2}},
      {"code with blanks is taken as typed", [](EditorState& s) { s.Rows[1].AccCode = QStringLiteral(" 1002"); },
       "该科目代码不存在，请重新输入。", {Field::Grid, 2, 2}},
      {"no side", [](EditorState& s) { s.Rows[1].Side.clear(); }, "请选择借贷方向。", {Field::Grid, 2, 5}},
      {"no display", [](EditorState& s) { s.Rows[0].Display.clear(); }, "请选择是否显示金额。", {Field::Grid, 1, 6}},
      {"first bad row wins", [](EditorState& s) { s.Rows[0].Display.clear(); s.Rows[1].Side.clear(); },
       "请选择是否显示金额。", {Field::Grid, 1, 6}},
      {"one row", [](EditorState& s) { s.Rows.pop_back(); s.ActiveRow = 1; }, "请至少输入两条记录。",
       {Field::Grid, 1, 1}},
      {"one row and a blank", [](EditorState& s) { s.Rows[1] = kBlank; }, "请至少输入两条记录。", {Field::Grid, 2, 1}},
      {"no rows at all", [](EditorState& s) { s.Rows.clear(); s.ActiveRow = 0; }, "请至少输入两条记录。", {}},
      {"two debits", [](EditorState& s) { s.Rows[1].Side = QStringLiteral("借"); }, "请至少设置一借一贷的科目。",
       {Field::Grid, 2, 5}},
      {"two credits", [](EditorState& s) { s.Rows[0].Side = QStringLiteral("贷"); s.ActiveRow = 1; },
       "请至少设置一借一贷的科目。", {Field::Grid, 1, 5}},
      {"two balancing rows",
       [](EditorState& s) {
         // Both rows keep their code and side, one debit and one credit, so every earlier check
         // passes and the count of 否 is reached.
         s.Rows[0].Display = QStringLiteral("否");
         s.Rows[1].Display = QStringLiteral("否");
       },
       "只能设置一条记录的显示金额为“否”。", {Field::Grid, 2, 6}},
      {"a blank row's 否 counts too",
       [](EditorState& s) {
         // The added third row holds nothing but 否, so no account code is asked of it, yet its 否
         // is counted with the one in row 1. The cursor goes to row 2 because that is ActiveRow,
         // not because row 2 is at fault.
         s.Rows[0].Display = QStringLiteral("否");
         s.Rows.push_back(Row("", "", "否"));
       },
       "只能设置一条记录的显示金额为“否”。", {Field::Grid, 2, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh state for each case, so that one spoiled field cannot leak into the next.
    EditorState state = Good();
    c.spoil(state);
    const ServiceChecks::Verdict verdict = ServiceChecks::CheckSave(state, Lookups());
    // The expectations below read through Refused, so a missing refusal has to end the test here.
    ASSERT_TRUE(verdict.Refused.has_value());
    EXPECT_EQ(verdict.Refused->Message.toStdString(), c.message);
    EXPECT_EQ(verdict.Refused->Where, c.where);
    EXPECT_FALSE(verdict.Refused->Internal);
  }
}

TEST(ServiceChecksTest, AnUpdateChecksNeitherNumberNorWhetherItIsFree) {
  EditorState state = Good();
  state.IsNew = false;
  // Lookups reports 0001 as taken, so this passes only when the check for a free number is skipped
  // for an existing business.
  state.Number = QStringLiteral("0001");  // its own number, taken by itself
  const ServiceChecks::Verdict verdict = ServiceChecks::CheckSave(state, Lookups());
  ASSERT_FALSE(verdict.Refused.has_value()) << verdict.Refused->Message.toStdString();
  EXPECT_EQ(verdict.Service.ID, QStringLiteral("0001"));
}

TEST(ServiceChecksTest, AFailedLookupIsAnInternalError) {
  ServiceChecks::Lookups lookups = Lookups();
  // An empty optional must not be read as taken or as free: the user can mend neither, so the
  // verdict is marked Internal.
  lookups.IsNumberFree = [](const QString&) -> std::optional<bool> { return std::nullopt; };
  const ServiceChecks::Verdict verdict = ServiceChecks::CheckSave(Good(), lookups);
  ASSERT_TRUE(verdict.Refused.has_value());
  EXPECT_TRUE(verdict.Refused->Internal);
}

TEST(ServiceChecksTest, AGoodDefinitionIsTrimmedKeepsRowTextsAndDropsBlankRows) {
  EditorState state = Good();
  state.Number = QStringLiteral("  0002 ");
  state.Content = QStringLiteral(" 收到'货款' ");
  state.KindIndex = 2;
  // Blank rows stand before and between the filled ones to show that they are dropped wherever
  // they are. The texts " 支付" and "费用 " keep their blanks, unlike the number and the content. A
  // single 否 is allowed.
  state.Rows = {kBlank, Row("5502", "借", "是", " 支付", "费用 "), kBlank, Row("1001", "贷", "否"),
                Row("1002", "贷", "是")};
  const ServiceChecks::Verdict verdict = ServiceChecks::CheckSave(state, Lookups());
  ASSERT_FALSE(verdict.Refused.has_value()) << verdict.Refused->Message.toStdString();
  const ClsService& service = verdict.Service;
  EXPECT_EQ(service.ID, QStringLiteral("0002"));
  EXPECT_EQ(service.Content, QStringLiteral("收到'货款'"));
  // The stored type is the list index plus one: KindIndex 2 becomes 3.
  EXPECT_EQ(service.BillType, 3);
  QStringList rows;
  for (const ClsServiceAccount& row : service.ServiceAccount) {
    // Each row becomes one string, so a mismatch shows the whole row. Sides are stored as 1 for 借
    // and 2 for 贷, the display choice as 1 for 是 and 2 for 否. The ID is the trimmed number of the
    // business, repeated on its rows.
    rows << QStringList{row.ID, row.FrontDes, row.AccCode, row.AfterDes, QString::number(row.AccJD),
                        QString::number(row.IsDisplay)}
                .join(QLatin1Char('|'));
  }
  EXPECT_EQ(rows, (QStringList{QStringLiteral("0002| 支付|5502|费用 |1|1"), QStringLiteral("0002||1001||2|2"),
                               QStringLiteral("0002||1002||2|1")}));
}

}  // namespace
