// The simple template editor's rules: what 保存 refuses, in its order, with the exact message, box
// style and the box that gets the cursor; the name shown beside a code; and the write itself:
// texts as typed (apostrophes too), the type by its name, the number kept on a modification.

#include <gtest/gtest.h>

#include "data/Database.h"
#include "entry/SimpleTemplateChecks.h"
#include "entry/SimpleTemplateRecord.h"
#include "entry/TemplateSamples.h"
#include "platform/Prompter.h"
#include "support/UnreadRows.h"

namespace {

using SimpleTemplateChecks::Entries;
using SimpleTemplateChecks::Problem;
using TemplateSamples::AddSimple;
using TemplateSamples::StoredSimple;

// Each test starts from two stored templates: 提现, a plain one of type 1, and 付'房租, whose
// apostrophe would break any SQL text that is not quoted properly. The accounts come from the base
// fixture. The tests lean on 5502 being a parent account and on 1001, 1002 and 550204 being
// leaves.
class SimpleTemplateEditorTest : public TemplateSetTest {
 protected:
  // A fatal assertion in the base SetUp returns only from that function, so the failure has to be
  // asked for here; otherwise the templates would be added to a set that was not built.
  void SetUp() override {
    TemplateSetTest::SetUp();
    if (HasFatalFailure()) return;
    stored = AddSimple(QStringLiteral("提现"), 1, QStringLiteral("1001"), QStringLiteral("1002"));
    quoted = AddSimple(QStringLiteral("付'房租"), 2, QStringLiteral("550204"), QStringLiteral("1002"));
  }

