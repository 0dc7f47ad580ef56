// The two template stores: what is saved comes back as it was (apostrophes in ids, contents and
// names; rows in the order they were stored; empty amounts as 0), lookups by content match the
// whole text, writes of a voucher template are all or nothing (a refused or killed save or delete
// keeps the old template), and a year file made before the templates existed gets their tables.

#include <gtest/gtest.h>

#include <functional>

#include "accounts/ClsAccount.h"
#include "data/Database.h"
#include "entry/SummaryAccountantStore.h"
#include "entry/SummaryStore.h"
#include "support/KillAtStep.h"
#include "support/TemplateScripts.h"
#include "entry/TemplateSamples.h"

namespace {

using Row = SummaryAccountRow;
using Status = SummaryAccountRow::Status;

// Shown when the database refuses a statement of the simple template store. The voucher template
// store fails without it, which its tests check through an empty prompter.
const QString kInternalError = QStringLiteral("执行数据库操作时程序发生内部错误！");

// Shared base of both groups: SimpleTemplateTest is another name for it, and VoucherTemplateTest
// adds its own helpers on top.
class TemplateStoreTest : public TemplateSetTest {};

// ---- simple templates ----------------------------------------------------------------------

ClsSummaryAccountant Simple(const QString& content, qint16 type, const QString& debit, const QString& credit) {
  // The id is left empty. InsertSummaryAccountant writes the key chosen by the database into the
  // record it is given.
  ClsSummaryAccountant summary;
  summary.SetSummaryContent(content);
  summary.SetSummaryBillTypeCode(type);
  summary.SetSummaryDebitAccountCode(debit);
  summary.SetSummaryCreditAccountCode(credit);
  return summary;
}

// The id is part of the text, so two equal descriptions mean the same stored row and not just the
// same content.
QString Describe(const ClsSummaryAccountant& s) {
  return QStringList{s.SummaryID(), s.SummaryContent(), QString::number(s.SummaryBillTypeCode()),
                     s.SummaryDebitAccountCode(), s.SummaryCreditAccountCode()}
      .join(QLatin1Char('|'));
}

QString Found(const QString& content) {
  const auto lookup = ModSummaryAccountant::GetSummaryAccountant(content);
  if (lookup.failed) return QStringLiteral("<failed>");
  return lookup.found ? Describe(*lookup.found) : QStringLiteral("<none>");
}

using SimpleTemplateTest = TemplateStoreTest;

TEST_F(SimpleTemplateTest, ATemplateComesBackAsItWasGivenWithTheKeyTheDatabaseGaveIt) {
  // The cases hold what is easily damaged on the way: apostrophes, the LIKE wildcards % and _, a
  // type of -1 and an empty account code.
  const ClsSummaryAccountant cases[] = {
      Simple(QStringLiteral("付'三月'房租"), 2, QStringLiteral("5502"), QStringLiteral("1001")),
      Simple(QStringLiteral("100% 提现_"), 1, QStringLiteral("1001"), QStringLiteral("1002")),
      Simple(QStringLiteral("未选类型"), -1, QString(), QStringLiteral("10'02")),
  };
  // Each case is copied because the insert changes the record by filling in its id, which the
  // const array would not allow.
  for (ClsSummaryAccountant summary : cases) {
    SCOPED_TRACE(summary.SummaryContent().toStdString());
    ASSERT_TRUE(ModSummaryAccountant::InsertSummaryAccountant(summary));
    EXPECT_FALSE(summary.SummaryID().isEmpty());
    // The expected text contains the id just filled in, so this also proves that the insert
    // reported the key under which the row was really stored.
    EXPECT_EQ(Found(summary.SummaryContent()), Describe(summary));
    EXPECT_EQ(ModSummaryAccountant::ContentExists(summary.SummaryContent()), true);
  }
  // An absent code is stored as the empty text, never as NULL.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccountant WHERE SMR_DebitAccountCode IS NULL "
                                 "OR SMR_CreditAccountCode IS NULL")),
            0);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(SimpleTemplateTest, ContentLookupsMatchTheWholeTextIgnoringCase) {
  ClsSummaryAccountant stored = Simple(QStringLiteral("Pay 'rent' 房租"), 2, QStringLiteral("5502"), QStringLiteral("1001"));
  ASSERT_TRUE(ModSummaryAccountant::InsertSummaryAccountant(stored));
  // "Pay %" and "Pay _rent_ 房租" would both match the stored text if the lookup used LIKE. The
  // prefix and the fragment rule out a partial match, and the capitals show that letter case is
  // ignored.
  const struct {
    const char* content;
    bool found;
  } cases[] = {
      {"Pay 'rent' 房租", true}, {"PAY 'RENT' 房租", true}, {"Pay 'rent'", false}, {"rent", false},
      {"Pay %", false},         {"Pay _rent_ 房租", false}, {"", false},
  };
  for (const auto& c : cases) {
    const QString content = QString::fromUtf8(c.content);
    EXPECT_EQ(ModSummaryAccountant::ContentExists(content), c.found) << c.content;
    // The description of the stored record is expected even for the query in capitals: the lookup
    // returns the stored spelling, not the one asked for.
    EXPECT_EQ(Found(content), c.found ? Describe(stored) : QStringLiteral("<none>")) << c.content;
    // The id plus one stands for some other template being edited, so the answer depends on the
    // content alone.
    EXPECT_EQ(ModSummaryAccountant::ContentUsedByOther(content, stored.SummaryID().toLongLong() + 1), c.found)
        << c.content;
  }
}

