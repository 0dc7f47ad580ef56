// The voucher template list as its windows use it: the two filters match what was typed
// literally (LIKE wildcards, quotes and backslashes included) and combine, the rows come in id
// order; deleting asks the question that fits the template and removes it with its rows or, when
// refused or failing, not at all; a loaded template turns into the voucher editor's lines.

#include <gtest/gtest.h>

#include "data/Database.h"
#include "data/Recordset.h"
#include "entry/SummaryStore.h"
#include "entry/TemplateSamples.h"
#include "entry/VoucherTemplateList.h"

namespace {

// Runs the template list's query, delete and conversion functions against a database prepared by
// the base fixture. Store puts templates in through TemplateSamples, the tests call
// ModVoucherTemplates or ModSummary, and the outcome is read back from returned values, row counts
// in the two summary tables and the messages prompter recorded. A test that expects a question
// sets the answer before it calls DeleteAsked. Texts holding quotes go through storing, filtering,
// deleting and loading, so a break in SQL quoting at any of these steps shows up.
class VoucherTemplateListTest : public TemplateSetTest {
 protected:
  // A template whose accounts each have a debit of 10.
  static void Store(const QString& id, const QString& content, const QStringList& codes = {}) {
    std::vector<TemplateSamples::Row> rows;
    for (const QString& code : codes) rows.push_back({code, 10.0, {}});
    TemplateSamples::AddVoucher(id, content, rows);
  }
  static QStringList Ids(const std::optional<Recordset>& rows) {
    // A failed query becomes a marker entry, so it cannot pass for an empty result in the cases
    // that expect no ids.
    if (!rows) return {QStringLiteral("<failed>")};
    QStringList ids;
    for (int row = 0; row < rows->RecordCount(); ++row) ids << rows->Value(row, 0).ToString();
    return ids;
  }
};

TEST_F(VoucherTemplateListTest, FiltersMatchWhatWasTypedAndCombine) {
  // The samples come in near pairs: unescaped, "50%" would also match "500折扣", and "a_b" would
  // also match "axb". They are stored out of id order, so insertion order cannot satisfy the first
  // case.
  Store(QStringLiteral("B10"), QStringLiteral("50%折扣"));
  Store(QStringLiteral("a2"), QStringLiteral("500折扣"));
  Store(QStringLiteral("A1"), QStringLiteral("a_b"));
  Store(QStringLiteral("C3"), QStringLiteral("axb"));
  Store(QStringLiteral("C4"), QStringLiteral("付'房租'"));
  Store(QStringLiteral("D5"), QStringLiteral("[x] 备注"));
  Store(QStringLiteral("D6"), QStringLiteral("路径\\目录"));
  Store(QStringLiteral("E7"), QStringLiteral("x 备注"));
  const struct {
    const char* id;
    const char* content;
    QStringList ids;
  } cases[] = {
      {"", "", {"A1", "a2", "B10", "C3", "C4", "D5", "D6", "E7"}},  // id order, case aside
      {"a", "", {"A1", "a2"}},
      {"1", "", {"A1", "B10"}},
      {"", "50%", {"B10"}},
      {"", "%", {"B10"}},
      {"", "a_b", {"A1"}},
      {"", "_", {"A1"}},
      {"", "'房租", {"C4"}},
      {"", "[x]", {"D5"}},
      {"", "\\", {"D6"}},
      {"", "折扣", {"a2", "B10"}},
      {"1", "折扣", {"B10"}},  // both filters must hold
      {"C", "备注", {}},
      {"Z", "", {}},
  };
  // The id filter ignores case and matches anywhere in the id: "a" finds A1 and a2, "1" finds A1
  // and B10.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " / " + c.content);
    EXPECT_EQ(Ids(ModVoucherTemplates::ListTemplates(QString::fromUtf8(c.id), QString::fromUtf8(c.content))), c.ids);
  }
  // Null strings must filter nothing, just like the empty ones above. Row 4, counted from 0 in the
  // order A1, a2, B10, C3, C4, is then C4, with its content in column 1.
  const std::optional<Recordset> all = ModVoucherTemplates::ListTemplates(QString(), QString());
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(all->Value(4, 1).ToString(), QStringLiteral("付'房租'"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(VoucherTemplateListTest, DeletingAsksTheQuestionThatFitsAndTakesTheRowsAlong) {
  using Result = ModVoucherTemplates::DeleteResult;
  const struct {
    const char* id;
    QStringList codes;
    int answer;
    const char* question;
    Result result;
  } cases[] = {
      {"T1", {"1001", "1002"}, Msg::OK, "T1 下有明细科目，确定全部删除吗 ？", Result::Deleted},
      {"T2", {"1001"}, Msg::Cancel, "T2 下有明细科目，确定全部删除吗 ？", Result::Kept},
      {"T3", {}, Msg::OK, "T3 下没有明细科目，确定删除吗 ？", Result::Deleted},
      {"T4", {}, Msg::Cancel, "T4 下没有明细科目，确定删除吗 ？", Result::Kept},
      {"O'K", {"1001"}, Msg::OK, "O'K 下有明细科目，确定全部删除吗 ？", Result::Deleted},
  };
  // This bystander shares account 1001 with several cases, so a delete that matched on the account
  // instead of the template id would remove its row too.
  Store(QStringLiteral("KEEP"), QStringLiteral("留下"), {QStringLiteral("1001")});
  for (const auto& c : cases) {
    const QString id = QString::fromUtf8(c.id);
    SCOPED_TRACE(c.id);
    Store(id, QStringLiteral("内容"), c.codes);
    // Messages pile up across cases; without clearing, the count of one and index 0 below would
    // refer to earlier questions.
    prompter.Clear();
    prompter.Answer(c.answer);
    EXPECT_EQ(ModVoucherTemplates::DeleteAsked(id), c.result);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, QString::fromUtf8(c.question));
    EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(prompter.Messages()[0].buttons, Msg::OKCancel);
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Question);
    // Rows expected afterwards are this factor times the number of codes: T1 deleted gives 0 * 2 =
    // 0, T2 kept gives 1 * 1 = 1, and T4 kept has 0 account rows either way.
    const qint64 left = c.result == Result::Deleted ? 0 : 1;
    // The id is bound as a parameter because the quote in O'K would end a literal.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_Summary WHERE SMR_ID = ?"), {id}), left);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccount WHERE SMR_ID = ?"), {id}),
              left * c.codes.size());
  }
  // Another template's rows are never touched.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccount WHERE SMR_ID = 'KEEP'")), 1);
}

