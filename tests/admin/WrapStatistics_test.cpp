// The installation's statistics database: made by the program folder, one row per set and month
// written at each close attempt (values bound: a quote in a name is a name; a damaged code
// refuses), rows sent to the statistics service and marked only when it took them ("000").

#include <QFile>
#include <QFileInfo>
#include <deque>
#include <gtest/gtest.h>

#include "admin/UpdataList.h"
#include "admin/WrapStatistics.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "data/SqlText.h"
#include "support/AccountSetFolder.h"
#include "support/LoopbackHttpServer.h"

namespace {

// Gives a test a new set for 2009 with known codes, and reads back the rows which
// UpdateWrapStatistics writes to the separate statistics database.
class WrapStatisticsTest : public AccountSetFolder {
 protected:
  // The codes written here come back as names in the statistics row: AWI_KJZD 1 as 新企业会计制度,
  // AWI_QYGM 2 as 20人或20人以上, AWI_BillType 0 as 记账 and AWI_HY 4 as 商品流通企业.
  void SetUp() override {
    AccountSetFolder::SetUp();
    OpenNewSet(QStringLiteral("华达"), 2009);
    Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='华达', AWI_KJZD=1, AWI_QYGM=2, "
                        "AWI_BillType=0, AWI_KJND='2009', AWI_ZTQYRQ='2009-01-01', AWI_CreateDate='2009-01-05', "
                        "AWI_HY=4"));
  }
  // A negative result means the statement failed. The assertion leaves just this helper, so the
  // calling test is marked failed but runs on.
  static void Exec(const QString& sql, const DbParams& params = {}) {
    ASSERT_GE(Database::ExecuteSql(sql, params), 0) << Database::LastError().toStdString();
  }
  // The voucher number is the highest so far plus one; ifnull turns the empty table's null into 0,
  // so the first voucher gets 1.
  static void Voucher(const QString& date) {
    Exec(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_BillType, VCH_No, VCH_EnterDate, VCH_Enter, VCH_Status) "
                        "VALUES (4, (SELECT ifnull(max(VCH_No),0)+1 FROM TBL_BillMaster), ?, 'a', 0)"),
         {DbValue(date)});
  }
  // Joins a row's columns with | so that one comparison covers the whole row. The last three
  // fields are the month, the voucher count and the sent flag. Rows come in rowid order, the
  // earlier month first in these tests. A null column would make the whole joined text null.
  static QStringList Rows() {
    return Column(ProgramFolder::StatisticsDbPath(),
                  QStringLiteral("SELECT AWI_AccountWrapName||'|'||AWI_KJZD||'|'||AWI_QYGM||'|'||AWI_BillType||'|'||"
                                 "AWI_BWBName||'|'||AWI_KJND||'|'||AWI_ZTQYRQ||'|'||AWI_CreateDate||'|'||AWI_HY||'|'||"
                                 "AWI_YearMonth||'|'||AWI_BillAmount||'|'||AWI_IsSend FROM tbl_accountwrapinfo "
                                 "ORDER BY rowid"));
  }
  static bool Update() { return ModUpdateWrapInfo::UpdateWrapStatistics(QStringLiteral("AccountWrapInfo")); }
};

TEST_F(WrapStatisticsTest, TheProgramFolderMakesTheDatabaseAndAMissingOneIsRefused) {
  ASSERT_TRUE(QFileInfo::exists(ProgramFolder::StatisticsDbPath()));
  EXPECT_TRUE(Rows().isEmpty());
  // The set itself stays open; just the statistics file goes, so the refusal below comes from the
  // missing file.
  ASSERT_TRUE(QFile::remove(ProgramFolder::StatisticsDbPath()));
  EXPECT_FALSE(Update());
  EXPECT_FALSE(QFileInfo::exists(ProgramFolder::StatisticsDbPath())) << "the writer does not make it";
  // The next start makes it again.
  ASSERT_TRUE(ProgramFolder::Prepare());
  EXPECT_TRUE(Update());
}