TEST_F(SimpleTemplateTest, TheEditedTemplateIsToldApartFromAnotherBeyondSixteenAndThirtyTwoBits) {
  // 40000 does not fit into a signed 16-bit number and would wrap to 40000 - 65536 = -25536.
  // 4294967303 is 2^32 + 7 and would be cut to 7 in 32 bits. If either id were shortened before
  // the comparison, those pairs would look like the same template and a duplicate content would go
  // unnoticed.
  const struct {
    qint64 storedId;
    qint64 editedId;
    bool usedByOther;
  } cases[] = {
      {7, 7, false},
      {7, 8, true},
      {40000, 40000, false},
      {40000, 40000 - 65536, true},  // the same 16 bits
      {4294967303LL, 4294967303LL, false},
      {4294967303LL, 7, true},  // the same 32 bits
  };
  for (const auto& c : cases) {
    // Emptied for each case so that one row has this content. A row left from an earlier case
    // would make the answer depend on that row's id.
    Exec(QStringLiteral("DELETE FROM tbl_SummaryAccountant"));
    Exec(QStringLiteral("INSERT INTO tbl_SummaryAccountant (SMR_ID, SMR_Content, SMR_BillTypeCode) VALUES (?, 'x''y', 3)"),
         {c.storedId});
    EXPECT_EQ(ModSummaryAccountant::ContentUsedByOther(QStringLiteral("x'y"), c.editedId), c.usedByOther)
        << c.storedId << " edited as " << c.editedId;
    // A content that no template has is not used by another one, whichever id is being edited.
    EXPECT_EQ(ModSummaryAccountant::ContentUsedByOther(QStringLiteral("x'z"), c.editedId), false);
    EXPECT_EQ(ModSummaryAccountant::GetSummaryAccountant(QStringLiteral("x'y")).found->SummaryID(),
              QString::number(c.storedId));
  }
}

