// Creating a set from the template: what the new set holds, what is refused, and what is left
// behind (nothing) when it fails.

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <functional>

#include "accountsets/WrapFiles.h"
#include "data/DbConnection.h"
#include "data/FileHelpers.h"

#include "accountsets/TemplateFiles.h"
#include "accountsets/WrapCreation.h"
#include "data/ProgramFolder.h"
#include "SampleEntries.h"
#include "support/AccountSetFolder.h"
#include "support/LoopbackHttpServer.h"

namespace {

// Each test drives ModCreateWrap against a folder tree the base fixture provides, then judges it
// by three things: the returned outcome, the messages recorded by prompter, and what is found on
// disk. The helpers here only shorten the reading of the new set's file and of the config
// database.
class CreationTest : public AccountSetFolder {
 protected:
  static ModCreateWrap::Entries Entries(const QString& name) { return SampleEntries(name); }
  // The year is fixed at 2009, the accounting year the first test reads back, so a test that makes
  // a set for another year needs its own path.
  QString SetFile(const QString& name) const { return ProgramFolder::WrapFilePath(name, 2009); }
  // These rows live in the config database, not in the set's own file, so they show whether a
  // creation left traces outside its folder. Ordering by UPL_ID keeps list comparisons stable.
  QStringList QueueRows() const {
    return Column(ProgramFolder::ConfigDbPath(), QStringLiteral("select UPL_SQL from TBL_UpdateList order by UPL_ID"));
  }
};

TEST_F(CreationTest, ANewSetHoldsItsParametersTheIndustryChartAndTheBaseCurrency) {
  ASSERT_EQ(ModCreateWrap::CreateWrap(Entries(QStringLiteral("华信商贸"))), ModCreateWrap::Outcome::Created);
  // Comparing the whole list also proves that exactly one message was shown.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("新建账套成功。")});
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));

  const QString folder = ProgramFolder::WrapFolder(QStringLiteral("华信商贸"));
  // The whole listing is compared, so a stray temporary file in the folder fails the test. Sorting
  // by name puts "." before "_", hence the workbook first.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
            (QStringList{QStringLiteral("华信商贸.xlsx"), QStringLiteral("华信商贸_2009.qzr")}));
  const QString file = SetFile(QStringLiteral("华信商贸"));
  // Twelve columns are joined into one string so a single comparison covers the row. In SQL a NULL
  // operand makes the whole || result NULL, so a column left unset fails here too.
  EXPECT_EQ(Column(file, QStringLiteral("select AWI_AccountWrapName||'|'||AWI_AccLen||'|'||AWI_KJZD||'|'||AWI_QYGM||'|'||"
                                        "AWI_BillType||'|'||AWI_HY||'|'||AWI_CmpAdress||'|'||AWI_KJND||'|'||AWI_ZTQYRQ||'|'||"
                                        "AWI_StartStatus||'|'||AWI_BWBCode||'|'||AWI_BWBName from TBL_AccountWrapInfo")),
            QStringList{QStringLiteral("华信商贸|4,2,2,2|0|1|0|4|110101|2009|2009-04-01|0|RMB|人民币")});
  // An exact second can be expected only because the clock is held at this instant. The creation
  // date is the day of the work, while the books start on 2009-04-01.
  EXPECT_EQ(Scalar(file, QStringLiteral("select AWI_CreateDate from TBL_AccountWrapInfo")),
            QStringLiteral("2009-03-31 10:20:30"));
  EXPECT_EQ(Column(file, QStringLiteral("select CON_CoWrapStartDate||'|'||CON_CoNaturalMoney from TBL_ConCorInfo")),
            QStringList{QStringLiteral("2009-04-01|RMB")});
  EXPECT_EQ(Scalar(file, QStringLiteral("select count(*) from TBL_BillMaster")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(file, QStringLiteral("select count(*) from TBL_Rest")), QStringLiteral("0"));
  // A count of zero non-zero flags would also hold for an empty table, so the next check pins the
  // number of rows at twelve.
  EXPECT_EQ(Scalar(file, QStringLiteral("select count(*) from TBL_Range where Flag<>0")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(file, QStringLiteral("select count(*) from TBL_Range")), QStringLiteral("12"));
  EXPECT_EQ(Column(file, QStringLiteral("select Rat_Code||'|'||RAT_Type||'|'||RAT_Date||'|'||RAT_Rate from TBL_Rate")),
            QStringList{QStringLiteral("RMB|人民币|2009-04-01|1.0")});
  // Counting the exceptions checks every account at once: any row in another currency, or with
  // another ACC_FZHS, makes the count non-zero. The following query shows that the table is not
  // simply empty.
  EXPECT_EQ(Scalar(file, QStringLiteral("select count(*) from TBL_Account where ACC_BZ<>'RMB' or ACC_FZHS<>'00000'")),
            QStringLiteral("0"));
  // The commerce chart keeps its own accounts and none of manufacturing's; the industry template
  // brought its sales account and its businesses.
  EXPECT_EQ(Column(file, QStringLiteral("select ACC_Code from TBL_Account where ACC_Code in "
                                        "('1244','1241','21710101','410501','550101','550203','312103','510101') "
                                        "order by ACC_Code")),
            (QStringList{"1244", "21710101", "312103", "410501", "510101", "550101", "550203"}));
  EXPECT_EQ(Scalar(file, QStringLiteral("select SVC_ID||' '||SVC_Content from TBL_Service order by SVC_ID limit 1")),
            QStringLiteral("0001 销售商品收款"));
  // The queued statement is compared as stored text, with the quotes around the name doubled. One
  // creation adds one row.
  EXPECT_EQ(QueueRows(), QStringList{QStringLiteral("insert into TBL_Income_Basic(CUS_Name) values (''华信商贸'')")});
}

TEST_F(CreationTest, TheChartIsChosenByTheIndustryNotByAListPosition) {
  // Reorder the template's industry rows on disk: the chart must follow the industry all the same.
  {
    // The inner scope ends this connection's life before the creation works with the same template
    // database.
    DbConnection db;
    ASSERT_TRUE(db.Open(ProgramFolder::TemplateDbPath()));
    // The rows go out to a helper table in descending KND_ID order and come back that way. Each
    // keeps its id and only its position changes, so code that picked a chart by row position
    // would now pick a different one.
    ASSERT_GE(db.Execute(QStringLiteral("create table k as select * from TBL_Kind order by KND_ID desc")), 0);
    ASSERT_GE(db.Execute(QStringLiteral("delete from TBL_Kind")), 0);
    ASSERT_GE(db.Execute(QStringLiteral("insert into TBL_Kind select * from k")), 0);
  }
  ModCreateWrap::Entries e = Entries(QStringLiteral("工厂"));
  e.industryName = QStringLiteral("工业企业");
  ASSERT_EQ(ModCreateWrap::CreateWrap(e), ModCreateWrap::Outcome::Created);
  // Account 1241 marks the manufacturing chart and 1244 the commerce chart, as the first test
  // shows from the other side. Getting 1241 alone proves both that the right chart came in and
  // that the other stayed out.
  EXPECT_EQ(Column(SetFile(QStringLiteral("工厂")),
                   QStringLiteral("select ACC_Code from TBL_Account where ACC_Code in ('1241','1244')")),
            QStringList{QStringLiteral("1241")});
  // The industry's id is still 2 although its row has moved; the sample entries' industry gives 4
  // in the first test.
  EXPECT_EQ(Scalar(SetFile(QStringLiteral("工厂")), QStringLiteral("select AWI_HY from TBL_AccountWrapInfo")),
            QStringLiteral("2"));
}

TEST_F(CreationTest, QuotesInTheCurrencyAreStoredNotPastedIntoSql) {
  ModCreateWrap::Entries e = Entries(QStringLiteral("quote"));
  // Two rules are covered at once: the outer spaces are trimmed, and the inner quote, which would
  // end a pasted SQL literal early, arrives unchanged. The stored value is X'Y.
  e.currencyCode = QStringLiteral(" X'Y ");
  e.currencyName = QStringLiteral("某'币");
  ASSERT_EQ(ModCreateWrap::CreateWrap(e), ModCreateWrap::Outcome::Created);
  EXPECT_EQ(Column(SetFile(QStringLiteral("quote")), QStringLiteral("select Rat_Code||'|'||RAT_Type from TBL_Rate")),
            QStringList{QStringLiteral("X'Y|某'币")});
  EXPECT_EQ(Scalar(SetFile(QStringLiteral("quote")), QStringLiteral("select AWI_BWBCode from TBL_AccountWrapInfo")),
            QStringLiteral("X'Y"));
}

TEST_F(CreationTest, RefusedEntriesShowTheirMessageAndMakeNothing) {
  const QString special = QStringLiteral("账套名称不能有特殊字符（\\,/,*,:,?,<,>,|,\")“,”,‘,’,',.）");
  struct Case {
    QString name;
    QString message;
  };
  // A name of spaces only counts as missing, so it gets the request for a name and not the message
  // about special characters.
  std::vector<Case> cases{{QStringLiteral("   "), QStringLiteral("请输入账套名称。")}};
  // Each mark sits between two letters, so trimming cannot remove it before the check sees it. The
  // list holds strings and not single chars because the curly quotes take several bytes in UTF-8.
  for (const char* c : {"\\", "/", ":", "*", "?", "<", ">", "|", "\"", "“", "”", "‘", "’", "'", "."}) {
    cases.push_back({QStringLiteral("a") + QString::fromUtf8(c) + QStringLiteral("b"), special});
  }
  // What no file name can hold.
  cases.push_back({QStringLiteral("a") + QChar(0) + QStringLiteral("b"), special});
  cases.push_back({QStringLiteral("a\nb"), special});
  // The limit counts bytes, and this character takes three in UTF-8. Dividing by three and adding
  // one gives the shortest such name over the limit: a limit of 100 would give 34 characters, or
  // 102 bytes.
  cases.push_back({QString(ModCreateWrap::kMaxNameBytes / 3 + 1, QChar(0x4E2D)), QStringLiteral("账套名称过长。")});
  for (const Case& c : cases) {
    // Clearing per case ties the single expected message to this name and not to an earlier one.
    prompter.Clear();
    const auto result = ModCreateWrap::CheckEntries(Entries(c.name));
    EXPECT_FALSE(result.ok) << c.name.toStdString();
    EXPECT_EQ(result.focus, ModCreateWrap::Field::Name);
    EXPECT_EQ(prompter.Texts(), QStringList{c.message}) << c.name.toStdString();
  }
  EXPECT_EQ(prompter.Messages().back().icon, Msg::Information);
  // CheckEntries only judges the entries, so after all these calls there must still be no set.
  EXPECT_EQ(ModAccountWrap::GetWrapList(), QStringList());

  // Each row spoils one entry of an otherwise usable set, so the message and the focus can only
  // come from that entry.
  struct Field {
    std::function<void(ModCreateWrap::Entries&)> spoil;
    QString message;
    ModCreateWrap::Field focus;
  };
  // A blank area is refused like an empty one. Clearing the currency name while its code stays
  // must put the focus on the name. 15 March fails because a set has to start on the first day of
  // a month.
  const Field fields[] = {
      {[](auto& e) { e.areaText = QStringLiteral(" "); }, QStringLiteral("请输入所属地区。"), ModCreateWrap::Field::Area},
      {[](auto& e) { e.currencyName.clear(); }, QStringLiteral("请输入币种。"), ModCreateWrap::Field::CurrencyName},
      {[](auto& e) { e.startDate = QDate(2009, 3, 15); }, QStringLiteral("建账套日期必须是本月1日。"),
       ModCreateWrap::Field::StartDate},
  };
  for (const Field& f : fields) {
    prompter.Clear();
    ModCreateWrap::Entries e = Entries(QStringLiteral("ok"));
    f.spoil(e);
    const auto result = ModCreateWrap::CheckEntries(e);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.focus, f.focus);
    EXPECT_EQ(prompter.Texts(), QStringList{f.message});
  }
}

