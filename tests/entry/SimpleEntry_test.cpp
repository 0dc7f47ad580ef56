// The simple-entry form: its checks (message and where the cursor goes), and its save through the
// voucher store: one voucher of two lines, numbered, dated, written all or nothing.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "data/User.h"
#include "entry/SimpleEntry.h"
#include "entry/TemplateSamples.h"
#include "support/UnreadRows.h"
#include "vouchers/EditorSaveFixture.h"

namespace {

using SimpleEntry::Focus;
using SimpleEntry::Form;
using TemplateSamples::AddSimple;

// Checks the simple-entry form from its single checks up to the stored rows. SetUp leaves a form
// that would save as it stands; tests change it or a copy, call CheckData, CheckDetail,
// CheckVoucher or Save, and compare the messages recorded by prompter with the rows in the tables.
// Plain accounts on both sides take the direct route, while an account that needs details takes
// the route through the two line records. For that route the order matters: accounts and amount
// first, then RefreshMarkers, then FillLines, then the details. The current user is state outside
// the form, so it is set and cleared around each test.
class SimpleEntryTest : public EditorSaveFixture {
 protected:
  void SetUp() override {
    EditorSaveFixture::SetUp();
    // 1999 has a sub-account: not a leaf.
    for (const char* code : {"1999", "199901"}) {
      // 199901 continues the code 1999, which makes 1999 a parent account. The leaf checks below
      // rely on this pair.
      Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD) VALUES (?, ?, 1)"),
           {QString::fromLatin1(code), QStringLiteral("其他")});
    }
    AddSimple(QStringLiteral("提现"), kPayment, QStringLiteral("1001"), QStringLiteral("1002"));
    ClsUser user;
    // This name is expected in VCH_Enter of the saved voucher, which tells it apart from the
    // "admin" of vouchers built by the fixture.
    user.UserName = QStringLiteral("张会计");
    user.UserAuth = ClsUser::Enterer;  // who enters vouchers
    ModCommon::SetCurrentUser(user);
    form.templateContent = QStringLiteral("提现");
    // The date lies in the current period. CheckData refuses 2009-03-01 as outside that period and
    // 2010-01-05 as outside the year.
    form.enterDate = QDate(2009, 1, 20);
    form.explanation = QStringLiteral("提现");
    form.debitAccount = QStringLiteral("1001");
    form.creditAccount = QStringLiteral("1002");
    form.attachment = QStringLiteral("3");
    SimpleEntry::SetAmount(form, QStringLiteral("1,234.50"));
    SimpleEntry::RefreshMarkers(form);
    // Drops whatever the preparation may have said, so that a test can compare the complete list
    // of messages.
    prompter.Clear();
  }
  void TearDown() override {
    // The user is held by ModCommon and not by the fixture object, so it would stay set for the
    // next test in the same process.
    ModCommon::ClearCurrentUser();
    EditorSaveFixture::TearDown();
  }
  // The stored voucher's header and lines, one text each, lines in id order.
  static QStringList Stored() {
    QStringList rows;
    // In SQL a NULL operand makes the whole || chain NULL. The header columns have no coalesce, so
    // a header field left null spoils the text of its row and the comparison fails.
    auto header = Database::GetRecordset(QStringLiteral(
        "SELECT VCH_MasterID || '|' || VCH_BillType || '|' || VCH_No || '|' || VCH_EnterDate || '|' || VCH_Status "
        "|| '|' || VCH_Enter || '|' || VCH_Attachment FROM TBL_BillMaster ORDER BY VCH_MasterID"));
    // A query that fails adds no rows, so it shows up as a difference from the expected list and
    // not as a crash.
    while (header && !header->Eof()) {
      rows << header->Field(0).ToString();
      header->MoveNext();
    }
    // The amounts are printed with two decimals, so 1234.5 reads "1234.50", and a null side reads
    // "0.00" where it would otherwise wipe out the text.
    auto lines = Database::GetRecordset(QStringLiteral(
        "SELECT DTL_MasterId || '|' || DTL_Explanation || '|' || DTL_AccountCode || '|' || "
        "printf('%.2f', coalesce(DTL_DebitAmount, 0)) || '|' || printf('%.2f', coalesce(DTL_CreditAmount, 0)) "
        "FROM TBL_BillDetail ORDER BY rowid"));
    while (lines && !lines->Eof()) {
      rows << lines->Field(0).ToString();
      lines->MoveNext();
    }
    return rows;
  }

  // The two sides picked, an amount typed and "..." pressed, as the window does before details.
  static void Filled(Form& f, const QString& debit, const QString& credit) {
    // Accounts and amount must be set first: RefreshMarkers decides from the accounts which lines
    // need details, and FillLines completes the lines from what the form then holds.
    f.debitAccount = debit;
    f.creditAccount = credit;
    SimpleEntry::SetAmount(f, QStringLiteral("680.00"));
    SimpleEntry::RefreshMarkers(f);
    SimpleEntry::FillLines(f);
  }
  // Another account picked on one side: as the window does, only that side's line is taken from
  // the refreshed form.
  static void Switch(Form& f, int side, const QString& code) {
    (side == 0 ? f.debitAccount : f.creditAccount) = code;
    // The refresh runs on a copy because it works on both lines. Taking back one line keeps the
    // details typed on the other side whatever the refresh does there.
    Form refreshed = f;
    SimpleEntry::RefreshMarkers(refreshed);
    f.lines[side] = refreshed.lines[side];
  }

  Form form;
};