  // The numbers of the two templates as AddSimple returns them. Tests use them to tell a
  // template's own row from another's.
  qint64 stored = 0;
  qint64 quoted = 0;
};

// The fields of Problem are filled by position: message, box style, focus, selectAll, emptyBox.
// The last two are both bool, so swapping them would still compile and only the comparisons would
// show it. A refusal of this kind carries the exclamation style and never selects the text.
Problem Refused(const char* message, SimpleTemplateChecks::Box focus, bool emptyBox = false) {
  return {QString::fromUtf8(message), Msg::Exclamation, focus, false, emptyBox};
}
// The counterpart with the plain OK box: selectAll can be asked for, emptyBox stays false.
Problem Told(const char* message, SimpleTemplateChecks::Box focus, bool selectAll = false) {
  return {QString::fromUtf8(message), Msg::OKOnly, focus, selectAll, false};
}

// Several rows hold more than one mistake, and the expected problem shows which check wins: with
// empty content and 10a1 as debit code, the digit message comes before the one for missing
// content. 1e3 gets past the digit check as a number and is refused only when no account has that
// code. Content and codes are compared without the blanks around them, so " 提现 " collides with 提现.
TEST_F(SimpleTemplateEditorTest, SaveRefusesInItsOrderWithTheMessageAndTheBox) {
  const struct {
    const char* what;
    const char* mode;
    bool ownId;  // EDIT: the id is the stored 提现's own (else another number)
    const char* content;
    const char* debit;
    const char* credit;
    // No value means that the save may go on.
    std::optional<Problem> problem;
  } cases[] = {
      {"a letter in the debit code comes first", "NEW", false, "", "10a1", "",
       Told("借方科目只能为数字！", SimpleTemplateChecks::Box::Debit, true)},
      {"a letter in the credit code", "NEW", false, "", "1001", "x",
       Told("贷方科目只能为数字！", SimpleTemplateChecks::Box::Credit, true)},
      {"an apostrophe in the credit code", "NEW", false, "新", "1001", "10'02",
       Told("贷方科目只能为数字！", SimpleTemplateChecks::Box::Credit, true)},
      {"blank content", "NEW", false, "   ", "1001", "1002",
       Refused("请输入模板内容。", SimpleTemplateChecks::Box::Content)},
      {"no debit code", "NEW", false, "新", " ", "1002",
       Refused("请输入借方科目编号。", SimpleTemplateChecks::Box::Debit)},
      {"no credit code", "NEW", false, "新", "1001", "",
       Refused("请输入贷方科目编号。", SimpleTemplateChecks::Box::Credit)},
      {"a new template with a stored content", "NEW", false, " 提现 ", "1001", "1002",
       Refused("模板内容已存在。", SimpleTemplateChecks::Box::Content)},
      {"a stored content with an apostrophe", "NEW", false, "付'房租", "1001", "1002",
       Refused("模板内容已存在。", SimpleTemplateChecks::Box::Content)},
      {"a part of a stored content is free", "NEW", false, "提", "1001", "1002", std::nullopt},
      {"a modified template keeps its own content", "EDIT", true, "提现", "1001", "1002", std::nullopt},
      {"a modified template takes another's content", "EDIT", false, "提现", "1001", "1002",
       Refused("模板内容已存在。", SimpleTemplateChecks::Box::Content)},
      {"a mode neither NEW nor EDIT asks no uniqueness", "new", false, "提现", "1001", "1002", std::nullopt},
      {"a debit account that does not exist", "NEW", false, "新", "9999", "1002",
       Refused("该借方科目编号不存在，请重新输入。", SimpleTemplateChecks::Box::Debit, true)},
      {"a credit account that does not exist", "NEW", false, "新", "1001", "9999",
       Refused("贷方科目编号不存在，请重新输入。", SimpleTemplateChecks::Box::Credit, true)},
      {"a number that is no code", "NEW", false, "新", "1e3", "1002",
       Refused("该借方科目编号不存在，请重新输入。", SimpleTemplateChecks::Box::Debit, true)},
      {"a parent debit account", "NEW", false, "新", "5502", "1002",
       Told("请选择它的一个子级科目", SimpleTemplateChecks::Box::Debit)},
      {"a parent credit account", "NEW", false, "新", "1001", "5502",
       Told("请选择它的一个子级科目", SimpleTemplateChecks::Box::Credit)},
      {"the same account on both sides", "NEW", false, "新", "1001", "1001", std::nullopt},
      {"codes with blanks around them", "NEW", false, "新", " 550204 ", "1002 ", std::nullopt},
  };
  for (const auto& c : cases) {
    // Without ownId the number is stored + 100, which is not 提现's, so an EDIT with that content
    // counts as taking another template's. In the NEW rows the number does not help: a stored
    // content is refused all the same.
    const Entries entries{QString::fromLatin1(c.mode), c.ownId ? stored : stored + 100, QString::fromUtf8(c.content),
                          QString::fromUtf8(c.debit), QString::fromUtf8(c.credit)};
    // The whole Problem is compared, so a right message with the wrong box, style or selection
    // fails too.
    EXPECT_EQ(SimpleTemplateChecks::CheckSave(entries), c.problem) << c.what;
  }
  EXPECT_TRUE(prompter.Texts().isEmpty()) << "the checks show nothing themselves";
}

TEST_F(SimpleTemplateEditorTest, CheckDataLetsAParentAccountThroughAndLeavesTheLeafTestToSave) {
  // 5502 exists but has sub-accounts, so the existence check passes and only the leaf check
  // objects. CheckSave reports the same message for such an entry, as the table above shows.
  const Entries parent{SimpleTemplateChecks::kNew, 0, QStringLiteral("新"), QStringLiteral("5502"),
                       QStringLiteral("1002")};
  EXPECT_EQ(SimpleTemplateChecks::CheckData(parent), std::nullopt);
  EXPECT_EQ(SimpleTemplateChecks::CheckLeaves(parent),
            Told("请选择它的一个子级科目", SimpleTemplateChecks::Box::Debit));
  // The edited template is told apart by its full number, beyond 16 bits.
  Exec(QStringLiteral("UPDATE tbl_SummaryAccountant SET SMR_ID = 70000 WHERE SMR_Content = '提现'"));
  const Entries edited{SimpleTemplateChecks::kEdit, 70000, QStringLiteral("提现"), QStringLiteral("1001"),
                       QStringLiteral("1002")};
  EXPECT_EQ(SimpleTemplateChecks::CheckData(edited), std::nullopt);
  // 70000 - 65536 = 4464 has the same low 16 bits as 70000. Numbers cut to 16 bits would make this
  // entry look like the stored template itself and let the duplicate through.
  const Entries sameLowBits{SimpleTemplateChecks::kEdit, 70000 - 65536, QStringLiteral("提现"), QStringLiteral("1001"),
                            QStringLiteral("1002")};
  EXPECT_EQ(SimpleTemplateChecks::CheckData(sameLowBits),
            Refused("模板内容已存在。", SimpleTemplateChecks::Box::Content));
}

TEST_F(SimpleTemplateEditorTest, AnUnreadableTableIsAnInternalErrorNotAFreeContent) {
  Exec(QStringLiteral("ALTER TABLE tbl_SummaryAccountant RENAME TO gone"));
  // These entries are otherwise acceptable, so the problem can come only from the table that is
  // gone. No box is at fault, hence Box::None.
  const Entries entries{SimpleTemplateChecks::kNew, 0, QStringLiteral("新"), QStringLiteral("1001"),
                        QStringLiteral("1002")};
  EXPECT_EQ(SimpleTemplateChecks::CheckData(entries), Told("程序发生内部错误！", SimpleTemplateChecks::Box::None));
}

// Nor is a chart that cannot be read a code that does not exist.
TEST_F(SimpleTemplateEditorTest, AnUnreadableChartIsAnInternalErrorNotACodeMissing) {
  const Entries entries{SimpleTemplateChecks::kNew, 0, QStringLiteral("新"), QStringLiteral("1001"),
                        QStringLiteral("1002")};
  // Only the credit account's row is affected, so the failure arises in looking up 1002. The
  // object needs a name: a temporary would be destroyed at the end of this statement, before
  // CheckData runs.
  const UnreadRows unread(QStringLiteral("TBL_Account"), QStringLiteral("ACC_Code"),
                          QStringLiteral("ACC_Code = '1002'"));
  EXPECT_EQ(SimpleTemplateChecks::CheckData(entries), Told("程序发生内部错误！", SimpleTemplateChecks::Box::None));
}

TEST_F(SimpleTemplateEditorTest, ANameShowsItsFirstSeventeenCharacters) {
  // Twenty different characters, so the cut is visible: the first seventeen end at 庚, and 辛壬癸 are
  // dropped.
  const QString twenty = QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸");
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_Name = '") + twenty + QStringLiteral("' WHERE ACC_Code = '1009'"));
  EXPECT_EQ(SimpleTemplateChecks::ShownName(QStringLiteral(" 1009 ")), twenty.left(17));
  EXPECT_EQ(SimpleTemplateChecks::ShownName(QStringLiteral("1001")), QStringLiteral("现金"));
  // The code must match in full: 100 is only the beginning of 1001 and gives an empty name. A code
  // with an apostrophe likewise gives an empty name, not an error.
  EXPECT_EQ(SimpleTemplateChecks::ShownName(QStringLiteral("100")), QString());
  EXPECT_EQ(SimpleTemplateChecks::ShownName(QStringLiteral("1001'")), QString());
  // The message while typing says 科目代码, whereas the refusal on saving says 科目; the two texts are
  // not interchangeable.
  EXPECT_EQ(SimpleTemplateChecks::CodeKeyMessage(SimpleTemplateChecks::Box::Debit),
            QStringLiteral("借方科目代码只能为数字！"));
  EXPECT_EQ(SimpleTemplateChecks::CodeKeyMessage(SimpleTemplateChecks::Box::Credit),
            QStringLiteral("贷方科目代码只能为数字！"));
}

// Codes 1 to count map to code - 1, so 3 of 3 is position 2. Code 0 gives -1, no entry selected. A
// code outside the list, such as 4 or -1 of 3, falls back to position 0, and so does code 1 with
// an empty list.
TEST(SimpleTemplateTypePosition, CodeOneIsTheFirstEntryAndZeroNone) {
  const struct {
    int code, count, position;
  } cases[] = {{1, 3, 0}, {2, 3, 1}, {3, 3, 2}, {0, 3, -1}, {4, 3, 0}, {-1, 3, 0}, {5, 5, 4}, {1, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(SimpleTemplateRecord::TypePosition(c.code, c.count), c.position) << c.code << " of " << c.count;
  }
}

TEST_F(SimpleTemplateEditorTest, TheWriteTakesTheTextsAsTypedAndKeepsTheNumberOnAModification) {
  // The number is left at 0 even for a modification, because Save finds the row by the old content
  // in its third argument.
  const auto entries = [](const QString& mode, const char* content, const char* debit, const char* credit) {
    return Entries{mode, 0, QString::fromUtf8(content), QString::fromLatin1(debit), QString::fromLatin1(credit)};
  };
  ASSERT_TRUE(SimpleTemplateRecord::Save(entries(SimpleTemplateChecks::kNew, " 收'订金' ", " 1001", "1002 "),
                                         QStringLiteral("收"), QString()));
  // StoredSimple gives number|content|type|debit|credit. The number of a new template is not known
  // beforehand, so only the end is compared. The outer blanks are gone, the apostrophes are kept,
  // and 收 became 1.
  const QString added = StoredSimple(QStringLiteral("收'订金'"));
  EXPECT_TRUE(added.endsWith(QStringLiteral("|收'订金'|1|1001|1002"))) << added.toStdString();
  ASSERT_TRUE(SimpleTemplateRecord::Save(entries(SimpleTemplateChecks::kNew, "未选类型", "1001", "1002"), QString(),
                                         QString()));
  // Without a type name the stored type is -1.
  EXPECT_TRUE(StoredSimple(QStringLiteral("未选类型")).endsWith(QStringLiteral("|-1|1001|1002")));
  // 记账 belongs to the other scheme: not a type a simple template can take.
  ASSERT_TRUE(SimpleTemplateRecord::Save(entries(SimpleTemplateChecks::kNew, "记账类", "1001", "1002"),
                                         QStringLiteral("记账"), QString()));
  EXPECT_TRUE(StoredSimple(QStringLiteral("记账类")).endsWith(QStringLiteral("|-1|1001|1002")));

  // A modification renames the template found by its old content; its number stays.
  ASSERT_TRUE(SimpleTemplateRecord::Save(entries(SimpleTemplateChecks::kEdit, "付'房租'", "550204", "1001"),
                                         QStringLiteral("转"), QStringLiteral("付'房租")));
  // Here the number is compared as well: the same row was rewritten, not a second one added. 转 is
  // stored as 3.
  EXPECT_EQ(StoredSimple(QStringLiteral("付'房租'")), QString::number(quoted) + QStringLiteral("|付'房租'|3|550204|1001"));
  // The old content must be gone, and the next modification relies on it: it looks for 付'房租 again
  // and has to find nothing.
  EXPECT_EQ(StoredSimple(QStringLiteral("付'房租")), QStringLiteral("<none>"));

  // Nothing to rewrite, or a mode that is neither: nothing written, false.
  EXPECT_FALSE(SimpleTemplateRecord::Save(entries(SimpleTemplateChecks::kEdit, "x", "1001", "1002"),
                                          QStringLiteral("收"), QStringLiteral("付'房租")));
  EXPECT_FALSE(SimpleTemplateRecord::Save(entries(QStringLiteral("new"), "y", "1001", "1002"), QStringLiteral("收"),
                                          QString()));
  // A false result alone would not prove that nothing was written, so both contents are looked up.
  EXPECT_EQ(StoredSimple(QStringLiteral("x")), QStringLiteral("<none>"));
  EXPECT_EQ(StoredSimple(QStringLiteral("y")), QStringLiteral("<none>"));
  // The other template is unchanged in every field, so the modification touched only the row it
  // was meant for.
  EXPECT_EQ(StoredSimple(QStringLiteral("提现")), QString::number(stored) + QStringLiteral("|提现|1|1001|1002"));
}

}  // namespace
