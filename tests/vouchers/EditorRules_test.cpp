// The rules a typed voucher meets on saving: each refusal's message, the order in which they are
// tried and where the cursor goes; a refused save writes nothing.

#include <gtest/gtest.h>

#include "vouchers/EditorSaveFixture.h"

namespace {

using EditorSave::Refusal;
using Focus = EditorSave::Refusal::Focus;
using namespace VoucherSheet;

// Holds the check that the refusal tests share. The sheet, the header and the store carry over
// from one save to the next within a test, so a test can mend one fault at a time and see which
// rule speaks next.
class EditorRulesTest : public EditorSaveFixture {
 protected:
  // Saves and expects one refusal with this message and focus; nothing stored.
  void ExpectRefusal(const char* name, const QString& message, Focus focus, int row, int col) {
    // The helper runs many times in one test, and a message left from an earlier save would break
    // the count of one below.
    prompter.Clear();
    const EditorSave::Result result = Save();
    EXPECT_EQ(result.kind, EditorSave::Result::Kind::Refused) << name;
    EXPECT_FALSE(result.Saved()) << name;
    // ASSERT because the refusal is read next. It leaves only this helper, so a calling loop goes
    // on with its next case; the name tells which case failed.
    ASSERT_TRUE(result.refusal) << name;
    EXPECT_EQ(result.refusal->message, message) << name;
    EXPECT_EQ(int(result.refusal->focus), int(focus)) << name;
    // Row and column are compared for every focus, so a caller passes 0 where the refusal names no
    // line or cell.
    EXPECT_EQ(result.refusal->row, row) << name;
    EXPECT_EQ(result.refusal->col, col) << name;
    ASSERT_EQ(prompter.Messages().size(), 1u) << name;
    EXPECT_EQ(prompter.Messages()[0].text, message) << name;
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation) << name;
    EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息")) << name;
    // Counts the whole table, so a test may call this helper only while it has stored no voucher.
    EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 0) << name;
  }
};

TEST_F(EditorRulesTest, EachLineRuleRefusesWithItsMessageAndCell) {
  const struct {
    const char* name;
    const char* explanation;
    const char* account;
    const char* debit;
    std::vector<std::pair<int, const char*>> hidden;
    const char* message;
    Focus focus;
    // The expected row is not listed, being 3 throughout; the column is 0 where the detail dialog
    // is the focus.
    int col;
  } cases[] = {
      {"no explanation", "", "1001", "5", {}, "请输入摘要。", Focus::Cell, kExplanation},
      {"no explanation and no account", "", "", "5", {}, "请输入摘要。", Focus::Cell, kExplanation},
      {"no account", "付款", "", "5", {}, "请输入科目。", Focus::Cell, kAccountCode},
      {"account 0", "付款", "0", "5", {}, "请输入科目。", Focus::Cell, kAccountCode},
      {"account that is no number", "付款", "abc", "5", {}, "请输入科目。", Focus::Cell, kAccountCode},
      {"unknown account", "付款", "1999", "5", {}, "该科目代码不存在，请重新输入。", Focus::Cell, kAccountCode},
      {"not a leaf", "付款", "5502", "5", {}, "5502科目代码不是最子级科目，请重新输入。", Focus::Cell, kAccountCode},
      {"no amount", "付款", "1001", "", {}, "请输入贷方或借方金额。", Focus::Cell, kDebit},
      {"foreign currency", "付款", "1991", "5", {}, "科目美元存款按外币核算，请输入外币金额。", Focus::DetailDialog, 0},
      {"quantity", "付款", "1992", "5", {}, "科目库存商品按数量核算，请输入数量。", Focus::DetailDialog, 0},
      {"party", "付款", "1993", "5", {}, "科目应收账款按往来单位或个人核算，请输入往来单位或个人（点击该行末尾的“...”输入）。",
       Focus::DetailDialog, 0},
      {"department", "付款", "1994", "5", {}, "科目部门费用按部门核算，请输入部门代码。", Focus::DetailDialog, 0},
      {"clerk", "付款", "1995", "5", {}, "科目职员借款按职员核算，请输入职员代码。", Focus::DetailDialog, 0},
      {"project", "付款", "1996", "5", {}, "科目在建工程按项目核算，请输入项目代码。", Focus::DetailDialog, 0},
      {"business number", "付款", "1997", "5", {}, "科目按项目核算，请输入业务编号。", Focus::DetailDialog, 0},
      // Items deleted in another window since they were picked.
      {"party gone", "付款", "1993", "5", {{kCustomerId, "K9"}}, "往来单位或个人不存在!", Focus::DetailDialog, 0},
      {"department gone", "付款", "1994", "5", {{kDepartmentId, "D9"}}, "部门不存在！", Focus::DetailDialog, 0},
      {"clerk gone", "付款", "1995", "5", {{kClerkId, "C9"}}, "职员不存在!", Focus::DetailDialog, 0},
      {"project gone", "付款", "1996", "5", {{kProjectId, "P9"}}, "项目不存在！", Focus::DetailDialog, 0},
      // The foreign amount comes before the party, the party before the business number.
      {"party given, business number missing", "付款", "1993", "5", {{kCustomerId, "K1"}},
       "科目按项目核算，请输入业务编号。", Focus::DetailDialog, 0},
  };
  for (const auto& c : cases) {
    Clear(sheet);
    TwoLines();
    Put(3, c.explanation, c.account, c.debit, "", c.hidden);
    ExpectRefusal(c.name, QString::fromUtf8(c.message), c.focus, 3, c.col);
  }
}

