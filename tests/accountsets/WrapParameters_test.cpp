// The set's parameters: what is read, what the company page requires, what a save writes.

#include <QFile>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapParameters.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/ProgramFolder.h"
#include "support/AccountSetFolder.h"
#include "support/KillAtStep.h"
#include "support/TemplateScripts.h"

namespace {

using ModWrapParameters::Company;
using ModWrapParameters::Field;

// A company that CheckCompany accepts. The padded name with an apostrophe shows that Save trims
// the ends and stores the quote unharmed, and the Chinese text shows that it survives the write.
Company Filled() {
  Company c;
  c.name = QStringLiteral("  O'Brien 贸易  ");
  c.legalPerson = QStringLiteral("张三");
  c.bank = QStringLiteral("工商银行");
  c.account = QStringLiteral("6222");
  c.taxpayerKind = 1;
  c.taxNumber = QStringLiteral("1101");
  c.phone = QStringLiteral("010-1");
  c.fax = QStringLiteral("010-2");
  c.postCode = QStringLiteral("100000");
  c.address = QStringLiteral("北京市海淀区1号");
  c.mail1 = QStringLiteral("a@b.cn");
  // The second mailbox may stay blank: CheckCompany still answers Field::None, and Save stores 无
  // in its place.
  c.mail2 = QStringLiteral("   ");
  return c;
}

class WrapParametersTest : public AccountSetFolder {
 protected:
  void SetUp() override {
    AccountSetFolder::SetUp();
    path = MakeSetFile(QStringLiteral("abc"), 2009);
    DbConnection db;
    ASSERT_TRUE(db.Open(path));
    // At least one changed row is demanded, so the tests can't run on a set without its parameter
    // row. The profit method starts at 1 so that a later save of 0 is visible.
    ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='abc',AWI_AccLen='4,2,2,2',"
                                        "AWI_CmpAdress='110108',AWI_KJND='2009',AWI_ZTQYRQ='2009-03-01',AWI_LRJSFS=1,"
                                        "AWI_BWBCode='HKD',AWI_BWBName='港币'")),
              1);
    db.Close();
    // Read and Save take no path; they work on the set opened here, so the row has to be prepared
    // first.
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009)));
  }
  QString path;
};

TEST_F(WrapParametersTest, ReadsTheRowAsStored) {
  const auto p = ModWrapParameters::Read();
  ASSERT_TRUE(p.has_value());
  // The stored lengths "4,2,2,2" lose their commas and become "4222".
  EXPECT_EQ(ModWrapParameters::AccLenDigits(p->accLen), QStringLiteral("4222"));
  EXPECT_EQ(p->profitMethod, 1);
  EXPECT_EQ(p->bwbCode + p->bwbName, QStringLiteral("HKD港币"));
  EXPECT_EQ(p->startDate, QDate(2009, 3, 1));
  // The region code is not the company's address.
  EXPECT_EQ(p->company.address, QString());
  EXPECT_EQ(ModWrapParameters::CurrencyName(QStringLiteral("JPY")), QStringLiteral("日元"));
  // The lookup has no name for HKD, yet the read above gave 港币, so that name comes from the row
  // and not from this lookup.
  EXPECT_EQ(ModWrapParameters::CurrencyName(QStringLiteral("HKD")), QString());
}