TEST_F(WrapStatisticsTest, TheFirstAttemptInsertsALaterOneRewritesWithTheNewCountAndUnsent) {
  Voucher(QStringLiteral("2009-01-03"));
  Voucher(QStringLiteral("2009-01-31"));
  Voucher(QStringLiteral("2009-02-01"));
  Voucher(QStringLiteral("2008-01-15"));  // another year's January does not count
  ASSERT_TRUE(Update());
  // January 3 and January 31 are counted and February 1 and January 2008 are not, hence 200901|2,
  // followed by 0 for unsent.
  EXPECT_EQ(Rows(), QStringList{QStringLiteral(
                        "华达|新企业会计制度|20人或20人以上|记账|人民币|2009|2009-01-01|2009-01-05|商品流通企业|200901|2|0")});
  // A changed code and a further voucher let the next check tell a rewritten row from an untouched
  // one.
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_BillType=1"));
  Voucher(QStringLiteral("2009-01-20"));
  DbConnection stats;
  ASSERT_TRUE(stats.Open(ProgramFolder::StatisticsDbPath()));
  // Marks the row as sent, so that the rewrite can be seen to put the flag back to 0.
  ASSERT_GE(stats.Execute(QStringLiteral("UPDATE tbl_accountwrapinfo SET AWI_IsSend=1")), 0);
  ASSERT_TRUE(Update());
  // Still one row for 200901: 记账 has become 收、付、转, the count went from 2 to 3 and the flag is 0
  // again.
  EXPECT_EQ(Rows(), QStringList{QStringLiteral("华达|新企业会计制度|20人或20人以上|收、付、转|人民币|2009|2009-01-01|"
                                               "2009-01-05|商品流通企业|200901|3|0")});
}

// The statement a close queues for the management end counts the vouchers of the month and their
// attachments, from its first day to its last and of that year alone.
TEST_F(WrapStatisticsTest, TheCloseStatementCountsTheMonthsVouchersAndAttachments) {
  struct Dated {
    const char* date;
    int attachments;
  };
  // The attachment numbers differ so that a wrong sum shows which voucher slipped in. The dates
  // lie on the first and last day of January, just outside it, and in the neighbouring years.
  const Dated vouchers[] = {{"2009-01-01", 2}, {"2009-01-31", 3}, {"2008-12-31", 7}, {"2009-02-01", 11},
                            {"2008-01-15", 13}, {"2010-01-01", 17}};
  for (const Dated& v : vouchers) {
    Exec(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_BillType, VCH_No, VCH_EnterDate, VCH_Enter, VCH_Status, "
                        "VCH_Attachment) VALUES (4, (SELECT ifnull(max(VCH_No),0)+1 FROM TBL_BillMaster), ?, 'a', 0, ?)"),
         {DbValue(QString::fromLatin1(v.date)), DbValue(v.attachments)});
  }
  // The statement comes encoded and is decoded before its end is compared. January has 2 vouchers
  // with 2+3=5 attachments, February has 1 with 11; the year and month close the list.
  const QString statement = ModCommon::SqlDecode(ModUpdataList::GetInsertStatSql(1));
  EXPECT_TRUE(statement.endsWith(QStringLiteral(",True,2,5,4,2009,1)"))) << statement.toStdString();
  EXPECT_TRUE(ModCommon::SqlDecode(ModUpdataList::GetInsertStatSql(2)).endsWith(QStringLiteral(",True,1,11,4,2009,2)")));
}

TEST_F(WrapStatisticsTest, AQuoteInANameIsANameAndAnUnknownIndustryLeavesItsNameEmpty) {
  // Each of these made the statement text fail and so refused the month close.
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='O''Brien', AWI_BWBName='US''D', AWI_HY=99"));
  // The doubled quotes above are SQL for a single one, so the stored names are O'Brien and US'D.
  // Industry 99 has no name and leaves its field empty, where the other codes would refuse the
  // update.
  ASSERT_TRUE(Update());
  EXPECT_EQ(Rows(), QStringList{QStringLiteral(
                        "O'Brien|新企业会计制度|20人或20人以上|记账|US'D|2009|2009-01-01|2009-01-05||200901|0|0")});
}

TEST_F(WrapStatisticsTest, ACodeOutsideItsTableRefusesAndLeavesTheRowAsItWas) {
  ASSERT_TRUE(Update());
  DbConnection stats;
  ASSERT_TRUE(stats.Open(ProgramFolder::StatisticsDbPath()));
  // With the flag at 1, a refused update that still rewrote the row would show up as a 0.
  ASSERT_GE(stats.Execute(QStringLiteral("UPDATE tbl_accountwrapinfo SET AWI_IsSend=1")), 0);
  const QStringList before = Rows();
  // The month close answers a refusal with "无法更新数据库，请检查数据库完整性。".
  for (const char* damage : {"AWI_KJZD=2", "AWI_QYGM=3", "AWI_BillType=2", "AWI_BillType=-1"}) {
    // Puts the codes right first, so that a round has one damaged code and its refusal can be
    // traced to it.
    Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_KJZD=1, AWI_QYGM=2, AWI_BillType=0"));
    Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET ") + QString::fromLatin1(damage));
    // One more voucher in the month makes the count out of date: a row that stays equal was really
    // left alone.
    Voucher(QStringLiteral("2009-01-03"));
    EXPECT_FALSE(Update()) << damage;
    EXPECT_EQ(Rows(), before) << damage;
  }
}