TEST_F(VoucherTemplateListTest, ARefusedDeleteKeepsTheTemplateWholeAndSaysSo) {
  Store(QStringLiteral("T1"), QStringLiteral("内容"), {QStringLiteral("1001"), QStringLiteral("1002")});
  // In SQLite, ABORT undoes just the failing statement and leaves an open transaction as it was.
  // The counts below therefore also catch a template row that was deleted separately and not
  // restored.
  Exec(QStringLiteral("CREATE TRIGGER RefuseRowDelete BEFORE DELETE ON tbl_SummaryAccount "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModVoucherTemplates::DeleteAsked(QStringLiteral("T1")), ModVoucherTemplates::DeleteResult::Failed);
  // Message 0 is the question answered with OK, message 1 the failure notice.
  ASSERT_EQ(prompter.Messages().size(), 2u);
  EXPECT_EQ(prompter.Messages()[1].text, QStringLiteral("删除失败 ！"));
  EXPECT_EQ(prompter.Messages()[1].icon, Msg::Exclamation);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_Summary WHERE SMR_ID = 'T1'")), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccount WHERE SMR_ID = 'T1'")), 2);

  // A table that cannot be read: nothing is asked and nothing deleted.
  Exec(QStringLiteral("DROP TRIGGER RefuseRowDelete"));
  // Only the account table goes missing, so tbl_Summary can still be counted at the end.
  Exec(QStringLiteral("ALTER TABLE tbl_SummaryAccount RENAME TO tbl_SummaryAccountGone"));
  prompter.Clear();
  EXPECT_EQ(ModVoucherTemplates::DeleteAsked(QStringLiteral("T1")), ModVoucherTemplates::DeleteResult::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_Summary WHERE SMR_ID = 'T1'")), 1);
}

TEST_F(VoucherTemplateListTest, ALoadedTemplateBecomesTheEditorsLinesInStoredOrder) {
  clsSummary summary;
  summary.SummaryID = QStringLiteral("T1");
  summary.SummaryContent = QStringLiteral("付'房租'");
  std::vector<SummaryAccountRow> rows(3);
  // The codes run 5502, 1001, 1002, so sorting by account would break the expected order. The rows
  // also cover an absent credit, an explicit zero debit and both amounts absent; absent amounts
  // must arrive as 0.
  rows[0] = {0, QStringLiteral("5502"), QString(), 1200.5, std::nullopt, SummaryAccountRow::Status::New};
  rows[1] = {0, QStringLiteral("1001"), QString(), 0.0, 1200.5, SummaryAccountRow::Status::New};
  rows[2] = {0, QStringLiteral("1002"), QString(), std::nullopt, std::nullopt, SummaryAccountRow::Status::New};
  ASSERT_TRUE(ModSummary::SaveSummary(summary, rows));
  // Reading the template back makes the conversion work on what the database returned, not on the
  // rows built above.
  const StoreLookup<clsSummary> loaded = ModSummary::GetSummary(QStringLiteral("T1"));
  ASSERT_TRUE(loaded.found.has_value());

  const VoucherSheet::Template pick = ModVoucherTemplates::ToSheetTemplate(*loaded.found);
  EXPECT_EQ(pick.content, QStringLiteral("付'房租'"));
  // Stops the test here on a wrong count, since the loop indexes three lines unchecked.
  ASSERT_EQ(pick.lines.size(), 3u);
  const struct {
    const char* code;
    double debit, credit;
  } expected[] = {{"5502", 1200.5, 0}, {"1001", 0, 1200.5}, {"1002", 0, 0}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(pick.lines[i].accountCode, QString::fromLatin1(expected[i].code)) << i;
    EXPECT_DOUBLE_EQ(pick.lines[i].debit, expected[i].debit) << i;
    EXPECT_DOUBLE_EQ(pick.lines[i].credit, expected[i].credit) << i;
  }
}

}  // namespace