TEST_F(SimpleEntryTest, CheckDataRefusesInOrderWithItsFocus) {
  struct Case {
    const char* what;
    std::function<void(Form&)> change;
    const char* message;
    Focus focus;
  };
  // The first case breaks two rules at once, and the template's message must win, which fixes the
  // order of the checks. An amount counts as missing when it is nothing to the cent: 0.004 rounds
  // to 0.00 and is answered like an empty field. Text that cannot be a number, such as "12x", gets
  // its own message.
  const std::vector<Case> cases = {
      {"no template, whatever the fields", [](Form& f) { f.templateContent.clear(); f.explanation.clear(); },
       "请选择业务。", Focus::None},
      {"blank explanation", [](Form& f) { f.explanation = QStringLiteral("  "); }, "请输入摘要。", Focus::None},
      {"zero amount", [](Form& f) { f.amount = QStringLiteral("0.00"); }, "请输入金额。", Focus::Amount},
      {"empty amount", [](Form& f) { f.amount.clear(); }, "请输入金额。", Focus::Amount},
      {"amount below the cent", [](Form& f) { f.amount = QStringLiteral("0.004"); }, "请输入金额。", Focus::Amount},
      {"amount beginning with a separator", [](Form& f) { f.amount = QStringLiteral(",5"); }, "请输入金额。",
       Focus::Amount},
      {"amount that is no number", [](Form& f) { f.amount = QStringLiteral("12x"); }, "金额必须输入数字。",
       Focus::Amount},
      {"open period that is not the current one", [](Form& f) { f.enterDate = QDate(2009, 3, 1); },
       "输入的日期不在当前期间", Focus::EnterDate},
      {"date of another year", [](Form& f) { f.enterDate = QDate(2010, 1, 5); }, "只能输入当前会计年度的日期。",
       Focus::EnterDate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form f = form;
    c.change(f);
    prompter.Clear();
    const auto refusal = SimpleEntry::CheckData(f);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->focus, c.focus);
    // The list holds exactly one text, so the check must stop at the first refusal.
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
  }
  // A negative amount is accepted, as are thousands separators and a figure without decimals.
  for (const char* amount : {"-100.00", "1,234.50", "7"}) {
    SCOPED_TRACE(amount);
    Form f = form;
    f.amount = QString::fromLatin1(amount);
    EXPECT_FALSE(SimpleEntry::CheckData(f).has_value());
  }
}