TEST_F(WrapStatisticsTest, AVoucherCountBeyondSixteenBitsIsCountedAndAClosedYearIsPeriod13) {
  // The recursive query yields 1 to 33000 and uses the number as voucher number too. 33000 is past
  // 32767, the largest signed 16-bit value.
  Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 33000) "
                      "INSERT INTO TBL_BillMaster (VCH_BillType, VCH_No, VCH_EnterDate, VCH_Enter, VCH_Status) "
                      "SELECT 4, i, '2009-01-10', 'a', 0 FROM n"));
  ASSERT_TRUE(Update());
  EXPECT_TRUE(Rows().value(0).endsWith(QStringLiteral("|200901|33000|0"))) << Rows().value(0).toStdString();
  // Closes the periods of the year in one go, which moves the statistics on to period 13.
  Exec(QStringLiteral("UPDATE TBL_Range SET Flag=1"));
  ASSERT_TRUE(Update());
  // Period 13 is a new month to the table, so a second row appears, at index 1. No voucher date
  // falls in a month 13, hence the count 0. Asking for the row with value() gives an empty text,
  // not a crash, if it is not there.
  EXPECT_TRUE(Rows().value(1).endsWith(QStringLiteral("|200913|0|0"))) << Rows().value(1).toStdString();
}

TEST_F(WrapStatisticsTest, YearMonthAndCodeNames) {
  // The month is padded to two digits, so 3 becomes 03 and the texts sort by time.
  EXPECT_EQ(ModUpdateWrapInfo::YearMonth(2009, 3), QStringLiteral("200903"));
  EXPECT_EQ(ModUpdateWrapInfo::YearMonth(2009, 13), QStringLiteral("200913"));
  const struct {
    // A pointer to the function under test lets one table cover the three code lists. A code
    // outside its list, or one that is no number, gives an empty name.
    QString (*name)(const QString&);
    const char* code;
    QString text;
  } cases[] = {
      {ModUpdateWrapInfo::GetSystemText, "0", QStringLiteral("企业会计制度")},
      {ModUpdateWrapInfo::GetSystemText, "1", QStringLiteral("新企业会计制度")},
      {ModUpdateWrapInfo::GetSystemText, "2", QString()},
      {ModUpdateWrapInfo::GetScaleText, "0", QStringLiteral("5人或5人以上")},
      {ModUpdateWrapInfo::GetScaleText, "2", QStringLiteral("20人或20人以上")},
      {ModUpdateWrapInfo::GetScaleText, "-1", QString()},
      {ModUpdateWrapInfo::GetBillTypeText, "1", QStringLiteral("收、付、转")},
      {ModUpdateWrapInfo::GetBillTypeText, "x", QString()},
  };
  for (const auto& c : cases) EXPECT_EQ(c.name(QString::fromLatin1(c.code)), c.text) << c.code;
}

// A statistics service whose replies the test chooses; it records what it was sent.
class StatisticsService {
 public:
  // The reply function is asked once for a submission and not for the service description, so a
  // scripted list of replies is used up by submissions alone.
  explicit StatisticsService(std::function<QByteArray()> reply)
      : http_([this, reply = std::move(reply)](const LoopbackHttpServer::Request& r) {
          LoopbackHttpServer::Response answer;
          // The client first fetches the description, which names the thirteen fields and gives
          // this same server as the address to submit to.
          if (r.path.endsWith("?WSDL")) {
            QString elements;
            for (const char* name : {"passport", "version", "name", "kjzd", "qygm", "billType", "bwb", "kjnd", "ztqyrq",
                                     "createDate", "hy", "yearMonth", "billAmount"}) {
              elements += QStringLiteral("<s:element name='%1' type='s:string'/>").arg(QString::fromLatin1(name));
            }
            answer.body = QStringLiteral(
                              "<definitions xmlns='http://schemas.xmlsoap.org/wsdl/' "
                              "xmlns:soap='http://schemas.xmlsoap.org/wsdl/soap/' "
                              "xmlns:s='http://www.w3.org/2001/XMLSchema' targetNamespace='http://tempuri.org/'>"
                              "<types><s:schema targetNamespace='http://tempuri.org/'><s:element name='SubmitAccountStat'>"
                              "<s:complexType><s:sequence>%1</s:sequence></s:complexType></s:element></s:schema></types>"
                              "<binding name='B'><soap:binding/><operation name='SubmitAccountStat'><soap:operation "
                              "soapAction='http://tempuri.org/SubmitAccountStat'/></operation></binding>"
                              "<service name='SurrogateInfo'><port name='P' binding='B'><soap:address location='%2"
                              "SurrogateInfo.asmx'/></port></service></definitions>")
                              .arg(elements, http_.BaseUrl())
                              .toUtf8();
          } else {
            // Recorded here, in the branch for submissions, so the size of Sent() is the number of
            // rows tried, whatever was answered.
            sent_.push_back(r.body);
            answer.body = "<?xml version='1.0' encoding='utf-8'?><soap:Envelope "
                          "xmlns:soap='http://schemas.xmlsoap.org/soap/envelope/'><soap:Body>"
                          "<SubmitAccountStatResponse xmlns='http://tempuri.org/'><SubmitAccountStatResult>" +
                          reply() + "</SubmitAccountStatResult></SubmitAccountStatResponse></soap:Body></soap:Envelope>";
          }
          return answer;
        }) {}
  QString BaseUrl() const { return http_.BaseUrl(); }
  const std::vector<QByteArray>& Sent() const { return sent_; }