TEST_F(WrapParametersTest, TheFirstMissingCompanyFieldIsReportedAndNothingIsSaved) {
  struct Case {
    // A pointer to member lets one loop blank a different field of the same filled company in each
    // case.
    QString Company::*field;
    Field expected;
    const char* message;
  };
  const Case cases[] = {
      {&Company::name, Field::Name, "请输入企业名称。"},        {&Company::legalPerson, Field::LegalPerson, "请输入法人代表。"},
      {&Company::bank, Field::Bank, "请输入开户银行。"},        {&Company::account, Field::Account, "请输入账号。"},
      {&Company::taxNumber, Field::TaxNumber, "请输入税号。"},   {&Company::phone, Field::Phone, "请输入电话。"},
      {&Company::fax, Field::Fax, "请输入传真。"},              {&Company::postCode, Field::PostCode, "请输入邮政编码。"},
      {&Company::address, Field::Address, "请输入企业地址。"},   {&Company::mail1, Field::Mail1, "请输入电子信箱1。"},
  };
  for (const Case& c : cases) {
    prompter.Clear();
    Company company = Filled();
    // Spaces alone count as missing, just as an empty field does.
    company.*(c.field) = QStringLiteral("  ");
    company.mail1.clear();  // a later empty field is not reported
    // The line above has just emptied this field, so the mailbox's own case puts a space back to
    // test blank text rather than empty text.
    if (c.expected == Field::Mail1) company.mail1 = QStringLiteral(" ");
    EXPECT_EQ(ModWrapParameters::CheckCompany(company), c.expected) << c.message;
    // Comparing with a list of one also proves that checking stops at the first missing field,
    // although mail1 is empty too. This relies on the prompter being cleared in each round.
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  }
  prompter.Clear();
  EXPECT_EQ(ModWrapParameters::CheckCompany(Filled()), Field::None);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(WrapParametersTest, SavingKeepsTheRegionCodeAndTheFixedParameters) {
  // The columns Save must leave alone, joined into one text. In SQL a single NULL would turn the
  // whole join into NULL.
  const QString fixedBefore = Scalar(path, QStringLiteral("SELECT AWI_AccountWrapName||AWI_AccLen||AWI_KJND||AWI_ZTQYRQ||"
                                                          "AWI_BWBCode||AWI_HY FROM TBL_AccountWrapInfo"));
  ASSERT_TRUE(ModWrapParameters::Save(0, Filled()));
  EXPECT_EQ(Scalar(path, QStringLiteral("SELECT AWI_CmpAdress FROM TBL_AccountWrapInfo")), QStringLiteral("110108"));
  // The padded name comes back as "O'Brien 贸易", the blank second mailbox as 无, taxpayerKind as 1,
  // and the profit method as 0 in place of the 1 from SetUp.
  EXPECT_EQ(Scalar(path, QStringLiteral("SELECT AWI_CmpAddressText||'|'||AWI_CmpName||'|'||AWI_CmpMail2||'|'||"
                                        "AWI_CmpNSXZ||'|'||AWI_LRJSFS||'|'||AWT_CmpTel FROM TBL_AccountWrapInfo")),
            QStringLiteral("北京市海淀区1号|O'Brien 贸易|无|1|0|010-1"));
  EXPECT_EQ(Scalar(path, QStringLiteral("SELECT AWI_AccountWrapName||AWI_AccLen||AWI_KJND||AWI_ZTQYRQ||AWI_BWBCode||AWI_HY "
                                        "FROM TBL_AccountWrapInfo")),
            fixedBefore);
  EXPECT_EQ(ModWrapParameters::Read()->company.address, QStringLiteral("北京市海淀区1号"));
}

TEST_F(WrapParametersTest, AYearFileFromBeforeTheAddressColumnGetsItWhenOpened) {
  // The set is closed before its year file is made anew at the same path; otherwise the open
  // connection would still belong to the earlier file.
  ModAccountWrap::CloseWrap();
  MakeSetFileAtVersion(QStringLiteral("abc"), 2009, 4);
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(path));
    // Confirms the starting point: a version 4 file lacks the address column, so the later read
    // and save depend on the open adding it.
    ASSERT_FALSE(Database::HasTable(db, QStringLiteral("TBL_AccountWrapInfo"), QStringLiteral("AWI_CmpAddressText")));
    ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpAdress='110108'")), 1);
  }
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009)));
  // The added column starts without an address; the region code 110108 is not copied into it.
  EXPECT_EQ(ModWrapParameters::Read()->company.address, QString());
  ASSERT_TRUE(ModWrapParameters::Save(0, Filled()));
  EXPECT_EQ(Scalar(path, QStringLiteral("SELECT AWI_CmpAddressText||AWI_CmpAdress FROM TBL_AccountWrapInfo")),
            QStringLiteral("北京市海淀区1号110108"));
}

TEST_F(WrapParametersTest, ASaveKilledBeforeItsCommitLeavesTheOldFacts) {
  // ifnull keeps the name comparable when no address is stored, since joining with NULL would hide
  // both values.
  const QString before = Scalar(path, QStringLiteral("SELECT AWI_CmpName||'|'||ifnull(AWI_CmpAddressText,'') FROM TBL_AccountWrapInfo"));
  Database::CloseConnection();  // a connection must not be used on both sides of a fork
  // The save runs in the forked process and is killed at its first step, once the batch is written
  // but before the commit.
  const KillOutcome outcome = RunKilledAtStep(1, [this] { ModWrapParameters::Save(0, Filled()); });
  ASSERT_TRUE(outcome.killed);
  EXPECT_EQ(outcome.step, QStringLiteral("batch.written"));
  // The restart's first read undoes the half-written save.
  EXPECT_EQ(Scalar(path, QStringLiteral("SELECT AWI_CmpName||'|'||ifnull(AWI_CmpAddressText,'') FROM TBL_AccountWrapInfo")),
            before);
}

}  // namespace