TEST_F(SimpleEntryTest, CheckDetailRefusesInOrderWithItsFocus) {
  struct Case {
    const char* what;
    SimpleEntry::LineRecord line;
    const char* message;  // nullptr: the line passes
    Focus focus;
  };
  // Builds a line with a debit amount and no credit, which is why the refusals below point to the
  // debit side's button.
  const auto line = [](const char* code, const char* debit) {
    SimpleEntry::LineRecord r;
    r.explanation = QStringLiteral("付款");
    r.accountCode = QString::fromLatin1(code);
    r.debit = QString::fromLatin1(debit);
    return r;
  };
  SimpleEntry::LineRecord noExplanation = line("1001", "5");
  noExplanation.explanation.clear();
  // Each of these lines satisfies one requirement more than its counterpart in the table. 1991
  // asks for a currency amount. 1993 asks for a party and then a business number, so withParty
  // still fails and only complete passes.
  SimpleEntry::LineRecord withCurrency = line("1991", "5");
  withCurrency.currencyDebit = 1;
  SimpleEntry::LineRecord withParty = line("1993", "5");
  withParty.customerId = QStringLiteral("K1");
  SimpleEntry::LineRecord complete = withParty;
  complete.businessNo = QStringLiteral("B-1");
  // The cases follow the order of the checks: explanation and account present, account known,
  // account a leaf, amount given, then the details its account asks for. A line with nothing in it
  // passes, but one with an account and no explanation does not. A missing amount sends the cursor
  // to the amount field, the other refusals to the debit side's button.
  const std::vector<Case> cases = {
      {"empty line", {}, nullptr, Focus::None},
      {"no explanation", noExplanation, "请输入辅助核算。", Focus::DebitDetailButton},
      {"no account", line("", "5"), "请输入辅助核算。", Focus::DebitDetailButton},
      {"unknown account", line("9999", "5"), "该科目代码不存在，请重新输入。", Focus::DebitDetailButton},
      {"not a leaf", line("1999", "5"), "1999科目代码不是最子级科目，请重新输入。", Focus::DebitDetailButton},
      {"no amount", line("1001", ""), "请输入金额。", Focus::Amount},
      {"foreign currency missing", line("1991", "5"), "科目美元存款按外币核算，请输入辅助核算的外币金额。",
       Focus::DebitDetailButton},
      {"foreign currency given", withCurrency, nullptr, Focus::None},
      {"quantity missing", line("1992", "5"), "科目库存商品按数量核算，请输入辅助核算的数量。",
       Focus::DebitDetailButton},
      {"party missing", line("1993", "5"),
       "科目应收账款按往来单位或个人核算，请输入辅助核算的往来单位或个人（点击该科目右边的“...”输入）。",
       Focus::DebitDetailButton},
      {"business number missing", withParty, "科目应收账款按项目核算，请输入辅助核算的业务编号。",
       Focus::DebitDetailButton},
      {"department missing", line("1994", "5"), "科目部门费用按部门核算，请输入辅助核算的部门代码。",
       Focus::DebitDetailButton},
      {"clerk missing", line("1995", "5"), "科目职员借款按职员核算，请输入辅助核算的职员代码。",
       Focus::DebitDetailButton},
      {"project missing", line("1996", "5"), "科目在建工程按项目核算，请输入辅助核算的项目代码。",
       Focus::DebitDetailButton},
      {"complete current-account line", complete, nullptr, Focus::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form f;
    f.lines[0] = c.line;
    prompter.Clear();
    ClsBillDetail detail;
    detail.SetExplanation(c.line.explanation);
    detail.SetAccountCode(c.line.accountCode);
    // A text that gives no amount becomes 0, so the "no amount" case reaches the check as a zero
    // debit.
    detail.SetDebitAmount(SimpleEntry::ReadAmount(c.line.debit).value_or(0));
    detail.SetCurrencyDebit(c.line.currencyDebit);
    detail.SetCustomerID(c.line.customerId);
    // A missing business number is handed over as a database null and not as an empty string.
    detail.SetMasterNewNo(c.line.businessNo.isEmpty() ? DbValue::Null() : DbValue(c.line.businessNo));
    const auto refusal = SimpleEntry::CheckDetail(detail);
    if (!c.message) {
      EXPECT_FALSE(refusal.has_value()) << (refusal ? refusal->message.toStdString() : "");
      continue;
    }
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->message, QString::fromUtf8(c.message));
    EXPECT_EQ(refusal->focus, c.focus);
    // The refusal's message must also have been shown, and shown once.
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
  }
}

TEST_F(SimpleEntryTest, CheckVoucherComparesTotalsToTheCent) {
  struct Case {
    double debit;
    double credit;
    const char* message;
  };
  // 0.1 + 0.2 gives 0.30000000000000004 in binary floating point, so a plain comparison with 0.3
  // would call the voucher unbalanced; to the cent both are 0.30. A difference of one cent is
  // refused. In the third case the sides are equal, so the refusal comes from the size alone.
  const std::vector<Case> cases = {
      {0.1 + 0.2, 0.3, nullptr},
      {100, 100.01, "借贷金额不相等，请核对。"},
      {1e12 + 1, 1e12 + 1, "凭证金额过大,系统不支持。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.debit);
    ClsBillMaster bill = Voucher(1, kPayment, 1, QDate(2009, 1, 20),
                                 {{.explanation = QStringLiteral("x"), .account = QStringLiteral("1001"), .debit = c.debit},
                                  {.explanation = QStringLiteral("x"), .account = QStringLiteral("1002"), .credit = c.credit}});
    prompter.Clear();
    const auto refusal = SimpleEntry::CheckVoucher(bill);
    if (!c.message) {
      EXPECT_FALSE(refusal.has_value());
      continue;
    }
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->message, QString::fromUtf8(c.message));
    // Both refusals of a whole voucher send the cursor to the debit side's button, even though no
    // single line is at fault.
    EXPECT_EQ(refusal->focus, Focus::DebitDetailButton);
  }
}