TEST_F(CreationTest, TheSameNameTwiceIsRefusedAsExisting) {
  ASSERT_EQ(ModCreateWrap::CreateWrap(Entries(QStringLiteral("abc"))), ModCreateWrap::Outcome::Created);
  // Drops the success message of the first creation, so that the first text read below is a
  // refusal.
  prompter.Clear();
  // Names are compared after trimming and without regard to letter case, so all three spellings
  // meet the existing "abc". The focus is None here, unlike the refusals tied to a single field.
  for (const QString& name : {QStringLiteral("abc"), QStringLiteral("  abc "), QStringLiteral("ABC")}) {
    const auto result = ModCreateWrap::CheckEntries(Entries(name));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.focus, ModCreateWrap::Field::None);
  }
  EXPECT_EQ(prompter.Texts().first(),
            QStringLiteral("该账套名称已经存在。\r\n如果要生成新年度账套，请使用结账时的“生成新年度账套”功能。"));
  EXPECT_EQ(prompter.Messages().front().icon, Msg::Information);
  EXPECT_EQ(ModAccountWrap::GetWrapList(), QStringList{QStringLiteral("abc")});
  // The one row comes from the successful creation; the three refusals added nothing.
  EXPECT_EQ(QueueRows().size(), 1);
}

TEST_F(CreationTest, AnUnreachableServiceMakesNothing) {
  ConfigureService(QStringLiteral("http://127.0.0.1:9/"));  // nothing listens on the discard port
  // Failing to obtain the template has its own outcome and message, distinct from Failed, which is
  // returned when a template was obtained but could not be imported.
  EXPECT_EQ(ModCreateWrap::CreateWrap(Entries(QStringLiteral("offline"))), ModCreateWrap::Outcome::NoTemplate);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("网络连接失败。")});
  EXPECT_FALSE(ModCommon::FolderExists(ProgramFolder::WrapFolder(QStringLiteral("offline"))));
  EXPECT_TRUE(QueueRows().isEmpty());
}