TEST_F(SimpleTemplateTest, AnUpdateRewritesEveryValueOfTheTemplateFoundByItsOldContent) {
  ClsSummaryAccountant stored = Simple(QStringLiteral("旧'内容"), 1, QStringLiteral("1001"), QStringLiteral("1002"));
  ClsSummaryAccountant other = Simple(QStringLiteral("其他"), 3, QStringLiteral("5502"), QStringLiteral("1001"));
  ASSERT_TRUE(ModSummaryAccountant::InsertSummaryAccountant(stored));
  ASSERT_TRUE(ModSummaryAccountant::InsertSummaryAccountant(other));

  // This record has no id. The update finds its row by the old content in the second argument and
  // takes just the new values from the record.
  ClsSummaryAccountant changed = Simple(QStringLiteral("新'内容"), 2, QStringLiteral("5502"), QStringLiteral("10'01"));
  ASSERT_TRUE(ModSummaryAccountant::UpdateSummaryAccountant(changed, QStringLiteral("旧'内容")));
  // The stored id is copied in for the comparison below, which thereby checks that the update kept
  // the row and its key instead of replacing it.
  changed.SetSummaryID(stored.SummaryID());
  EXPECT_EQ(Found(QStringLiteral("新'内容")), Describe(changed));
  EXPECT_EQ(Found(QStringLiteral("旧'内容")), QStringLiteral("<none>"));
  EXPECT_EQ(Found(QStringLiteral("其他")), Describe(other));

  // A content no template has any more: nothing changes, nothing is said.
  EXPECT_FALSE(ModSummaryAccountant::UpdateSummaryAccountant(changed, QStringLiteral("旧'内容")));
  // Writes that hit no row answer false but show nothing. A statement the database refuses answers
  // false as well and does show a message, so the return value alone does not tell the two apart.
  EXPECT_FALSE(ModSummaryAccountant::DeleteSummaryAccountant(QStringLiteral("旧'内容")));
  EXPECT_TRUE(prompter.Texts().isEmpty());

  ASSERT_TRUE(ModSummaryAccountant::DeleteSummaryAccountant(QStringLiteral("新'内容")));
  EXPECT_EQ(Found(QStringLiteral("新'内容")), QStringLiteral("<none>"));
  EXPECT_EQ(Found(QStringLiteral("其他")), Describe(other));
}

TEST_F(SimpleTemplateTest, TwoRowsOfOneContentAreReadByTheFirstAndWrittenTogether) {
  Exec(QStringLiteral("INSERT INTO tbl_SummaryAccountant (SMR_ID, SMR_Content, SMR_BillTypeCode, SMR_DebitAccountCode) "
                      "VALUES (9, '双', 2, '1002'), (4, '双', 1, '1001')"));
  // Row 9 was inserted first, yet row 4 is returned: the first row means the one with the lowest
  // id. Its missing credit code reads as empty text.
  EXPECT_EQ(Found(QStringLiteral("双")), QStringLiteral("4|双|1|1001|"));
  // The check looks at that same first row. Editing 4 finds 4 itself and gives false although 9
  // has the same content, while editing 9 finds 4 and gives true.
  EXPECT_EQ(ModSummaryAccountant::ContentUsedByOther(QStringLiteral("双"), 4), false);
  EXPECT_EQ(ModSummaryAccountant::ContentUsedByOther(QStringLiteral("双"), 9), true);
  ASSERT_TRUE(ModSummaryAccountant::UpdateSummaryAccountant(
      Simple(QStringLiteral("双"), 3, QStringLiteral("5502"), QStringLiteral("1001")), QStringLiteral("双")));
  // Both rows now have type 3, because the update goes by content and not by id.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccountant WHERE SMR_BillTypeCode = 3")), 2);
  ASSERT_TRUE(ModSummaryAccountant::DeleteSummaryAccountant(QStringLiteral("双")));
  // Count gives -1 when its query fails, so a 0 means that the table was read and is empty.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccountant")), 0);
}