TEST_F(SimpleEntryTest, DirectSaveStoresHeaderAndTwoLinesNumberedInTheMonth) {
  // The arguments give id 7, payment type, number 1 and a date in the same month. The save must
  // therefore take id 7 + 1 = 8 and number 1 + 1 = 2.
  ASSERT_TRUE(ModBill::InsertBill(Voucher(7, kPayment, 1, QDate(2009, 1, 3))));
  const SimpleEntry::SaveResult result = SimpleEntry::Save(form);
  ASSERT_TRUE(result.Saved()) << prompter.Texts().join(QLatin1Char('/')).toStdString();
  EXPECT_EQ(result.masterId, 8);
  EXPECT_EQ(result.no, 2);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存成功。")});
  // The list line shows the amount as typed, separator included, although the form's amount is
  // empty once Save returns.
  EXPECT_EQ(result.listLine, QStringLiteral("业务：提现    金额：1,234.50"));
  EXPECT_EQ(Stored(), (QStringList{QStringLiteral("7|2|1|2009-01-03|0|admin|1"),
                                        QStringLiteral("8|2|2|2009-01-20|0|张会计|3"),
                                        QStringLiteral("7|提现|1001|100.00|0.00"),
                                        QStringLiteral("7|提现|1002|0.00|100.00"),
                                        QStringLiteral("8|提现|1001|1234.50|0.00"),
                                        QStringLiteral("8|提现|1002|0.00|1234.50")}));
  // The direct route writes no ledger rows; the route with line details does, as a later test
  // shows.
  EXPECT_EQ(Count(QStringLiteral("TBL_Business")), 0);
  // Ready for the next voucher: amount and attachment emptied, template, accounts and date kept.
  EXPECT_TRUE(form.amount.isEmpty());
  EXPECT_TRUE(form.attachment.isEmpty());
  EXPECT_EQ(form.debitAccount, QStringLiteral("1001"));
  EXPECT_EQ(form.templateContent, QStringLiteral("提现"));
}

TEST_F(SimpleEntryTest, IdsBeyondSixteenBitsSave) {
  // A signed 16-bit integer ends at 32767. With 40000 stored, the next id is 40001, and it must
  // come through both in the result and in the lines.
  ASSERT_TRUE(ModBill::InsertBill(Voucher(40000, kPayment, 1, QDate(2009, 1, 3))));
  const SimpleEntry::SaveResult result = SimpleEntry::Save(form);
  ASSERT_TRUE(result.Saved()) << prompter.Texts().join(QLatin1Char('/')).toStdString();
  EXPECT_EQ(result.masterId, 40001);
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_MasterId = 40001")), QStringLiteral("2"));
}

TEST_F(SimpleEntryTest, TextsGoInAsTyped) {
  // The template must be stored under the quoted name, because Save looks it up by its content and
  // refuses one it cannot find.
  AddSimple(QStringLiteral("O'Neil's rent"), kPayment, QStringLiteral("1001"), QStringLiteral("1002"));
  form.templateContent = QStringLiteral("O'Neil's rent");
  form.explanation = QStringLiteral("付O'Neil's房租");
  ClsUser user;
  user.UserName = QStringLiteral("d'Arcy");
  user.UserAuth = ClsUser::Enterer;  // who enters vouchers
  ModCommon::SetCurrentUser(user);
  ASSERT_TRUE(SimpleEntry::Save(form).Saved()) << prompter.Texts().join(QLatin1Char('/')).toStdString();
  // The count is 2 because the explanation goes to both lines. The text is bound as a parameter,
  // so its quotes need no escaping in the query.
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_Explanation = ?"),
                  {QStringLiteral("付O'Neil's房租")}),
            QStringLiteral("2"));
  EXPECT_EQ(Value(QStringLiteral("SELECT VCH_Enter FROM TBL_BillMaster")), QStringLiteral("d'Arcy"));
}