TEST_F(CreationTest, TheServiceNamesTheTemplateAddressThroughSoap) {
  const QString document = ModTemplateFiles::IndustryDocumentText(QStringLiteral("04"));
  // The handler needs the server's base address, but it must be passed in before the server object
  // exists. It therefore captures this pointer by reference, and the pointer has to be set before
  // the first request arrives, or the handler would dereference null.
  LoopbackHttpServer* server = nullptr;
  LoopbackHttpServer http([&](const LoopbackHttpServer::Request& r) {
    LoopbackHttpServer::Response answer;
    if (r.path.endsWith("?WSDL")) {
      // The description supplies what the call needs: the parameter name, the soapAction and the
      // endpoint. The endpoint is built from the base address, so the POST comes back to this same
      // server.
      answer.body = QStringLiteral(
                        "<definitions xmlns='http://schemas.xmlsoap.org/wsdl/' "
                        "xmlns:soap='http://schemas.xmlsoap.org/wsdl/soap/' xmlns:s='http://www.w3.org/2001/XMLSchema' "
                        "targetNamespace='http://tempuri.org/'><types><s:schema targetNamespace='http://tempuri.org/'>"
                        "<s:element name='IndustryTempOut'><s:complexType><s:sequence>"
                        "<s:element name='industryCode' type='s:string'/></s:sequence></s:complexType></s:element>"
                        "</s:schema></types><binding name='B'><soap:binding/><operation name='IndustryTempOut'>"
                        "<soap:operation soapAction='http://tempuri.org/IndustryTempOut'/></operation></binding>"
                        "<service name='WebTemplateManager'><port name='P' binding='B'><soap:address location='%1"
                        "WebTemplateManager.asmx'/></port></service></definitions>")
                        .arg(server->BaseUrl())
                        .toUtf8();
    } else if (r.method == "POST") {
      // The reply carries an address and not the template itself; the client must follow it with a
      // third request, which falls to the last branch.
      answer.body = QStringLiteral(
                        "<?xml version='1.0' encoding='utf-8'?><soap:Envelope "
                        "xmlns:soap='http://schemas.xmlsoap.org/soap/envelope/'><soap:Body>"
                        "<IndustryTempOutResponse xmlns='http://tempuri.org/'><IndustryTempOutResult>%1templates/04.xml"
                        "</IndustryTempOutResult></IndustryTempOutResponse></soap:Body></soap:Envelope>")
                        .arg(server->BaseUrl())
                        .toUtf8();
    } else {
      answer.body = document.toUtf8();
    }
    return answer;
  });
  server = &http;
  ConfigureService(http.BaseUrl());
  ASSERT_EQ(ModCreateWrap::CreateWrap(Entries(QStringLiteral("online"))), ModCreateWrap::Outcome::Created);
  // The three requests are the description, the call and the download, in that order. The
  // assertion stops the test before the indexing below could run past the end.
  ASSERT_EQ(http.Requests().size(), 3u);
  EXPECT_EQ(http.Requests()[0].path, QByteArray("/WebTemplateManager.asmx?WSDL"));
  EXPECT_EQ(http.Requests()[1].soapAction, QByteArray("\"http://tempuri.org/IndustryTempOut\""));
  EXPECT_TRUE(http.Requests()[1].body.contains("<industryCode>04</industryCode>"));
  EXPECT_EQ(http.Requests()[2].path, QByteArray("/templates/04.xml"));
  // Rows in this table show that the downloaded document was really imported, not merely fetched.
  EXPECT_NE(Scalar(SetFile(QStringLiteral("online")), QStringLiteral("select count(*) from TBL_Service")),
            QStringLiteral("0"));
}