TEST_F(SimpleTemplateTest, AStatementTheDatabaseRefusesIsReportedAndAnsweredFalse) {
  // Stored before the triggers exist, since RefuseInsert would refuse this row too. It is the row
  // that the update and the delete aim at.
  ClsSummaryAccountant stored = Simple(QStringLiteral("留"), 1, QStringLiteral("1001"), QStringLiteral("1002"));
  ASSERT_TRUE(ModSummaryAccountant::InsertSummaryAccountant(stored));
  Exec(QStringLiteral("CREATE TRIGGER RefuseInsert BEFORE INSERT ON tbl_SummaryAccountant BEGIN SELECT RAISE(ABORT, 'x'); END"));
  Exec(QStringLiteral("CREATE TRIGGER RefuseUpdate BEFORE UPDATE ON tbl_SummaryAccountant BEGIN SELECT RAISE(ABORT, 'x'); END"));
  Exec(QStringLiteral("CREATE TRIGGER RefuseDelete BEFORE DELETE ON tbl_SummaryAccountant BEGIN SELECT RAISE(ABORT, 'x'); END"));
  ClsSummaryAccountant fresh = Simple(QStringLiteral("新"), 1, QStringLiteral("1001"), QStringLiteral("1002"));

  // The writes are wrapped in functions so that each one runs inside the loop, after the prompter
  // was cleared, and not while the table is being built.
  const struct {
    const char* what;
    std::function<bool()> write;
  } cases[] = {
      {"insert", [&] { return ModSummaryAccountant::InsertSummaryAccountant(fresh); }},
      {"update", [&] { return ModSummaryAccountant::UpdateSummaryAccountant(fresh, QStringLiteral("留")); }},
      {"delete", [&] { return ModSummaryAccountant::DeleteSummaryAccountant(QStringLiteral("留")); }},
  };
  for (const auto& c : cases) {
    prompter.Clear();
    EXPECT_FALSE(c.write()) << c.what;
    // Exactly one message is expected. A second one, or none at all, fails the case.
    EXPECT_EQ(prompter.Texts(), QStringList{kInternalError}) << c.what;
    EXPECT_EQ(Found(QStringLiteral("留")), Describe(stored)) << c.what;
  }
  // A refused insert must not leave an id in the record, or the caller would take it for a stored
  // template.
  EXPECT_TRUE(fresh.SummaryID().isEmpty());
}

TEST_F(SimpleTemplateTest, AStoredTypeThatIsNoNumberFailsTheLoad) {
  // SQLite lets text into a numeric column unless a constraint forbids it, so a file can hold such
  // a row.
  Exec(QStringLiteral("INSERT INTO tbl_SummaryAccountant (SMR_Content, SMR_BillTypeCode) VALUES ('坏', 'x')"));
  // The lookup must report a failure here. Reading the text as type 0 would pass a damaged row off
  // as a valid template.
  EXPECT_EQ(Found(QStringLiteral("坏")), QStringLiteral("<failed>"));
}

TEST_F(SimpleTemplateTest, TheRecordKeepsACodeWhenGivenNullAndFindsOnlyExistingAccounts) {
  ClsSummaryAccountant summary;
  // A new record has type 0 and empty texts. That 0 differs from the -1 used above for a template
  // without a chosen type.
  EXPECT_EQ(Describe(summary), QStringLiteral("||0||"));
  summary.SetSummaryCreditAccountCode(QStringLiteral("1001"));
  // A null is ignored and does not clear the code, so 1001 stays. Clearing a code takes an empty
  // text.
  summary.SetSummaryCreditAccountCode(DbValue::Null());
  EXPECT_EQ(summary.SummaryCreditAccountCode(), QStringLiteral("1001"));
  // The account is looked up in the chart by its code. An empty code and a code without an account
  // both give no value, as the checks below show.
  ASSERT_TRUE(summary.SummaryCreditAccount().has_value());
  EXPECT_EQ(summary.SummaryCreditAccount()->AccountCode(), QStringLiteral("1001"));
  EXPECT_FALSE(summary.SummaryDebitAccount().has_value());  // empty code
  summary.SetSummaryDebitAccountCode(QStringLiteral("9999"));
  EXPECT_FALSE(summary.SummaryDebitAccount().has_value());  // no such account

  // The cases depend on their order, because a refused value leaves the previous code in place.
  // Once "-1" has been taken, the text, the null and 40000 (above the 16-bit limit of 32767) all
  // leave -1, until 2.5 is accepted and gives 2.
  const struct {
    DbValue value;
    bool taken;
    qint16 code;
  } types[] = {
      {DbValue(3), true, 3}, {DbValue(QStringLiteral("-1")), true, -1}, {DbValue(QStringLiteral("收")), false, -1},
      {DbValue::Null(), false, -1}, {DbValue(40000), false, -1}, {DbValue(2.5), true, 2},
  };
  for (const auto& t : types) {
    EXPECT_EQ(summary.SetSummaryBillTypeCode(t.value), t.taken) << t.value.ToString().toStdString();
    EXPECT_EQ(summary.SummaryBillTypeCode(), t.code) << t.value.ToString().toStdString();
  }
  // 4294967303 is 2^32 + 7, so an id cut to 32 bits would show up as 7.
  summary.SetSummaryID(DbValue(qint64{4294967303LL}));
  EXPECT_EQ(summary.SummaryID(), QStringLiteral("4294967303"));
}