TEST_F(SimpleEntryTest, RefusalsOfTheDirectRouteWriteNothing) {
  AddSimple(QStringLiteral("同科目"), kPayment, QStringLiteral("1001"), QStringLiteral("1001"));
  struct Case {
    const char* what;
    std::function<void(Form&)> change;
    QString message;
  };
  // The second case needs only its credit account changed, since the form's debit account is 1001
  // already. The third picks 1999, which has 199901 beneath it.
  const std::vector<Case> cases = {
      {"template deleted since it was chosen", [](Form& f) { f.templateContent = QStringLiteral("已删除"); },
       QStringLiteral("业务（已删除）不存在，可能已被删除，请确认。")},
      {"same account on both sides",
       [](Form& f) { f.templateContent = QStringLiteral("同科目"); f.creditAccount = QStringLiteral("1001"); },
       QStringLiteral("科目代码重复，请重新输入。")},
      {"account no longer a leaf", [](Form& f) { f.debitAccount = QStringLiteral("1999"); },
       QStringLiteral("业务（提现）中对应的借方科目或贷方科目不是最明细的科目。\r请先到简易模板里修改这条模板对应的科目。")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form f = form;
    c.change(f);
    // Taken after the change, so the comparison below shows what Save did to the form. A
    // successful save empties the amount; a refused one must leave it.
    const Form before = f;
    prompter.Clear();
    const SimpleEntry::SaveResult result = SimpleEntry::Save(f);
    EXPECT_EQ(result.kind, SimpleEntry::SaveResult::Kind::Refused);
    EXPECT_EQ(prompter.Texts(), QStringList{c.message});
    EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 0);
    EXPECT_EQ(f.amount, before.amount);
    EXPECT_EQ(f.lines[0].debit, before.lines[0].debit);
  }
}