 private:
  // Declared before http_, so that it exists before the server and outlives it: the server's
  // handler appends to it.
  std::vector<QByteArray> sent_;
  LoopbackHttpServer http_;
};

TEST_F(WrapStatisticsTest, RowsAreMarkedSentOnlyWhenTheServiceAnswers000) {
  const QString path = ModUpdateWrapInfo::StatisticsPath();
  ASSERT_TRUE(Update());
  // Closing period 1 moves the set to February, so the second update adds a row for 200902 beside
  // the one for 200901.
  Exec(QStringLiteral("UPDATE TBL_Range SET Flag=1 WHERE Range=1"));
  ASSERT_TRUE(Update());
  const auto sentFlags = [&path] {
    return Column(path, QStringLiteral("SELECT AWI_IsSend FROM tbl_accountwrapinfo ORDER BY rowid")).join(u',');
  };
  // Offline: nothing is sent, nothing is marked, and that is no failure.
  EXPECT_TRUE(ModUpdateWrapInfo::SendWrapStatistics(path));
  EXPECT_EQ(sentFlags(), QStringLiteral("0,0"));

  // Each round sends the rows still unsent, January before February; the service answers them
  // in turn from this list. A reply of nothing but blanks is no answer: the round stops there
  // rather than wait for every further row.
  std::deque<QByteArray> replies{"   ",                 // January: no answer, February not tried
                                 "001参数错误", "-01",  // a refusal, a negative status: both wait
                                 "000成功", "000"};     // both taken
  StatisticsService service([&replies] {
    // Once the list has run out the reply is empty, so an unexpected extra submission would be
    // recorded without reading past the end.
    const QByteArray reply = replies.empty() ? QByteArray() : replies.front();
    if (!replies.empty()) replies.pop_front();
    return reply;
  });
  ConfigureService(service.BaseUrl());
  const struct {
    const char* flags;
    // Counts over the rounds so far: 1 after the blank reply, 1+2=3 after the two refusals, 3+2=5
    // after both rows were taken.
    size_t sentSoFar;
  } rounds[] = {{"0,0", 1}, {"0,0", 3}, {"1,1", 5}};
  for (const auto& round : rounds) {
    // A round that got no answer or a refusal returns true as well; the flags alone tell whether
    // the rows were taken.
    EXPECT_TRUE(ModUpdateWrapInfo::SendWrapStatistics(path));
    EXPECT_EQ(sentFlags(), QString::fromLatin1(round.flags));
    EXPECT_EQ(service.Sent().size(), round.sentSoFar);
  }
  // January is sent first in the three rounds, which gives places 0, 1 and 3. February takes 2 and
  // 4, since the first round did not get that far.
  for (const size_t january : {0, 1, 3}) {
    EXPECT_TRUE(service.Sent()[january].contains("<yearMonth>200901</yearMonth>")) << january;
  }
  for (const size_t february : {2, 4}) {
    EXPECT_TRUE(service.Sent()[february].contains("<yearMonth>200902</yearMonth>")) << february;
  }
  // Nothing is left to send.
  EXPECT_TRUE(ModUpdateWrapInfo::SendWrapStatistics(path));
  // Rows marked 1 are passed over, so the count stays at 5.
  EXPECT_EQ(service.Sent().size(), 5u);
}

}  // namespace