// ---- voucher templates ---------------------------------------------------------------------

Row NewRow(const QString& code, const QString& name, std::optional<double> debit, std::optional<double> credit) {
  // ID is not set, as the row has no key yet. The status New is what makes the save insert it.
  Row row;
  row.AccountCode = code;
  row.AccountName = name;
  row.DebitAmount = debit;
  row.CreditAmount = credit;
  row.RowStatus = Status::New;
  return row;
}

clsSummary Header(const QString& id, const QString& content) {
  clsSummary summary;
  summary.SummaryID = id;
  summary.SummaryContent = content;
  return summary;
}

// The stored template as one text per line: header, then code|debit|credit|explanation per row.
QStringList Loaded(const QString& id) {
  // Amounts are read as plain numbers, so an empty one and a stored 0 both show as 0. Which of the
  // two is in the table has to be asked with SQL.
  const auto lookup = ModSummary::GetSummary(id);
  if (lookup.failed) return {QStringLiteral("<failed>")};
  if (!lookup.found) return {QStringLiteral("<none>")};
  QStringList text{lookup.found->SummaryID + QLatin1Char('|') + lookup.found->SummaryContent};
  for (const ClsBillDetail& d : lookup.found->Accounts()) {
    text << QStringList{d.AccountCode(), QString::number(d.DebitAmount()), QString::number(d.CreditAmount()),
                        d.Explanation()}
                .join(QLatin1Char('|'));
  }
  return text;
}

// Three rows out of code order, an amount of 0 and an empty one, and the editor's trailing blank row.
std::vector<Row> SampleRows() {
  // 8888 has no account in the chart. The store returns such a row all the same, while the
  // template editor's row set leaves it out.
  return {NewRow(QStringLiteral("5502"), QStringLiteral("管理'费用"), 120.5, std::nullopt),
          NewRow(QStringLiteral("1001"), QStringLiteral("现金"), 0.0, std::nullopt),
          NewRow(QStringLiteral("8888"), QStringLiteral("已删'科目"), std::nullopt, 120.5),
          NewRow(QString(), QString(), std::nullopt, std::nullopt)};
}

// The explanation at the end of each row is the content of the template, so a new content changes
// the expected text of all its rows.
const QStringList kSample{QStringLiteral("T'1|月末'结转' 100%"), QStringLiteral("5502|120.5|0|月末'结转' 100%"),
                          QStringLiteral("1001|0|0|月末'结转' 100%"), QStringLiteral("8888|0|120.5|月末'结转' 100%")};

class VoucherTemplateTest : public TemplateStoreTest {
 protected:
  void SaveSample() {
    ASSERT_TRUE(ModSummary::SaveSummary(Header(QStringLiteral("T'1"), QStringLiteral("月末'结转' 100%")), SampleRows()));
  }
  // Gives the row keys in stored order, or an empty list when the query fails. Callers that index
  // into it check the size first.
  static std::vector<qint64> RowIds(const QString& id) {
    const auto rows =
        Database::GetRecordset(QStringLiteral("SELECT ID FROM tbl_SummaryAccount WHERE SMR_ID = ? ORDER BY ID"), {id});
    std::vector<qint64> ids;
    for (int row = 0; rows && row < rows->RecordCount(); ++row) ids.push_back(rows->Value(row, 0).ToInt64());
    return ids;
  }
};

