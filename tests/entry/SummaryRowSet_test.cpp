// The voucher template editor without its window: the rows as they are read (stored order, rows of
// accounts gone from the chart left out, a blank row last), what an amount cell and an account
// pick accept, the checks and the one-transaction save, and the two writes that happen at once (a
// row deleted, an account stored by F7) keeping every other row's unsaved edits.

#include <gtest/gtest.h>

#include "data/Database.h"
#include "entry/ClsSummary.h"
#include "entry/SummaryEditing.h"
#include "entry/SummaryRowSet.h"
#include "entry/SummaryStore.h"
#include "entry/TemplateSamples.h"

namespace {

using Side = SummaryRowSet::Side;
using Status = SummaryAccountRow::Status;
using TemplateSamples::StoredVoucherRows;

// A value outside the three cases falls through to a null QString, so its row would end in a bare
// "|" and match no expected text.
QString StatusText(Status status) {
  switch (status) {
    case Status::Unchanged: return QStringLiteral("U");
    case Status::Modified: return QStringLiteral("M");
    case Status::New: return QStringLiteral("N");
  }
  return QString();
}

// Each row as "code|name|debit|credit|status", the blank row included.
QStringList Describe(const SummaryRowSet& rows) {
  // Amounts go through AmountText, so they are compared in the form shown: a stored 250.5 reads
  // "250.50" and an empty amount leaves its field empty.
  QStringList text;
  for (int i = 0; i < rows.Count(); ++i) {
    // ChartName is used, not AccountName. The name stored with the row can differ from it, as 旧名
    // does from 现金 for 1001, and has to be checked on its own.
    text << QStringList{rows.At(i).AccountCode, rows.At(i).ChartName, rows.AmountText(i, Side::Debit),
                        rows.AmountText(i, Side::Credit), StatusText(rows.At(i).RowStatus)}
                .join(QLatin1Char('|'));
  }
  return text;
}

class SummaryRowSetTest : public TemplateSetTest {
 protected:
  // A failed query and a result without a value both come back as the empty string. A test that
  // wants to prove a row exists must therefore expect a text that is not empty.
  static QString Value(const QString& sql, const DbParams& params = {}) {
    const std::optional<DbValue> value = Database::GetValue(sql, params);
    return value && value->HasValue() ? value->ToString() : QString();
  }
  // The template T'1 "月末'结转" stored with 1001 (debit 100), 1002 (credit 250.5) and 550204 (no
  // amount), in that order; a row 1009 of another template in between.
  static void StoreSample() {
    // The doubled apostrophes are SQL escapes, so the stored id is T'1. X is a second template
    // that no load, save or delete of T'1 may touch.
    Exec(QStringLiteral("INSERT INTO tbl_Summary (SMR_ID, SMR_Content) VALUES ('T''1', '月末''结转'), ('X', '别的')"));
    // The X row sits between rows of T'1, so a read that ignored the template id would show 1009
    // as its second row. The name 旧名 differs on purpose from the chart's name for 1001.
    Exec(QStringLiteral("INSERT INTO tbl_SummaryAccount (SMR_ID, SMR_AccountCode, SMR_AccountName, SMR_DebitAmount, "
                        "SMR_CreditAmount) VALUES ('T''1', '1001', '旧名', 100, NULL), ('X', '1009', '其他', 1, NULL), "
                        "('T''1', '1002', '银行存款', NULL, 250.5), ('T''1', '550204', '办公费', NULL, NULL)"));
  }