// What a line names read again inside the write: an account or a party whose record cannot be read
// there tells nothing of whether it is gone or what it is kept by. The save fails, stores nothing,
// keeps the form and says which file could not be read and why: never "gone", never passed over.
TEST_F(SimpleEntryTest, AnAccountOrPartyThatCannotBeReadInTheWriteIsSaidAsAReadFailure) {
  AddSimple(QStringLiteral("收款"), kReceipt, QStringLiteral("1001"), QStringLiteral("1993"));
  struct Case {
    const char* what;
    const char* table;
    const char* column;
    const char* row;
    std::function<void(Form&)> prepare;
  };
  const std::vector<Case> cases = {
      // The checks before the write count the chart's codes; the write reads the account itself.
      {"the direct route, an account", "TBL_Account", "ACC_Name", "ACC_Code = '1002'", [](Form&) {}},
      // The checks before the write look only at what the dialog took; the write looks the party up.
      {"the route with line details, a party", "tbl_Customer", "CTM_Id", "CTM_Id = 'K1'",
       [](Form& f) {
         // SetUp filled the form for another template with plain accounts. The lines are cleared
         // and built again in the usual order, so that nothing from the first choice remains in
         // them.
         f.templateContent = QStringLiteral("收款");
         f.creditAccount = QStringLiteral("1993");
         SimpleEntry::ClearLines(f);
         SimpleEntry::SetAmount(f, QStringLiteral("500.00"));
         SimpleEntry::RefreshMarkers(f);
         SimpleEntry::FillLines(f);
         // 1993 asks for a party and a business number. Without both, the checks would refuse the
         // form and the write under test would never be reached.
         f.lines[1].customerId = QStringLiteral("K1");
         f.lines[1].businessNo = QStringLiteral("B1");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form f = form;
    c.prepare(f);
    const Form before = f;
    prompter.Clear();
    // Both are declared outside the block because the unread object must be gone before the second
    // save, while its result and expected text are still compared afterwards.
    SimpleEntry::SaveResult result;
    QString said;
    {
      const UnreadRows unread(QString::fromLatin1(c.table), QString::fromLatin1(c.column), QString::fromLatin1(c.row));
      said = UnreadRows::Said(QStringLiteral("保存失败，请重试。"));
      result = SimpleEntry::Save(f);
    }
    // Failed, not Refused: the form passed its checks, and the trouble arose in the write.
    EXPECT_EQ(result.kind, SimpleEntry::SaveResult::Kind::Failed);
    EXPECT_EQ(prompter.Texts(), QStringList{said});
    EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")) + Count(QStringLiteral("TBL_Business")), 0);
    EXPECT_EQ(f.amount, before.amount);
    EXPECT_EQ(f.lines[1].customerId, before.lines[1].customerId);
    // Readable again, the same form saves.
    prompter.Clear();
    EXPECT_TRUE(SimpleEntry::Save(f).Saved()) << prompter.Texts().join(QLatin1Char('/')).toStdString();
    // Empties the tables for the next case, whose counts must start from 0.
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
    Exec(QStringLiteral("DELETE FROM TBL_Business"));
  }
}

// The year, the period and the voucher type the voucher takes from the set: one that cannot be
// read stores nothing, and only the reader's message is shown.
TEST_F(SimpleEntryTest, ASetQuestionThatCannotBeReadStoresNothingAndSaysItOnce) {
  // The type, the year and the period flag are made unreadable one at a time. The condition "1"
  // holds for every row of the table, whereas the test above names a single row.
  for (const auto& [table, column] : {std::pair{"TBL_AccountWrapInfo", "AWI_BillType"},
                                      std::pair{"TBL_AccountWrapInfo", "AWI_KJND"}, std::pair{"TBL_Range", "Flag"}}) {
    SCOPED_TRACE(column);
    Form f = form;
    prompter.Clear();
    SimpleEntry::SaveResult result;
    {
      const UnreadRows unread(QLatin1String(table), QLatin1String(column), QStringLiteral("1"));
      result = SimpleEntry::Save(f);
    }
    EXPECT_FALSE(result.Saved());
    // One message in the list means that Save adds no failure text of its own after the reader's.
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
    EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")) + Count(QStringLiteral("TBL_Business")), 0);
  }
}

TEST_F(SimpleEntryTest, FailedWriteLeavesNoVoucherAndKeepsTheForm) {
  // The failure is set up before the first voucher goes in. That voucher has two lines and is
  // stored whole, so the lines of the save are the ones that run into it.
  FailAtThirdLine();
  ASSERT_TRUE(ModBill::InsertBill(Voucher(1, kPayment, 1, QDate(2009, 1, 3))));
  const Form before = form;
  const SimpleEntry::SaveResult result = SimpleEntry::Save(form);
  EXPECT_EQ(result.kind, SimpleEntry::SaveResult::Kind::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存失败，请重试。")});
  // One header and two lines are just the first voucher: the failed save left neither a header nor
  // a part of its lines.
  EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 1);
  EXPECT_EQ(Count(QStringLiteral("TBL_BillDetail")), 2);
  EXPECT_EQ(form.amount, before.amount);
  EXPECT_EQ(form.attachment, before.attachment);
  EXPECT_EQ(form.lines[0].debit, before.lines[0].debit);
  EXPECT_EQ(form.lines[1].credit, before.lines[1].credit);
}

TEST_F(SimpleEntryTest, LineDetailsTakeTheirRouteAndFeedTheCurrentAccountLedger) {
  AddSimple(QStringLiteral("收款"), kReceipt, QStringLiteral("1001"), QStringLiteral("1997"));
  form.templateContent = QStringLiteral("收款");
  form.creditAccount = QStringLiteral("1997");
  SimpleEntry::ClearLines(form);
  SimpleEntry::SetAmount(form, QStringLiteral("500.00"));
  SimpleEntry::RefreshMarkers(form);
  // Cash needs no details, so its line gets no account code; 1997 does, and the code in its line
  // is the marker.
  EXPECT_EQ(form.lines[0].accountCode, QString());
  EXPECT_EQ(form.lines[1].accountCode, QStringLiteral("1997"));

  // Saved before the "..." button was used: the lines hold no explanation yet.
  EXPECT_EQ(SimpleEntry::Save(form).kind, SimpleEntry::SaveResult::Kind::Refused);
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("请输入辅助核算。"));

  SimpleEntry::FillLines(form);
  form.lines[1].businessNo = QStringLiteral("B'7");
  // A failing ledger row takes the header and lines with it.
  Exec(QStringLiteral("CREATE TRIGGER RefuseLedger BEFORE INSERT ON TBL_Business BEGIN SELECT RAISE(ABORT, 'x'); END"));
  EXPECT_EQ(SimpleEntry::Save(form).kind, SimpleEntry::SaveResult::Kind::Failed);
  EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")) + Count(QStringLiteral("TBL_BillDetail")), 0);
  // The typed details must outlive the failure, because the same form is saved again below without
  // being filled in anew.
  EXPECT_EQ(form.lines[1].businessNo, QStringLiteral("B'7"));

  Exec(QStringLiteral("DROP TRIGGER RefuseLedger"));
  prompter.Clear();
  const SimpleEntry::SaveResult result = SimpleEntry::Save(form);
  ASSERT_TRUE(result.Saved()) << prompter.Texts().join(QLatin1Char('/')).toStdString();
  EXPECT_EQ(result.billType, kReceipt);
  // mid(1) skips the one header. The explanation is 提现 from the form, although the template is now
  // 收款. The id is 1 again, since the failed save left nothing behind.
  EXPECT_EQ(Stored().mid(1), (QStringList{QStringLiteral("1|提现|1001|500.00|0.00"),
                                          QStringLiteral("1|提现|1997|0.00|500.00")}));
  // Both lines carry the voucher's date. A null business number prints as "-", so the first line
  // has none and the second keeps its quote.
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DTL_Date || ':' || coalesce(DTL_No, '-'), ',') FROM "
                                 "TBL_BillDetail")),
            QStringLiteral("2009-01-20:-,2009-01-20:B'7"));
  // The cash line reaches the ledger too, although only 1997 asked for details.
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DTL_AccountCode, ',') FROM TBL_Business")),
            QStringLiteral("1001,1997"));
  // Cleared and re-marked for the next voucher.
  EXPECT_TRUE(form.lines[0].explanation.isEmpty());
  EXPECT_EQ(form.lines[1].accountCode, QStringLiteral("1997"));
}