TEST_F(VoucherTemplateTest, ATemplateComesBackWithItsRowsInTheOrderTheyWereStored) {
  SaveSample();
  EXPECT_EQ(Loaded(QStringLiteral("T'1")), kSample);
  // Empty and 0 amounts are stored empty; the blank row was not stored.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccount")), 3);
  // The two empty debits are those of 1001, given as 0, and of 8888, given without a value. The
  // empty credits are those of 5502 and 1001.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccount WHERE SMR_DebitAmount IS NULL")), 2);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccount WHERE SMR_CreditAmount IS NULL")), 2);
  // The typeof check makes sure that a code such as 5502 is kept as text. Stored as a number, a
  // code with a leading zero would lose it.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccount WHERE SMR_AccountName = '管理''费用' "
                                 "AND typeof(SMR_AccountCode) = 'text'")),
            1);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(VoucherTemplateTest, ExistenceAndRowsAreAnsweredPerId) {
  SaveSample();
  // Saved without rows: such a template exists but has no accounts, which is what separates the
  // two questions asked below.
  ASSERT_TRUE(ModSummary::SaveSummary(Header(QStringLiteral("空"), QStringLiteral("无行"))));
  // "t'1" finds T'1 because ids are matched ignoring case. "T" is just a prefix of it and must not
  // match.
  const struct {
    const char* id;
    bool exists;
    bool hasRows;
  } cases[] = {{"T'1", true, true}, {"t'1", true, true}, {"T", false, false}, {"空", true, false}, {"", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(ModSummary::SummaryExists(QString::fromUtf8(c.id)), c.exists) << c.id;
    EXPECT_EQ(ModSummary::SummaryHasAccounts(QString::fromUtf8(c.id)), c.hasRows) << c.id;
  }
  EXPECT_EQ(Loaded(QStringLiteral("空")), QStringList{QStringLiteral("空|无行")});
  EXPECT_EQ(Loaded(QStringLiteral("T")), QStringList{QStringLiteral("<none>")});
}

TEST_F(VoucherTemplateTest, SavingAgainRewritesTheContentAndOnlyTheChangedAndNewRows) {
  SaveSample();
  const std::vector<qint64> ids = RowIds(QStringLiteral("T'1"));
  ASSERT_EQ(ids.size(), 3u);
  // The name is changed behind the store's back to mark the third row. If the save rewrote that
  // row although it is Unchanged, the name would go back to 已删'科目.
  Exec(QStringLiteral("UPDATE tbl_SummaryAccount SET SMR_AccountName = '改过' WHERE ID = ?"), {ids[2]});

  std::vector<Row> rows = SampleRows();
  rows.pop_back();
  // The rows take on the stored keys and the status a loaded row would have. Left as New, they
  // would be inserted a second time.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    rows[i].ID = ids[i];
    rows[i].RowStatus = Status::Unchanged;
  }
  // The save finds this row by its ID, so even its account code can change. The debit goes from
  // 120.5 to 0, which must empty the stored amount.
  rows[0].RowStatus = Status::Modified;
  rows[0].AccountCode = QStringLiteral("5501");
  rows[0].DebitAmount = 0.0;
  rows[0].CreditAmount = 7.25;
  rows.push_back(NewRow(QStringLiteral("1002"), QStringLiteral("银行"), 3.0, 4.0));
  ASSERT_TRUE(ModSummary::SaveSummary(Header(QStringLiteral("T'1"), QStringLiteral("新'内容")), rows));

  // 5501 keeps the first place because its row was updated and not deleted and inserted anew. The
  // Unchanged rows show the new content as well, since their explanation follows the header.
  EXPECT_EQ(Loaded(QStringLiteral("T'1")),
            (QStringList{QStringLiteral("T'1|新'内容"), QStringLiteral("5501|0|7.25|新'内容"),
                         QStringLiteral("1001|0|0|新'内容"), QStringLiteral("8888|0|120.5|新'内容"),
                         QStringLiteral("1002|3|4|新'内容")}));
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_Summary")), 1);
  // The unchanged row was not written over.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccount WHERE ID = ? AND SMR_AccountName = '改过'"),
                  {ids[2]}),
            1);
}