TEST_F(EditorRulesTest, LinesThatPassAreKeptAndBlankOnesDropped) {
  const struct {
    const char* name;
    const char* explanation;
    const char* account;
    const char* debit;
    std::vector<std::pair<int, const char*>> hidden;
    // The two lines around the case, plus 1 if the case's own line is kept.
    int storedLines;
  } cases[] = {
      {"a blank line", "", "", "", {}, 2},
      {"only a foreign amount and an item", "", "", "", {{kCurrencyDebit, "5"}, {kCustomerId, "K1"}}, 2},
      {"an explanation of blanks", "  ", "1001", "5", {}, 3},
      {"the base currency asks no foreign amount", "存入", "1998", "5", {}, 3},
      {"a foreign amount given", "存入", "1991", "5", {{kCurrencyDebit, "1"}}, 3},
      {"a negative amount", "冲回", "1001", "-5", {}, 3},
  };
  // The vouchers of earlier cases stay stored, so each case needs the next id and number, 1 to 6;
  // a taken id would be replaced by a fresh one and the count below would look at the wrong
  // voucher.
  qint32 id = 0;
  for (const auto& c : cases) {
    Clear(sheet);
    Put(1, "提现", "1001", "100", "");
    Put(2, c.explanation, c.account, c.debit, "", c.hidden);
    const double extra = QString::fromLatin1(c.debit).toDouble();
    Put(3, "提现", "1002", "", QString::number(100 + extra).toLatin1().constData());
    header.masterId = QString::number(++id);
    header.no = header.masterId;
    prompter.Clear();
    const EditorSave::Result result = Save();
    EXPECT_EQ(result.kind, EditorSave::Result::Kind::Inserted) << c.name << " " << prompter.Texts().join(u'/').toStdString();
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_MasterId = ?"), {id}),
              QString::number(c.storedLines))
        << c.name;
  }
}