// Every field of a line record, so that a comparison shows which one differs.
QString LineText(const SimpleEntry::LineRecord& r) {
  // A field added to the line record must be added here as well, or a difference in it goes
  // unnoticed. QString::number keeps six significant digits by default, so 1234567.0 prints as
  // 1.23457e+06; the figures used below are short enough to compare exactly.
  return QStringList{r.explanation, r.accountCode, r.detailText, r.debit, r.credit,
                     QString::number(r.currencyDebit), QString::number(r.currencyCredit), QString::number(r.rate),
                     QString::number(r.quantityDebit), QString::number(r.quantityCredit),
                     QString::number(r.unitPrice), r.departmentId, r.clerkId, r.projectId, r.customerId,
                     r.bankBillCode, r.checkNo, r.businessNo}
      .join(QLatin1Char('|'));
}

TEST_F(SimpleEntryTest, AnotherAccountOnASideDropsTheDetailsTypedForTheOldOne) {
  Filled(form, QStringLiteral("1991"), QStringLiteral("1997"));
  SimpleEntry::LineRecord& debit = form.lines[0];
  debit.detailText = QStringLiteral("USD 100");
  debit.currencyDebit = 100;
  debit.rate = 6.8;
  debit.quantityDebit = 3;
  debit.unitPrice = 2;
  debit.departmentId = QStringLiteral("D'1");
  debit.clerkId = QStringLiteral("E1");
  debit.projectId = QStringLiteral("P1");
  debit.customerId = QStringLiteral("K1");
  debit.bankBillCode = QStringLiteral("01");
  debit.checkNo = QStringLiteral("C9");
  debit.businessNo = QStringLiteral("B-1");
  form.lines[1].businessNo = QStringLiteral("B-2");
  // The snapshot is taken once the details are typed. The cases start from copies of it, and it
  // also supplies the expected values.
  const Form typed = form;

  struct Case {
    const char* what;
    const char* picked;
    const char* marker;
    bool keepsDetails;
  };
  // What counts is whether the account changed, not whether the new one asks for the same details:
  // 1998 keeps foreign currency like 1991 and still loses them. An empty choice clears the marker.
  // An unknown code changes nothing, so the line even keeps the marker 1991.
  const Case cases[] = {
      {"the same account again", "1991", "1991", true},
      {"another account of the same kind", "1998", "1998", false},
      {"an account that needs no details", "1001", "", false},
      {"nothing picked", "", "", false},
      {"a code no account has: the line as it was", "9999", "1991", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form f = typed;
    f.debitAccount = QString::fromLatin1(c.picked);
    SimpleEntry::RefreshMarkers(f);
    SimpleEntry::LineRecord expected;
    if (c.keepsDetails) {
      expected = typed.lines[0];
    } else {
      // The explanation and the two amounts belong to the voucher and survive the switch; the
      // remaining fields return to their defaults.
      expected.explanation = typed.lines[0].explanation;
      expected.debit = typed.lines[0].debit;
      expected.credit = typed.lines[0].credit;
    }
    expected.accountCode = QString::fromLatin1(c.marker);
    EXPECT_EQ(LineText(f.lines[0]), LineText(expected));
    // The other side's account did not change: its line keeps everything.
    EXPECT_EQ(LineText(f.lines[1]), LineText(typed.lines[1]));
  }
}

TEST_F(SimpleEntryTest, DetailsOfTheOldAccountNeverReachTheNewOne) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    std::function<void(SimpleEntry::LineRecord&)> typeOld;
    const char* refusal;
    std::function<void(SimpleEntry::LineRecord&)> typeNew;
    const char* stored;  // account|currency|party|business number of the debit line
  };
  // Old and new account ask for the same kind of detail, so a leftover would satisfy the check and
  // be stored under the wrong account. The refusal proves that it is gone. For currency, 100 at
  // 6.8 gives way to 680 at rate 1, both worth the 680.00 on the line. 1997 needs no party, so K1
  // must not appear in the stored row.
  const std::vector<Case> cases = {
      {"foreign currency", "1991", "1998",
       [](SimpleEntry::LineRecord& l) { l.currencyDebit = 100; l.rate = 6.8; },
       "科目人民币户按外币核算，请输入辅助核算的外币金额。",
       [](SimpleEntry::LineRecord& l) { l.currencyDebit = 680; l.rate = 1; }, "1998|680.00||"},
      {"current account", "1993", "1997",
       [](SimpleEntry::LineRecord& l) { l.customerId = QStringLiteral("K1"); l.businessNo = QStringLiteral("B-1"); },
       "科目往来款按项目核算，请输入辅助核算的业务编号。",
       [](SimpleEntry::LineRecord& l) { l.businessNo = QStringLiteral("B-2"); }, "1997|0.00||B-2"},
  };
  // The expression fits both tables, because the line table and the ledger use the same names for
  // these columns.
  const QString line = QStringLiteral(
      "DTL_AccountCode || '|' || printf('%.2f', DTL_CurrencyDebit) || '|' || coalesce(DTL_CustomerID, '') || '|' || "
      "coalesce(DTL_No, '')");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the voucher saved by the case before, so that the count after the refusal can be 0.
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
    Exec(QStringLiteral("DELETE FROM TBL_Business"));
    Form f = form;
    Filled(f, QString::fromLatin1(c.from), QStringLiteral("1001"));
    c.typeOld(f.lines[0]);
    Switch(f, 0, QString::fromLatin1(c.to));

    prompter.Clear();
    EXPECT_EQ(SimpleEntry::Save(f).kind, SimpleEntry::SaveResult::Kind::Refused);
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.refusal)});
    EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")) + Count(QStringLiteral("TBL_Business")), 0);

    // The new details go into the form that was just refused, which shows that it can be completed
    // without starting over.
    c.typeNew(f.lines[0]);
    prompter.Clear();
    ASSERT_TRUE(SimpleEntry::Save(f).Saved()) << prompter.Texts().join(QLatin1Char('/')).toStdString();
    // The debit line is written first, so the lowest rowid is the one whose details were switched.
    EXPECT_EQ(Value(QStringLiteral("SELECT ") + line + QStringLiteral(" FROM TBL_BillDetail ORDER BY rowid LIMIT 1")),
              QString::fromUtf8(c.stored));
    EXPECT_EQ(Value(QStringLiteral("SELECT ") + line + QStringLiteral(" FROM TBL_Business ORDER BY rowid LIMIT 1")),
              QString::fromUtf8(c.stored));
  }
}