  // The apostrophe in the id would break a statement that pasted it in without escaping or
  // binding.
  const QString kId = QStringLiteral("T'1");
  // This is what Describe gives straight after StoreSample and Load. 550204 has neither amount,
  // hence its two empty fields, and the blank row counts as New although there is nothing in it to
  // store.
  const QStringList kSample{QStringLiteral("1001|现金|100.00||U"), QStringLiteral("1002|银行存款||250.50|U"),
                            QStringLiteral("550204|办公费|||U"), QStringLiteral("||||N")};
};

TEST_F(SummaryRowSetTest, RowsComeInStoredOrderWithTheChartsNameAndABlankRowLast) {
  StoreSample();
  // A row whose account has left the chart is not shown.
  Exec(QStringLiteral("INSERT INTO tbl_SummaryAccount (SMR_ID, SMR_AccountCode, SMR_AccountName) VALUES ('T''1', "
                      "'8888', '已删')"));
  SummaryRowSet rows;
  // A set that was never loaded already holds the blank row, so index 0 exists before any account
  // is picked.
  EXPECT_EQ(Describe(rows), QStringList{QStringLiteral("||||N")});
  ASSERT_TRUE(rows.Load(kId));
  EXPECT_EQ(Describe(rows), kSample);
  EXPECT_EQ(rows.At(0).AccountName, QStringLiteral("旧名"));  // the stored name goes back as it was
  EXPECT_TRUE(rows.HasStoredRows());
  EXPECT_FALSE(rows.HasChanges());
  // A template that is not stored shows the blank row only.
  ASSERT_TRUE(rows.Load(QStringLiteral("-00-00-")));
  // Load answers true for an unknown id, since finding no rows is not a failure. The three sample
  // rows loaded before must be gone, not mixed with the new result.
  EXPECT_EQ(Describe(rows), QStringList{QStringLiteral("||||N")});
  EXPECT_FALSE(rows.HasAccounts());
  EXPECT_FALSE(rows.HasStoredRows());
}

TEST_F(SummaryRowSetTest, AnAmountCellTakesANumberToTheCentAndRefusesEverythingElse) {
  // As doubles, 1.005 and 2.675 lie slightly below their decimal values, so rounding the exact
  // binary value would give 1.00 and 2.67. Expecting 1.01 and 2.68 asks for rounding by the
  // decimal digits typed. Surrounding blanks and the thousands comma are accepted, but "12abc" is
  // refused whole and not cut to 12.
  const struct {
    const char* typed;
    std::optional<double> taken;
  } cases[] = {
      {"100", 100.0},         {" 1,234.5 ", 1234.5}, {"0", 0.0},   {"-12.5", -12.5},   {"1.005", 1.01},
      {"2.675", 2.68},        {"", std::nullopt},    {"  ", std::nullopt}, {"abc", std::nullopt},
      {"12abc", std::nullopt}, {"-", std::nullopt},  {"1e20", std::nullopt}, {"99999999999.99", 99999999999.99},
  };
  for (const auto& c : cases) {
    // The comparison is between optionals, so a refused text (no value) can't pass for an accepted
    // 0.
    EXPECT_EQ(SummaryRowSet::ReadAmount(QString::fromUtf8(c.typed)), c.taken) << c.typed;
  }
}

// SetAmount answers whether the text was accepted, not whether the row changed: "100.00" over a
// stored 100 gives true and leaves the row Unchanged. Empty text is refused too, so it does not
// clear a cell.
TEST_F(SummaryRowSetTest, EveryAcceptedAmountChangeMarksTheRowAndARefusedOneKeepsTheOldValue) {
  StoreSample();
  SummaryRowSet rows;
  ASSERT_TRUE(rows.Load(kId));
  // Refused: the old value stays and nothing counts as changed.
  EXPECT_FALSE(rows.SetAmount(0, Side::Debit, QString()));
  EXPECT_FALSE(rows.SetAmount(0, Side::Debit, QStringLiteral("abc")));
  // The same value again is no change.
  EXPECT_TRUE(rows.SetAmount(0, Side::Debit, QStringLiteral("100.00")));
  EXPECT_EQ(Describe(rows), kSample);
  EXPECT_FALSE(rows.HasChanges());

  // An amount edit alone is a change to save.
  EXPECT_TRUE(rows.SetAmount(1, Side::Debit, QStringLiteral("7.5")));
  EXPECT_TRUE(rows.HasChanges());
  EXPECT_EQ(rows.At(1).RowStatus, Status::Modified);
  EXPECT_EQ(rows.AmountText(1, Side::Debit), QStringLiteral("7.50"));
  // The status is kept per row, so the edit in row 1 must not mark its neighbour, or a save would
  // write a row that nobody changed.
  EXPECT_EQ(rows.At(0).RowStatus, Status::Unchanged);
}

TEST_F(SummaryRowSetTest, AnAccountIsPlacedOnceAndOnlyWhenItIsALeafOfTheChart) {
  StoreSample();
  SummaryRowSet rows;
  ASSERT_TRUE(rows.Load(kId));
  // 1009 is placed before the cases run, so that one of the two duplicate cases meets a row that
  // exists in memory and not in the database.
  ASSERT_TRUE(SummaryEditing::PlaceAccount(rows, QStringLiteral("1009"), QStringLiteral("其他货币资金")));
  // Two rules are tried here. A code already in the set is refused whether its row is stored or
  // not, and a code that is no leaf is refused with the code in the message. 5502 has 550201 below
  // it; an unknown 9999 gets the same wording.
  const struct {
    const char* code;
    const char* message;  // "" when placed
  } cases[] = {
      {"1001", "该科目已存在，请重新选择。"},  // a stored row
      {"1009", "该科目已存在，请重新选择。"},  // a row not stored yet
      {"5502", "5502科目代码不是最子级科目，请重新输入。"},
      {"55020", "55020科目代码不是最子级科目，请重新输入。"},
      {"9999", "9999科目代码不是最子级科目，请重新输入。"},
      {"550201", ""},
  };
  for (const auto& c : cases) {
    prompter.Clear();
    // The name comes from the caller and is shown as given: 550201 is listed below as 名, which
    // shows that placing an account does not look its name up again.
    const bool placed = SummaryEditing::PlaceAccount(rows, QString::fromLatin1(c.code), QStringLiteral("名"));
    EXPECT_EQ(placed, *c.message == '\0') << c.code;
    EXPECT_EQ(prompter.Texts(), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{}) << c.code;
    // front() needs at least one message, so the icon is checked just for the cases that expect a
    // refusal.
    if (*c.message) {
      EXPECT_EQ(prompter.Messages().front().icon, Msg::Exclamation) << c.code;
    }
  }
  // mid(3) skips the three stored rows. What follows proves that the five refused picks left no
  // row behind and that the blank row moved back to the end after each accepted one.
  EXPECT_EQ(Describe(rows).mid(3), (QStringList{QStringLiteral("1009|其他货币资金|||N"), QStringLiteral("550201|名|||N"),
                                                QStringLiteral("||||N")}));
  EXPECT_TRUE(rows.HasUnsavedAccounts());
}

TEST_F(SummaryRowSetTest, AmountsTypedIntoTheBlankRowGoWithTheAccountPickedForIt) {
  SummaryRowSet rows;
  // Index 0 is the blank row here. Its amount is accepted before it has an account, yet
  // HasAccounts stays false because it looks for an account, not for amounts.
  ASSERT_TRUE(rows.SetAmount(0, Side::Credit, QStringLiteral("30")));
  EXPECT_FALSE(rows.HasAccounts());
  // The pick fills the blank row itself instead of appending a row, which is why the 30 typed
  // earlier stays with 1001. A new blank row without amounts follows.
  ASSERT_TRUE(SummaryEditing::PlaceAccount(rows, QStringLiteral("1001"), QStringLiteral("现金")));
  EXPECT_EQ(Describe(rows), (QStringList{QStringLiteral("1001|现金||30.00|N"), QStringLiteral("||||N")}));
}

// ---- 保存 ---------------------------------------------------------------------------------------

TEST_F(SummaryRowSetTest, ANewTemplateIsSavedWithItsRowsInTheOrderTheyWerePicked) {
  // 550204 is picked before 1001, so a save or read that sorted by code would show up as a swapped
  // order.
  SummaryRowSet rows;
  ASSERT_TRUE(SummaryEditing::PlaceAccount(rows, QStringLiteral("550204"), QStringLiteral("办公费")));
  ASSERT_TRUE(SummaryEditing::PlaceAccount(rows, QStringLiteral("1001"), QStringLiteral("现金")));
  ASSERT_TRUE(rows.SetAmount(0, Side::Debit, QStringLiteral("100")));
  ASSERT_TRUE(rows.SetAmount(1, Side::Credit, QStringLiteral("0")));

  // The id and the content carry outer blanks that the save must trim, since the queries below
  // look for exactly A'1 and 付'办公费. The last value, true, demands that the id is not in use yet.
  const SummaryEditing::SaveResult result =
      SummaryEditing::Save({QStringLiteral(" A'1 "), QStringLiteral(" 付'办公费 "), true}, rows);
  ASSERT_EQ(result.Outcome, SummaryEditing::SaveOutcome::Saved);
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
  EXPECT_EQ(Value(QStringLiteral("SELECT SMR_Content FROM tbl_Summary WHERE SMR_ID = 'A''1'")),
            QStringLiteral("付'办公费"));
  // The credit typed as 0 is stored empty, so 1001 reads back as "1001||" and not "1001||0".
  EXPECT_EQ(StoredVoucherRows(QStringLiteral("A'1")), (QStringList{QStringLiteral("550204|100|"), QStringLiteral("1001||")}));
  // The rows were read back: a second save writes nothing twice.
  EXPECT_EQ(Describe(rows), (QStringList{QStringLiteral("550204|办公费|100.00||U"), QStringLiteral("1001|现金|||U"),
                                         QStringLiteral("||||N")}));
  // The id exists by now, so the last value has to be false; with true the save would be refused
  // as a duplicate.
  ASSERT_EQ(SummaryEditing::Save({QStringLiteral("A'1"), QStringLiteral("新内容"), false}, rows).Outcome,
            SummaryEditing::SaveOutcome::Saved);
  // After the first save the rows count as Unchanged. Had they stayed New, this second save would
  // have inserted them again and left four rows.
  EXPECT_EQ(StoredVoucherRows(QStringLiteral("A'1")).size(), 2);
  EXPECT_EQ(Value(QStringLiteral("SELECT SMR_Content FROM tbl_Summary WHERE SMR_ID = 'A''1'")), QStringLiteral("新内容"));
}

TEST_F(SummaryRowSetTest, ASaveIsRefusedWithItsMessageAndFocusAndWritesNothing) {
  StoreSample();
  // The cases also fix the order of the checks. With "'" as both id and content the focus goes to
  // Content, so the content is checked before the characters of the id. "t'1" collides with the
  // stored T'1 because ids are compared ignoring case. A lone apostrophe is refused although A'1
  // is a valid id.
  const struct {
    const char* id;
    const char* content;
    // When true, an id that is already stored is a reason to refuse. It does not switch off the
    // other checks: "%" is refused with false as well.
    bool idMustBeFree;
    bool withAccount;
    const char* message;
    SummaryEditing::Field focus;
  } cases[] = {
      {" ", "内容", true, true, "请输入模板编号。", SummaryEditing::Field::Id},
      {"B1", "  ", true, true, "请输入模板内容。", SummaryEditing::Field::Content},
      {"B1", " % ", true, true, "不能输入特殊字符。", SummaryEditing::Field::Content},
      {"'", "'", true, true, "不能输入特殊字符。", SummaryEditing::Field::Content},
      {"'", "内容", true, true, "不能输入特殊字符。", SummaryEditing::Field::Id},
      {"%", "内容", false, true, "不能输入特殊字符。", SummaryEditing::Field::Id},
      {"t'1", "内容", true, true, "该模板编号已存在，请重新输入。", SummaryEditing::Field::Id},
      {"B1", "内容", true, false, " 请选择科目！", SummaryEditing::Field::None},
      {"T'1", "内容", false, false, " 请选择科目！", SummaryEditing::Field::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    SummaryRowSet rows;
    if (c.withAccount) {
      ASSERT_TRUE(SummaryEditing::PlaceAccount(rows, QStringLiteral("1001"), QStringLiteral("现金")));
    }
    // Cleared after the account is placed, so that the texts compared below come from Save alone.
    prompter.Clear();
    const SummaryEditing::SaveResult result =
        SummaryEditing::Save({QString::fromUtf8(c.id), QString::fromUtf8(c.content), c.idMustBeFree}, rows);
    EXPECT_EQ(result.Outcome, SummaryEditing::SaveOutcome::Refused);
    EXPECT_EQ(result.Focus, c.focus);
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(prompter.Messages().front().icon, Msg::Exclamation);
    // StoreSample leaves two templates. The count shows that no template was added, and the
    // content query after it catches an overwrite, which the last case would cause if it wrote its
    // header before checking the rows.
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM tbl_Summary")), QStringLiteral("2"));
    EXPECT_EQ(Value(QStringLiteral("SELECT SMR_Content FROM tbl_Summary WHERE SMR_ID = 'T''1'")),
              QStringLiteral("月末'结转"));
    // Four is the three rows of T'1 plus the one of X.
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccount")), QStringLiteral("4"));
  }
}

TEST_F(SummaryRowSetTest, AFailedSaveKeepsEveryEditToSaveAgain) {
  StoreSample();
  SummaryRowSet rows;
  ASSERT_TRUE(rows.Load(kId));
  // The set now holds one Modified row (550204) and one New row (1009), so the save needs both an
  // update and an insert.
  ASSERT_TRUE(rows.SetAmount(2, Side::Credit, QStringLiteral("5")));
  ASSERT_TRUE(SummaryEditing::PlaceAccount(rows, QStringLiteral("1009"), QStringLiteral("其他货币资金")));
  const QStringList edited = Describe(rows);
  // The trigger refuses inserts alone. The new content and the update of 550204 are still accepted
  // by the database, so they can stay out of it only if the whole save is rolled back.
  Exec(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON tbl_SummaryAccount BEGIN SELECT RAISE(ABORT, 'x'); END"));

  EXPECT_EQ(SummaryEditing::Save({kId, QStringLiteral("改"), false}, rows).Outcome,
            SummaryEditing::SaveOutcome::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存失败，请重试。")});
  // The comparison includes the status letters. If the failed save had already reset them to U,
  // the retry would pass over 550204 and 1009 and lose both.
  EXPECT_EQ(Describe(rows), edited);
  EXPECT_TRUE(rows.HasChanges());
  EXPECT_EQ(StoredVoucherRows(kId), (QStringList{QStringLiteral("1001|100|"), QStringLiteral("1002||250.5"),
                                      QStringLiteral("550204||")}));
  EXPECT_EQ(Value(QStringLiteral("SELECT SMR_Content FROM tbl_Summary WHERE SMR_ID = 'T''1'")),
            QStringLiteral("月末'结转"));

  Exec(QStringLiteral("DROP TRIGGER Refuse"));
  prompter.Clear();
  // The retry works on the same set with nothing typed again. 550204 is updated in place and 1009
  // goes behind the stored rows.
  ASSERT_EQ(SummaryEditing::Save({kId, QStringLiteral("改"), false}, rows).Outcome,
            SummaryEditing::SaveOutcome::Saved);
  EXPECT_EQ(StoredVoucherRows(kId), (QStringList{QStringLiteral("1001|100|"), QStringLiteral("1002||250.5"),
                                      QStringLiteral("550204||5"), QStringLiteral("1009||")}));
}

// ---- writes at once -----------------------------------------------------------------------------

TEST_F(SummaryRowSetTest, DeletingARowWritesAtOnceAndKeepsTheOtherRowsEdits) {
  StoreSample();
  SummaryRowSet rows;
  ASSERT_TRUE(rows.Load(kId));
  ASSERT_TRUE(rows.SetAmount(0, Side::Credit, QStringLiteral("8")));
  // This edit must disappear with its row and not bring 1002 back as unsaved work when the rows
  // are read again.
  ASSERT_TRUE(rows.SetAmount(1, Side::Debit, QStringLiteral("9")));  // the row to delete
  ASSERT_TRUE(SummaryEditing::PlaceAccount(rows, QStringLiteral("1009"), QStringLiteral("其他货币资金")));
  ASSERT_TRUE(rows.SetAmount(4, Side::Debit, QStringLiteral("3")));  // the blank row

  prompter.Answer(Msg::OK);
  EXPECT_EQ(SummaryEditing::DeleteRow(rows, 1, kId), SummaryEditing::DeleteOutcome::Deleted);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Texts().front(), QStringLiteral("确定删除 1002 吗？"));
  EXPECT_EQ(prompter.Messages().front().buttons, Msg::OKCancel);
  EXPECT_EQ(prompter.Messages().front().icon, Msg::Question);
  // The database has lost 1002 at once, but the credit of 8 on 1001 and the new 1009 are not in
  // it. A delete does not save the other edits along the way.
  EXPECT_EQ(StoredVoucherRows(kId), (QStringList{QStringLiteral("1001|100|"), QStringLiteral("550204||")}));
  // The unsaved work is carried over: 1001 keeps its 8.00 and its M, 1009 stays New, and even the
  // 3.00 typed into the blank row survives.
  EXPECT_EQ(Describe(rows), (QStringList{QStringLiteral("1001|现金|100.00|8.00|M"), QStringLiteral("550204|办公费|||U"),
                                         QStringLiteral("1009|其他货币资金|||N"), QStringLiteral("||3.00||N")}));
  EXPECT_TRUE(rows.HasChanges());
  ASSERT_EQ(SummaryEditing::Save({kId, QStringLiteral("月末'结转"), false}, rows).Outcome,
            SummaryEditing::SaveOutcome::Saved);
  // The 3.00 of the blank row is not stored, since that row has no account.
  EXPECT_EQ(StoredVoucherRows(kId), (QStringList{QStringLiteral("1001|100|8"), QStringLiteral("550204||"),
                                      QStringLiteral("1009||")}));
}

TEST_F(SummaryRowSetTest, ADeleteAsksFirstAndSaysWhenThereIsNothingItCanDelete) {
  StoreSample();
  SummaryRowSet rows;
  ASSERT_TRUE(rows.Load(kId));
  ASSERT_TRUE(SummaryEditing::PlaceAccount(rows, QStringLiteral("1009"), QStringLiteral("其他货币资金")));

  // The blank row, and a row not stored yet.
  EXPECT_EQ(SummaryEditing::DeleteRow(rows, 4, kId), SummaryEditing::DeleteOutcome::Refused);
  // Rows 3 (1009, not stored) and 4 (blank) have no stored row to delete, so both are refused
  // before any question is asked. The prompter is not cleared between the calls, hence the message
  // twice.
  EXPECT_EQ(SummaryEditing::DeleteRow(rows, 3, kId), SummaryEditing::DeleteOutcome::Refused);
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("请选择一条记录。"), QStringLiteral("请选择一条记录。")}));
  // Cancelled.
  prompter.Clear();
  prompter.Answer(Msg::Cancel);
  EXPECT_EQ(SummaryEditing::DeleteRow(rows, 0, kId), SummaryEditing::DeleteOutcome::Cancelled);
  EXPECT_EQ(StoredVoucherRows(kId).size(), 3);
  // The row is gone already: nothing is deleted, the rows stay as they are.
  Exec(QStringLiteral("DELETE FROM tbl_SummaryAccount WHERE SMR_AccountCode = '1002'"));
  // The rows are described after 1002 was removed behind the set's back, so the set still lists
  // it.
  const QStringList before = Describe(rows);
  prompter.Clear();
  prompter.Answer(Msg::OK);
  // A delete that hits no stored row counts as failed, not as done, and the set is not read again:
  // 1002 stays visible.
  EXPECT_EQ(SummaryEditing::DeleteRow(rows, 1, kId), SummaryEditing::DeleteOutcome::Failed);
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("确定删除 1002 吗？"), QStringLiteral("删除失败，请重试。")}));
  EXPECT_EQ(Describe(rows), before);
  // The database refuses: its own message, then the editor's.
  Exec(QStringLiteral("CREATE TRIGGER Refuse BEFORE DELETE ON tbl_SummaryAccount BEGIN SELECT RAISE(ABORT, 'x'); END"));
  prompter.Clear();
  prompter.Answer(Msg::OK);
  // Here the statement itself is refused, which adds the database message. In the case above the
  // statement ran and merely found nothing, so only the editor's message appeared.
  EXPECT_EQ(SummaryEditing::DeleteRow(rows, 0, kId), SummaryEditing::DeleteOutcome::Failed);
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("确定删除 1001 吗？"),
                                           QStringLiteral("执行数据库操作时程序发生内部错误！"),
                                           QStringLiteral("删除失败，请重试。")}));
  EXPECT_EQ(Describe(rows), before);

  // Nothing at all in an empty grid.
  SummaryRowSet empty;
  prompter.Clear();
  // With no account in the set the answer is Nothing and no message is shown, whereas the blank
  // row of a set that has accounts gives Refused and a message.
  EXPECT_EQ(SummaryEditing::DeleteRow(empty, 0, kId), SummaryEditing::DeleteOutcome::Nothing);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(SummaryRowSetTest, AnAccountStoredAtOnceJoinsTheStoredRowsAndTheEditsStay) {
  StoreSample();
  SummaryRowSet rows;
  ASSERT_TRUE(rows.Load(kId));
  ASSERT_TRUE(rows.SetAmount(0, Side::Debit, QStringLiteral("1")));
  ASSERT_TRUE(SummaryEditing::PlaceAccount(rows, QStringLiteral("1009"), QStringLiteral("其他货币资金")));

  ASSERT_TRUE(SummaryEditing::StoreAccountAtOnce(rows, kId, QStringLiteral("550201"), QStringLiteral("工资")));
  // 1001 still has its stored 100, not the 1 typed before. Storing one account must not write the
  // pending edits of other rows.
  EXPECT_EQ(StoredVoucherRows(kId), (QStringList{QStringLiteral("1001|100|"), QStringLiteral("1002||250.5"),
                                      QStringLiteral("550204||"), QStringLiteral("550201||")}));
  // 550201 comes before 1009 although 1009 was picked first, because stored rows are listed ahead
  // of unsaved ones. It is Unchanged since it is already in the database.
  EXPECT_EQ(Describe(rows), (QStringList{QStringLiteral("1001|现金|1.00||M"), QStringLiteral("1002|银行存款||250.50|U"),
                                         QStringLiteral("550204|办公费|||U"), QStringLiteral("550201|工资|||U"),
                                         QStringLiteral("1009|其他货币资金|||N"), QStringLiteral("||||N")}));
  EXPECT_TRUE(prompter.Texts().isEmpty());

  // An account already in the template, stored or not, is not stored a second time.
  for (const char* code : {"1002", "1009"}) {
    prompter.Clear();
    EXPECT_FALSE(SummaryEditing::StoreAccountAtOnce(rows, kId, QString::fromLatin1(code), QStringLiteral("x")));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("该科目已存在，请重新选择。")});
  }
  // A template with no stored rows must be saved first.
  prompter.Clear();
  SummaryRowSet fresh;
  EXPECT_FALSE(SummaryEditing::StoreAccountAtOnce(fresh, QStringLiteral("新"), QStringLiteral("1001"), QStringLiteral("现金")));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请先保存模板。")});
  // Four is the three sample rows plus 550201; none of the refused calls added one.
  EXPECT_EQ(StoredVoucherRows(kId).size(), 4);
}

TEST_F(SummaryRowSetTest, AChangedRowDeletedElsewhereIsKeptAsARowToStore) {
  StoreSample();
  SummaryRowSet rows;
  ASSERT_TRUE(rows.Load(kId));
  ASSERT_TRUE(rows.SetAmount(1, Side::Debit, QStringLiteral("6")));
  Exec(QStringLiteral("DELETE FROM tbl_SummaryAccount WHERE SMR_AccountCode = '1002'"));
  // The edited row no longer exists in the database, so a plain update would have nothing to hit.
  // Reload turns it into a New row behind the stored ones, with both amounts: the 6 just typed and
  // the 250.50 loaded earlier. DeleteRow differs in that it lets go of an edited row the user
  // chose to delete.
  ASSERT_TRUE(rows.Reload(kId));
  EXPECT_EQ(Describe(rows), (QStringList{QStringLiteral("1001|现金|100.00||U"), QStringLiteral("550204|办公费|||U"),
                                         QStringLiteral("1002|银行存款|6.00|250.50|N"), QStringLiteral("||||N")}));
}

}  // namespace