TEST_F(VoucherTemplateTest, ASaveWithARowTheDatabaseRefusesLeavesTheTemplateAsItWas) {
  SaveSample();
  // The trigger refuses code 6666 alone. In the first case 1001 is therefore accepted before the
  // failure, and only a rollback can remove it again.
  Exec(QStringLiteral("CREATE TRIGGER RefuseBad BEFORE INSERT ON tbl_SummaryAccount WHEN new.SMR_AccountCode = '6666' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  // The changed row needs a trigger of its own, as a Modified row is written by an update that the
  // insert trigger does not see.
  Exec(QStringLiteral("CREATE TRIGGER RefuseBadUpdate BEFORE UPDATE ON tbl_SummaryAccount WHEN new.SMR_AccountCode = "
                      "'6666' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  const qint64 firstRow = RowIds(QStringLiteral("T'1")).front();
  Row modified = NewRow(QStringLiteral("6666"), QStringLiteral("坏"), 1.0, std::nullopt);
  modified.ID = firstRow;
  modified.RowStatus = Status::Modified;

  // Each case also passes the new content 改. Finding kSample afterwards proves that the header
  // change was undone together with the rows.
  const struct {
    const char* what;
    const char* id;
    std::vector<Row> rows;
  } cases[] = {
      {"a new template with a refused row", "N'2", {NewRow(QStringLiteral("1001"), QStringLiteral("现金"), 1.0, {}),
                                                    NewRow(QStringLiteral("6666"), QStringLiteral("坏"), 1.0, {})}},
      {"a stored template with a refused new row", "T'1", {NewRow(QStringLiteral("6666"), QStringLiteral("坏"), 1.0, {})}},
      {"a stored template with a refused changed row", "T'1", {modified}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(ModSummary::SaveSummary(Header(QString::fromUtf8(c.id), QStringLiteral("改")), c.rows));
    EXPECT_EQ(Loaded(QStringLiteral("T'1")), kSample);
    EXPECT_EQ(Loaded(QStringLiteral("N'2")), QStringList{QStringLiteral("<none>")});
    // This counts the rows of all templates, so rows left under N'2 without a header would be
    // noticed, which Loaded alone would not show.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccount")), 3);
  }
  EXPECT_TRUE(prompter.Texts().isEmpty());  // the editor words the failure
}

TEST_F(VoucherTemplateTest, DeletingTakesTheRowsOfThatTemplateOnlyOrNothingAtAll) {
  SaveSample();
  ASSERT_TRUE(ModSummary::SaveSummary(Header(QStringLiteral("K"), QStringLiteral("留")),
                                      {NewRow(QStringLiteral("1001"), QStringLiteral("现金"), 5.0, {})}));

  // Just the last of the three rows is refused, so the others may already be deleted when the
  // statement fails. Everything, header included, must come back.
  Exec(QStringLiteral("CREATE TRIGGER RefuseDelete BEFORE DELETE ON tbl_SummaryAccount WHEN old.SMR_AccountCode = '8888' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  EXPECT_FALSE(ModSummary::DeleteSummary(QStringLiteral("T'1")));
  EXPECT_EQ(Loaded(QStringLiteral("T'1")), kSample);
  Exec(QStringLiteral("DROP TRIGGER RefuseDelete"));

  // Described before the delete, so that the later comparison covers the header and the row of the
  // other template.
  const QStringList kept = Loaded(QStringLiteral("K"));
  ASSERT_TRUE(ModSummary::DeleteSummary(QStringLiteral("T'1")));
  EXPECT_EQ(Loaded(QStringLiteral("T'1")), QStringList{QStringLiteral("<none>")});
  EXPECT_EQ(ModSummary::SummaryHasAccounts(QStringLiteral("T'1")), false);
  EXPECT_EQ(Loaded(QStringLiteral("K")), kept);

  // Nothing left to delete, and a template without rows.
  EXPECT_TRUE(ModSummary::DeleteSummary(QStringLiteral("T'1")));
  // Deleting an id that has nothing stored counts as success here. The simple template store
  // differs: its delete answers false when no row matches.
  ASSERT_TRUE(ModSummary::SaveSummary(Header(QStringLiteral("空"), QStringLiteral("无行"))));
  EXPECT_TRUE(ModSummary::DeleteSummary(QStringLiteral("空")));
  EXPECT_EQ(ModSummary::SummaryExists(QStringLiteral("空")), false);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(VoucherTemplateTest, AWriteKilledAtAnyStepLeavesTheOldTemplateOrTheNewOne) {
  SaveSample();
  // Closed because the runs below open the set themselves, and so does each check after a kill.
  Database::CloseConnection();
  const auto open = [] { ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009)); };
  const auto rewrite = [] {
    // The one row passed is New and the three stored rows are not mentioned. Rows left out of a
    // save stay stored, so the finished template has four rows.
    ModSummary::SaveSummary(Header(QStringLiteral("T'1"), QStringLiteral("新")),
                            {NewRow(QStringLiteral("1002"), QStringLiteral("银行"), 1.0, {})});
  };
  const auto remove = [] { ModSummary::DeleteSummary(QStringLiteral("T'1")); };
  // The order of the cases matters: the delete works on the template as the finished save left it,
  // which is why the old state is read again for each case.
  const struct {
    const char* what;
    std::function<void()> work;
    const char* step;
    QStringList after;
  } cases[] = {
      {"save", rewrite, "voucher template: header written",
       {QStringLiteral("T'1|新"), QStringLiteral("5502|120.5|0|新"), QStringLiteral("1001|0|0|新"),
        QStringLiteral("8888|0|120.5|新"), QStringLiteral("1002|1|0|新")}},
      {"delete", remove, "voucher template: header deleted", {QStringLiteral("<none>")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open();
    const QStringList before = Loaded(QStringLiteral("T'1"));
    Database::CloseConnection();
    // The first function is empty because nothing has to be prepared between runs. The last one is
    // given the name of the step at which the run was killed and must find the old template,
    // although the header had already been written or deleted by then.
    const QStringList steps = KillAtEveryStep(
        [] {},
        [&] {
          open();
          c.work();
        },
        [&](const QString& step) {
          open();
          EXPECT_EQ(Loaded(QStringLiteral("T'1")), before) << step.toStdString();
          Database::CloseConnection();
        });
    // The exact list of steps is compared. If a step were renamed or no longer reached, the loop
    // would have tested something else, and this line reports it.
    EXPECT_EQ(steps, QStringList{QString::fromUtf8(c.step)});
    // The run that was not killed stored the whole change.
    open();
    EXPECT_EQ(Loaded(QStringLiteral("T'1")), c.after);
    Database::CloseConnection();
  }
  open();
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccount")), 0);
}

// ---- older year files ----------------------------------------------------------------------

class OlderYearFileTemplatesTest : public TempProgramFolder {};

TEST_F(OlderYearFileTemplatesTest, GetsTheTemplateTablesWhenOpened) {
  // The file is made at version 14, from before the template tables existed. The fixture opens no
  // demo set, so this file is the one under test.
  MakeSetFileAtVersion(QStringLiteral("旧账"), 2009, 14);
  // Opening is the step that brings the file up to date. Both stores are used straight afterwards
  // with no other preparation, and must work as they do in a new file.
  ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("旧账"), 2009));
  ClsSummaryAccountant simple = Simple(QStringLiteral("旧'年"), 3, QStringLiteral("1001"), QStringLiteral("1002"));
  ASSERT_TRUE(ModSummaryAccountant::InsertSummaryAccountant(simple));
  EXPECT_EQ(Found(QStringLiteral("旧'年")), Describe(simple));
  ASSERT_TRUE(ModSummary::SaveSummary(Header(QStringLiteral("T'1"), QStringLiteral("月末'结转' 100%")), SampleRows()));
  EXPECT_EQ(Loaded(QStringLiteral("T'1")), kSample);
}

}  // namespace