TEST_F(SimpleEntryTest, ASideSwitchedToAPlainAccountAfterTheDetailsIsStoredOnIt) {
  // Both sides need details at first; 100 at 6.8 below makes up the 680.00 that Filled enters.
  Filled(form, QStringLiteral("1991"), QStringLiteral("1993"));
  form.lines[0].currencyDebit = 100;
  form.lines[0].rate = 6.8;
  // The refreshed credit line has an empty account code, as 1001 gets no marker. Save must still
  // store the line under 1001, which it can take from the form's credit account.
  Switch(form, 1, QStringLiteral("1001"));  // cash keeps no details

  ASSERT_TRUE(SimpleEntry::Save(form).Saved()) << prompter.Texts().join(QLatin1Char('/')).toStdString();
  // The inner query fixes the order in which group_concat meets the lines. The amounts show that
  // the credit stayed on its side when the account changed.
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DTL_AccountCode || ':' || DTL_DebitAmount || ':' || "
                                 "DTL_CreditAmount, ' ') FROM (SELECT * FROM TBL_BillDetail ORDER BY rowid)")),
            QStringLiteral("1991:680.0:0.0 1001:0.0:680.0"));
}

TEST_F(SimpleEntryTest, AnExplanationCorrectedAfterTheDetailsIsTheOneStored) {
  form.creditAccount = QStringLiteral("1997");
  SimpleEntry::RefreshMarkers(form);
  // The lines receive the explanation 提现 here, before the form's own text is corrected below.
  SimpleEntry::FillLines(form);
  form.lines[1].businessNo = QStringLiteral("B-7");
  // Only the form's field is changed and the lines are not filled again, so Save itself has to
  // bring the new text into both lines and both ledger rows.
  form.explanation = QStringLiteral("提现备用金");
  ASSERT_TRUE(SimpleEntry::Save(form).Saved()) << prompter.Texts().join(QLatin1Char('/')).toStdString();
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DTL_Explanation, ',') FROM TBL_BillDetail")),
            QStringLiteral("提现备用金,提现备用金"));
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DTL_Explanation, ',') FROM TBL_Business")),
            QStringLiteral("提现备用金,提现备用金"));
}

}  // namespace