TEST_F(CreationTest, ATemplateTheImportCannotTakeRemovesTheNewFolder) {
  QFile bad(ModTemplateFiles::IndustryDocumentPath(QStringLiteral("04")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
  bad.write("<definitions><account Code='9'/>");  // not well-formed
  // Closing flushes the damaged document to disk before the creation reads it.
  bad.close();
  EXPECT_EQ(ModCreateWrap::CreateWrap(Entries(QStringLiteral("bad"))), ModCreateWrap::Outcome::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("新建账套失败。")});
  // The import fails after the new folder has been made, so the creation has to remove it again.
  // No row may be queued for a set that does not exist.
  EXPECT_FALSE(ModCommon::FolderExists(ProgramFolder::WrapFolder(QStringLiteral("bad"))));
  EXPECT_TRUE(QueueRows().isEmpty());
  EXPECT_TRUE(ReadLines(QStringLiteral("Logs/20090331.log")).join(QString()).contains(QStringLiteral("frmCreateWrap")));
}

TEST_F(CreationTest, AMissingTemplateDatabaseLeavesEveryFolderAlone) {
  // An existing set is needed first, to show that the cleanup after the second creation fails does
  // not reach beyond its own folder.
  ASSERT_EQ(ModCreateWrap::CreateWrap(Entries(QStringLiteral("first"))), ModCreateWrap::Outcome::Created);
  prompter.Clear();
  ASSERT_TRUE(QFile::remove(ProgramFolder::TemplateDbPath()));
  EXPECT_EQ(ModCreateWrap::CreateWrap(Entries(QStringLiteral("second"))), ModCreateWrap::Outcome::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("新建账套失败。")});
  EXPECT_EQ(ModAccountWrap::GetWrapList(), QStringList{QStringLiteral("first")});
  EXPECT_TRUE(QFile::exists(SetFile(QStringLiteral("first"))));
}