TEST_F(EditorRulesTest, VoucherRulesComeAfterTheLinesInTheirOrder) {
  // No type: refused before anything else about the voucher.
  TwoLines();
  // Leaves the voucher at 105 against 100 while the type is missing too, so the type's message
  // shows which rule is tried first.
  Put(3, "多余", "1001", "5", "");
  header.typeName.clear();
  ExpectRefusal("no type", QStringLiteral("请选择凭证类型。"), Focus::BillType, 0, 0);
  header.typeName = QStringLiteral("记账");  // not a type of this set's scheme
  ExpectRefusal("other scheme's type", QStringLiteral("请选择凭证类型。"), Focus::BillType, 0, 0);
  header.typeName = QStringLiteral("转");

  ExpectRefusal("unbalanced", QStringLiteral("借贷金额不相等，请核对。"), Focus::Cell, 0, kDebit);

  Clear(sheet);
  // A single debit of 100 is unbalanced as well, so the message expected here shows that the lines
  // are counted before the sides are compared. The cursor goes to row 2, the first line still to
  // be typed.
  Put(1, "提现", "1001", "100", "");
  ExpectRefusal("one line", QStringLiteral("请至少输入两条记录。"), Focus::Cell, 2, kExplanation);

  // Ten lines of 99,999,999,999.90 a side make 999,999,999,999 exactly; a cent more is too much.
  for (const char* last : {"99999999999.91", "99999999999.9"}) {
    Clear(sheet);
    for (int row = 1; row <= 10; ++row) Put(row, "大额", "1001", row == 10 ? last : "99999999999.9", "");
    // The credit side repeats the debit side, last amount included, so the balance rule has
    // nothing to refuse and the size alone decides.
    for (int row = 11; row <= 20; ++row) Put(row, "大额", "1002", "", row == 20 ? last : "99999999999.9");
    // The refused amount must come first in the loop: ExpectRefusal wants an empty store, and the
    // accepted amount leaves a voucher in it.
    if (QByteArray(last).endsWith("91")) {
      ExpectRefusal("too large", QStringLiteral("凭证金额过大,系统不支持。"), Focus::Cell, 0, kDebit);
    } else {
      EXPECT_EQ(Save().kind, EditorSave::Result::Kind::Inserted) << prompter.Texts().join(u'/').toStdString();
    }
  }
}

TEST_F(EditorRulesTest, ALineRuleComesBeforeTheVoucherRules) {
  header.typeName.clear();
  Put(1, "提现", "1001", "100", "");
  Put(2, "", "1002", "", "50");
  ExpectRefusal("line first", QStringLiteral("请输入摘要。"), Focus::Cell, 2, kExplanation);
}

TEST_F(EditorRulesTest, TheDateMustLieInTheCurrentPeriodAndPassTheDateRule) {
  TwoLines();
  // The next month, the right month of another year, and no date at all; a check of the month
  // alone would let January 2008 pass.
  for (const QDate date : {QDate(2009, 2, 1), QDate(2008, 1, 15), QDate()}) {
    header.enterDate = date;
    prompter.Clear();
    const EditorSave::Result result = Save();
    ASSERT_TRUE(result.refusal) << date.toString().toStdString();
    EXPECT_EQ(result.refusal->focus, Focus::EnterDate);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("日期输入不正确，请输入当前期间内的日期")});
    // This message carries the information icon, which is why ExpectRefusal, expecting an
    // exclamation, is not used here.
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Information);
  }
  // In the current period, but before the set's start: the date rule speaks for itself.
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ = '2009-01-20'"));
  header.enterDate = QDate(2009, 1, 15);
  prompter.Clear();
  const EditorSave::Result result = Save();
  ASSERT_TRUE(result.refusal);
  EXPECT_EQ(result.refusal->focus, Focus::EnterDate);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("已经结束初始化，不能输入开账日期(2009-01-20)之前的数据。")});
  // One count at the end covers all the saves of this test, as none of them may store anything.
  EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 0);
}

// A set whose twelve periods are all closed. It needs its own fixture because the state comes from
// a virtual function, not from something a test body can set.
class EditorRulesClosedYearTest : public EditorSaveFixture {
 protected:
  SetState State() const override {
    SetState state;
    state.closedThrough = 12;
    return state;
  }
};

TEST_F(EditorRulesClosedYearTest, AClosedYearLeavesTheDateToTheDateRule) {
  TwoLines();
  header.enterDate = QDate(2009, 3, 15);
  const EditorSave::Result result = Save();
  ASSERT_TRUE(result.refusal);
  EXPECT_EQ(result.refusal->focus, Focus::EnterDate);
  // The 3 is the month of the typed date. The message about the current period must not appear,
  // neither instead of this one nor beside it.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("期间3已经结账，不能输入此期间的数据。")});
}

}  // namespace
