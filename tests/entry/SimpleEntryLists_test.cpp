// What the simple-entry window offers and hands the line-detail dialog: the tree of types with
// their templates (matched by type code, not by position), the leaf accounts of a side, the
// attachment steps, the two line records as a sheet of the voucher grid's columns and back, and
// the icon of the save's message on each route.

#include <gtest/gtest.h>

#include <vector>

#include "widgets/NumberBox.h"
#include "entry/SimpleEntryLists.h"
#include "entry/SimpleEntrySheet.h"
#include "entry/TemplateSamples.h"
#include "report/GridModel.h"
#include "vouchers/EditorSaveFixture.h"

namespace {

using SimpleEntry::Side;
using TemplateSamples::AddSimple;

// Drives the simple-entry functions that feed the window's lists, the detail dialog and the save
// message, against the database the fixture sets up. Templates go in through AddSimple, Exec then
// alters or drops tables, and the static helpers flatten the results into string lists, so that
// one comparison covers content and order together. The sheet test sends a Form through
// WriteSheet, edits the cells as the dialog would, reads them back with ReadSheet and writes them
// once more. The last test calls SetAmount and RefreshMarkers before Save and reads the recorded
// message from prompter.
class SimpleEntryListsTest : public EditorSaveFixture {
 protected:
  // Turns a node into "code name:template,template". A type without templates still ends in its
  // colon, as in "3 转:", so an empty type differs visibly from a missing one.
  static QStringList Tree() {
    QStringList nodes;
    for (const SimpleEntry::TypeNode& type : SimpleEntry::TemplateTree()) {
      nodes << QString::number(type.code) + QLatin1Char(' ') + type.name + QLatin1Char(':') + type.templates.join(u',');
    }
    return nodes;
  }
  // A failed read is recorded by EXPECT and gives an empty list. ASSERT cannot be used here,
  // because GoogleTest's fatal assertions need a function that returns void.
  static QStringList Entries(const QString& content, Side side) {
    QStringList texts;
    const auto entries = SimpleEntry::AccountEntries(content, side);
    EXPECT_TRUE(entries.has_value());
    if (!entries) return texts;
    for (const SimpleEntry::AccountEntry& entry : *entries) {
      // The entry carries its code twice, as a field and at the head of its text; the two must
      // agree, since EntryCode gets the code back from the text alone.
      EXPECT_EQ(entry.code, SimpleEntry::EntryCode(entry.text));
      texts << entry.text;
    }
    return texts;
  }
};

TEST_F(SimpleEntryListsTest, TemplatesHangUnderTheTypeTheirCodeNames) {
  AddSimple(QStringLiteral("付房租"), kPayment, QStringLiteral("5502"), QStringLiteral("1002"));
  AddSimple(QStringLiteral("收货款"), kReceipt, QStringLiteral("1002"), QStringLiteral("1993"));
  // Code -1 here and code 9 below match no row of the type table, so these two templates must
  // appear nowhere in the expected tree.
  AddSimple(QStringLiteral("没有类型"), -1, QStringLiteral("1001"), QStringLiteral("1002"));
  AddSimple(QStringLiteral("提现"), kPayment, QStringLiteral("1001"), QStringLiteral("1002"));
  AddSimple(QStringLiteral("未知类型"), 9, QStringLiteral("1001"), QStringLiteral("1002"));
  // The set keeps vouchers of one type; the tree still shows the three types.
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_BillType = 0"));
  EXPECT_EQ(Tree(), (QStringList{QStringLiteral("1 收:收货款"), QStringLiteral("2 付:付房租,提现"),
                                 QStringLiteral("3 转:")}));

  // A type before 收 in code order takes the first place; the templates of code 1 stay with 收.
  Exec(QStringLiteral("INSERT INTO TBL_BillType (BillTypeCode, BillType, BillTypeWrap) VALUES (0, '现收', 1)"));
  EXPECT_EQ(Tree(), (QStringList{QStringLiteral("0 现收:"), QStringLiteral("1 收:收货款"),
                                 QStringLiteral("2 付:付房租,提现"), QStringLiteral("3 转:")}));

  // With the template table gone the four types must still be there: losing the templates does not
  // cost the tree its nodes.
  Exec(QStringLiteral("DROP TABLE tbl_SummaryAccountant"));
  EXPECT_EQ(Tree().size(), 4);
}

TEST_F(SimpleEntryListsTest, TypeNodesAreTheTypeNamesOnly) {
  for (const char* name : {"收", "付", "转", "现收", "现付", "银收", "银付", "记账"}) {
    EXPECT_TRUE(SimpleEntry::IsTypeNodeText(QString::fromUtf8(name))) << name;
  }
  // The near misses show that the whole text must match: a part of 记账, a type name with more
  // behind it, one with a leading blank, and the empty text.
  for (const char* name : {"记", "收款", " 收", ""}) {
    EXPECT_FALSE(SimpleEntry::IsTypeNodeText(QString::fromUtf8(name))) << name;
  }
}

TEST_F(SimpleEntryListsTest, ASideOffersTheLeavesUnderItsAccount) {
  AddSimple(QStringLiteral("付办公费"), kPayment, QStringLiteral("5502"), QStringLiteral("1001"));
  // The template's debit account 5502 has sub-accounts, so the side offers those eight and not
  // 5502 itself. 1001 on the credit side has none and is offered as its own single entry. The
  // blank at the end of a text belongs to the expected value.
  EXPECT_EQ(Entries(QStringLiteral("付办公费"), Side::Debit),
            (QStringList{QStringLiteral("550201 - 管理费用 - 工资 "), QStringLiteral("550202 - 管理费用 - 福利费 "),
                         QStringLiteral("550203 - 管理费用 - 折旧费 "), QStringLiteral("550204 - 管理费用 - 办公费 "),
                         QStringLiteral("550205 - 管理费用 - 差旅费 "), QStringLiteral("550206 - 管理费用 - 业务招待费 "),
                         QStringLiteral("550207 - 管理费用 - 水电费 "), QStringLiteral("550208 - 管理费用 - 其他 ")}));
  EXPECT_EQ(Entries(QStringLiteral("付办公费"), Side::Credit), QStringList{QStringLiteral("1001 - 现金 ")});
  // Found by the whole content only.
  EXPECT_TRUE(Entries(QStringLiteral("付办公"), Side::Debit).isEmpty());

  Exec(QStringLiteral("DROP TABLE tbl_SummaryAccountant"));
  // A failed read gives no value, whereas an unknown template above gives a value holding an empty
  // list. Callers can tell the two apart.
  EXPECT_FALSE(SimpleEntry::AccountEntries(QStringLiteral("付办公费"), Side::Debit).has_value());
}

TEST_F(SimpleEntryListsTest, EntryCodesAndAttachmentSteps) {
  // The code is what stands before the first " - ", with outer blanks removed; a text without that
  // separator is taken whole.
  EXPECT_EQ(SimpleEntry::EntryCode(QStringLiteral(" 550204 - 管理费用 - 办公费 ")), QStringLiteral("550204"));
  EXPECT_EQ(SimpleEntry::EntryCode(QStringLiteral("1001")), QStringLiteral("1001"));
  EXPECT_EQ(SimpleEntry::EntryCode(QString()), QString());

  // Blank text counts as 0, and a step stays within 0 and 999. A figure already beyond the range
  // is not pulled back, so 40000 stays 40000, and a text that is no number returns unchanged.
  const struct {
    const char* text;
    int delta;
    const char* stepped;
  } steps[] = {{"", 1, "1"},   {"", -1, "0"},  {"  ", -1, "0"}, {"998", 1, "999"},     {"999", 1, "999"},
               {"0", -1, "0"}, {"1", -1, "0"}, {"7", 1, "8"},   {"40000", 1, "40000"}, {"x", -1, "x"}};
  for (const auto& step : steps) {
    EXPECT_EQ(SimpleEntry::StepAttachment(QString::fromLatin1(step.text), step.delta),
              QString::fromLatin1(step.stepped))
        << step.text << " " << step.delta;
  }
}

TEST_F(SimpleEntryListsTest, TheLinesGoToTheDialogsColumnsAndComeBack) {
  SimpleEntry::Form form;
  form.lines[0].explanation = QStringLiteral("付款");
  form.lines[0].accountCode = QStringLiteral("1991");
  form.lines[0].debit = QStringLiteral("6,800.00");
  form.lines[1].accountCode = QStringLiteral("1993");
  form.lines[1].credit = QStringLiteral("6,800.00");
  form.lines[1].customerId = QStringLiteral("K1");
  GridModel sheet;
  SimpleEntry::WriteSheet(form, sheet);
  // Rows count from 1: lines[0] is row 1 and lines[1] is row 2. Column 21 must exist because the
  // business number is read from it below.
  ASSERT_EQ(sheet.RowCount(), 2);
  EXPECT_GE(sheet.ColumnCount(), 21);
  EXPECT_EQ(sheet.Text(1, 1) + u'|' + sheet.Text(1, 2) + u'|' + sheet.Text(1, 4), QStringLiteral("付款|1991|6,800.00"));
  EXPECT_EQ(sheet.Text(2, 5) + u'|' + sheet.Text(2, 17), QStringLiteral("6,800.00|K1"));
  // Nothing typed is an empty cell: the dialog proposes the account's rate for an empty rate.
  EXPECT_EQ(sheet.Text(1, 10), QString());
  EXPECT_EQ(sheet.Text(1, 8), QString());

  // What the dialog writes back, as it writes it.
  sheet.SetText(1, 3, QStringLiteral("美元存款"));
  sheet.SetText(1, 8, QStringLiteral("1,000.00"));
  sheet.SetText(1, 10, QStringLiteral("6.8000"));
  sheet.SetText(1, 11, QStringLiteral("2.5"));
  sheet.SetText(2, 21, QStringLiteral("B'7"));
  sheet.SetText(2, 14, QStringLiteral("01"));
  // Column 9 is the foreign-currency credit. A text that is no number must read as 0 and must not
  // stop the remaining cells from being read.
  sheet.SetText(2, 9, QStringLiteral("not a number"));
  SimpleEntry::ReadSheet(sheet, form);
  EXPECT_EQ(form.lines[0].detailText, QStringLiteral("美元存款"));
  EXPECT_DOUBLE_EQ(form.lines[0].currencyDebit, 1000.0);
  EXPECT_DOUBLE_EQ(form.lines[0].rate, 6.8);
  EXPECT_DOUBLE_EQ(form.lines[0].quantityDebit, 2.5);
  EXPECT_DOUBLE_EQ(form.lines[1].currencyCredit, 0.0);
  EXPECT_EQ(form.lines[1].businessNo, QStringLiteral("B'7"));
  EXPECT_EQ(form.lines[1].departmentId, QStringLiteral("01"));
  EXPECT_EQ(form.lines[1].customerId, QStringLiteral("K1"));

  // And round again: the figures read back are written as the same numbers.
  GridModel again;
  SimpleEntry::WriteSheet(form, again);
  // The amount is compared by value because its separators and decimals may differ from what was
  // typed. The rate is compared as text: "6.8000" went in, and the number 6.8 is written without
  // its trailing zeros.
  EXPECT_DOUBLE_EQ(ModCommon::BoxValue(again.Text(1, 8)).value_or(0), 1000.0);
  EXPECT_EQ(again.Text(1, 10), QStringLiteral("6.8"));
}

TEST_F(SimpleEntryListsTest, TheSaveTellsSuccessWithTheIconOfItsRoute) {
  AddSimple(QStringLiteral("提现"), kPayment, QStringLiteral("1001"), QStringLiteral("1002"));
  AddSimple(QStringLiteral("收款"), kReceipt, QStringLiteral("1001"), QStringLiteral("1997"));
  struct Case {
    const char* content;
    const char* credit;
    int icon;
  };
  // Cash against 1002 needs no line details and is confirmed with the Information icon; 1997 needs
  // a business number, takes the other route and gets Exclamation.
  for (const Case& c : {Case{"提现", "1002", Msg::Information}, Case{"收款", "1997", Msg::Exclamation}}) {
    SCOPED_TRACE(c.content);
    SimpleEntry::Form form;
    form.templateContent = QString::fromUtf8(c.content);
    form.enterDate = QDate(2009, 1, 20);
    form.explanation = form.templateContent;
    form.debitAccount = QStringLiteral("1001");
    form.creditAccount = QString::fromLatin1(c.credit);
    SimpleEntry::SetAmount(form, QStringLiteral("500.00"));
    SimpleEntry::RefreshMarkers(form);
    // The expected icon doubles as the switch for the route, so a new case with Exclamation also
    // gets its lines filled.
    if (c.icon == Msg::Exclamation) {
      // The "..." button's lines, with the business number the current account needs.
      SimpleEntry::FillLines(form);
      form.lines[1].businessNo = QStringLiteral("B1");
    }
    prompter.Clear();
    ASSERT_TRUE(SimpleEntry::Save(form).Saved()) << prompter.Texts().join(u'/').toStdString();
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("保存成功。"));
    EXPECT_EQ(prompter.Messages()[0].icon, c.icon);
  }
}

}  // namespace