TEST_F(CreationTest, CreatingOverAnExistingSetNeverTouchesIt) {
  // The dialog's checks come first; the creation itself still refuses to make, and on failure
  // delete, a folder that is not its own.
  ASSERT_EQ(ModCreateWrap::CreateWrap(Entries(QStringLiteral("first"))), ModCreateWrap::Outcome::Created);
  // The lambda runs at once, so its QFile is closed before the next creation starts. If the file
  // could not be opened, the empty result would fail the comparison with the real content below.
  const QByteArray before = [this] {
    QFile file(SetFile(QStringLiteral("first")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  prompter.Clear();
  // CheckEntries is skipped on purpose. The name differs only in case and still counts as taken,
  // and the outcome is CopyFailed with its own message.
  EXPECT_EQ(ModCreateWrap::CreateWrap(Entries(QStringLiteral("FIRST"))), ModCreateWrap::Outcome::CopyFailed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("发生未知错误，新建账套失败。")});
  QFile after(SetFile(QStringLiteral("first")));
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), before);
  EXPECT_EQ(ModAccountWrap::GetWrapList(), QStringList{QStringLiteral("first")});
}

TEST_F(CreationTest, AnIndustryOutsideTheListMakesNothing) {
  ModCreateWrap::Entries e = Entries(QStringLiteral("none"));
  // An empty industry name matches no row of the template's list, so no industry can be chosen and
  // the creation fails without leaving a set.
  e.industryName = QString();
  EXPECT_EQ(ModCreateWrap::CreateWrap(e), ModCreateWrap::Outcome::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("新建账套失败。")});
  EXPECT_EQ(ModAccountWrap::GetWrapList(), QStringList());
}

TEST_F(CreationTest, AnIndustryWithoutStandardChartKeepsOnlyItsTemplateAccounts) {
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(ProgramFolder::TemplateDbPath()));
    // Removes the standard chart rows that the sample entries would draw on. A missing chart is no
    // error: the creation below still succeeds, and only 510101 from the industry document
    // remains.
    ASSERT_GE(db.Execute(QStringLiteral("delete from TBL_AccountByScale where SCA_Scale=3")), 0);
  }
  ASSERT_EQ(ModCreateWrap::CreateWrap(Entries(QStringLiteral("bare"))), ModCreateWrap::Outcome::Created);
  // The accounts the template document names (and nothing of the standard chart).
  EXPECT_EQ(Column(SetFile(QStringLiteral("bare")), QStringLiteral("select ACC_Code from TBL_Account order by 1")),
            QStringList{QStringLiteral("510101")});
}

}  // namespace
