// Definition files through the definition window's import: a file exported from the set brings its
// definitions back after they were deleted, texts and row order intact, under new numbers; the
// same file through the import of set creation stores none of them, as there; accounts that come
// in get their full names; a file that is not a definition file, or none at all, is a failure;
// a file whose new accounts the chart cannot take, or whose definitions cannot be read, writes
// nothing at all.

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>

#include "accounts/AccountLookups.h"
#include "data/Database.h"
#include "entry/DefinitionFiles.h"
#include "entry/Document.h"
#include "entry/Service.h"
#include "support/TempProgramFolder.h"

namespace {

class DefinitionFilesTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(OpenDemoSet());
  }

  static ClsServiceAccount Row(const char* code, int side, int display, const char* front = "", const char* after = "") {
    ClsServiceAccount row;
    row.AccCode = QString::fromUtf8(code);
    row.AccJD = side;
    row.IsDisplay = display;
    row.FrontDes = QString::fromUtf8(front);
    row.AfterDes = QString::fromUtf8(after);
    return row;
  }
  static void Store(const char* id, const char* content, int kind, std::vector<ClsServiceAccount> rows) {
    ClsService service;
    service.ID = QString::fromUtf8(id);
    service.Content = QString::fromUtf8(content);
    service.BillType = kind;
    for (ClsServiceAccount& row : rows) {
      row.ID = service.ID;
      service.AddServiceAccount(row);
    }
    ASSERT_TRUE(ModService::InsertService(service)) << id;
  }
  // Each definition as "number|content|kind: row; row", rows as "front|code|after|side|display".
  static QStringList Everything() {
    QStringList all;
    const std::vector<ModService::ServiceListRow> list = ModService::GetServiceList().value_or(
        std::vector<ModService::ServiceListRow>{});
    for (const ModService::ServiceListRow& item : list) {
      const ClsService service = ModService::LoadService(item.id).value();
      QStringList rows;
      for (const ClsServiceAccount& row : service.ServiceAccount) {
        rows << QStringList{row.FrontDes, row.AccCode, row.AfterDes, QString::number(row.AccJD),
                            QString::number(row.IsDisplay)}
                    .join(QLatin1Char('|'));
      }
      all << service.ID + QLatin1Char('|') + service.Content + QLatin1Char('|') + QString::number(service.BillType) +
                 QStringLiteral(": ") + rows.join(QStringLiteral("; "));
    }
    return all;
  }
  void StoreTwo() {
    Store("A1", "收到'货款' <现金>", 1, {Row("1001", 1, 1, "收到", "的\"货款\""), Row("1002", 2, 2)});
    Store("0005", "支付房租", 2, {Row("5502", 1, 1, "付"), Row("1001", 2, 1), Row("1002", 2, 2, "", "余额")});
  }
  QString WriteFile(const char* name, const QByteArray& bytes) const {
    const QString path = PathOf(QString::fromUtf8(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  static qint64 Count(const QString& sql) { return Database::GetValue(sql).value_or(DbValue(-1)).ToInt64(); }
};

TEST_F(DefinitionFilesTest, AnExportedFileBringsTheDeletedDefinitionsBack) {
  StoreTwo();
  const QString path = PathOf(QStringLiteral("业务定义.def"));
  ASSERT_TRUE(ModDocument::ExportDefinitions(path));
  ASSERT_TRUE(ModService::DeleteService(QStringLiteral("A1")));
  ASSERT_TRUE(ModService::DeleteService(QStringLiteral("0005")));

  ASSERT_TRUE(DefinitionFiles::ImportFile(path));
  // The import numbers what it stores, in the file's order (by number: 0005 first).
  EXPECT_EQ(Everything(), (QStringList{
                              QStringLiteral("0001|支付房租|2: 付|5502||1|1; |1001||2|1; |1002|余额|2|2"),
                              QStringLiteral("0002|收到'货款' <现金>|1: 收到|1001|的\"货款\"|1|1; |1002||2|2"),
                          }));
  // A second import finds every content there already.
  ASSERT_TRUE(DefinitionFiles::ImportFile(path));
  EXPECT_EQ(Everything().size(), 2);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(DefinitionFilesTest, SetCreationsImportStillTakesOnlyTypedDefinitions) {
  StoreTwo();
  Database::ExecuteSql(QStringLiteral("UPDATE TBL_Service SET SVC_BusType='0101', SVC_Remark='租金' WHERE SVC_ID='0005'"));
  const QString path = PathOf(QStringLiteral("both.def"));
  ASSERT_TRUE(ModDocument::ExportDefinitions(path));
  ASSERT_TRUE(ModService::DeleteService(QStringLiteral("A1")));
  ASSERT_TRUE(ModService::DeleteService(QStringLiteral("0005")));

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QDomDocument document = ModDocument::LoadXmlText(QString::fromUtf8(file.readAll()));
  ASSERT_TRUE(ModDocument::ImportDefinitions(document, Database::Connection()));
  EXPECT_EQ(Everything(), QStringList{QStringLiteral("0001|支付房租|2: 付|5502||1|1; |1001||2|1; |1002|余额|2|2")});
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_Service WHERE SVC_BusType='0101' AND SVC_Remark='租金'")), 1);

  // The window's import adds the untyped one, without a type of its own.
  ASSERT_TRUE(DefinitionFiles::ImportFile(path));
  EXPECT_EQ(Everything().size(), 2);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_Service WHERE SVC_ID='0002' AND SVC_BusType IS NULL")), 1);
}

TEST_F(DefinitionFilesTest, AccountsThatComeInHaveTheirFullNames) {
  const QString path = WriteFile("new.def", R"(<definitions>
    <account Code="100199" Name="零用金" JC="2" Type="1" JD="1" Fixed="1"/>
    <definition ID="7" Content="备用金" Kind="2">
      <def ID="1" AccCode="100199" Direct="1" IsDisp="1" PrefixDes="" SuffixDes=""/>
      <def ID="2" AccCode="1002" Direct="2" IsDisp="2" PrefixDes="" SuffixDes=""/>
    </definition></definitions>)");
  ASSERT_TRUE(DefinitionFiles::ImportFile(path));
  EXPECT_TRUE(ModAccount::AccountExists(QStringLiteral("100199")));
  const QString stored =
      Database::GetValue(QStringLiteral("SELECT ACC_Name_Detail FROM TBL_Account WHERE ACC_Code='100199'"))->ToString();
  EXPECT_TRUE(stored.endsWith(QStringLiteral(" - 零用金"))) << stored.toStdString();
  EXPECT_EQ(Everything(), QStringList{QStringLiteral("0001|备用金|2: |100199||1|1; |1002||2|2")});
}

TEST_F(DefinitionFilesTest, AFileThatIsNoDefinitionFileFails) {
  StoreTwo();
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"cut.def", "<definitions><account Code=\"1001\""},
      {"text.def", "这不是业务定义文件"},
      {"empty.def", ""},
      {"row.def", "<definitions><definition Content=\"新\" Kind=\"1\"><def AccCode=\"1001\"/></definition></definitions>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(DefinitionFiles::ImportFile(WriteFile(c.name, c.bytes)));
  }
  EXPECT_FALSE(DefinitionFiles::ImportFile(PathOf(QStringLiteral("missing.def"))));
  EXPECT_EQ(Everything().size(), 2);
}

TEST_F(DefinitionFilesTest, AFileWhoseDefinitionsCannotBeReadLeavesTheChartAlone) {
  // Its account is a good one, but the definition's row lacks its attributes.
  const QString path = WriteFile("half.def", R"(<definitions>
    <account Code="100199" Name="零用金" JC="2" Type="1" JD="1" Fixed="1"/>
    <definition ID="7" Content="备用金" Kind="2"><def AccCode="100199"/></definition></definitions>)");
  EXPECT_FALSE(DefinitionFiles::ImportFile(path));
  EXPECT_FALSE(ModAccount::AccountExists(QStringLiteral("100199")));
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_Service")), 0);
}

// A file made in another set may bring accounts this set's chart cannot take as they are: a
// child under a leaf that already carries entries (the leaf would become a parent still holding
// its own lines and balances), an account without its parent, a code cut otherwise than this
// set's levels (4-2-2-2). Such a file is refused before anything is written.
struct ChartCase {
  const char* name;
  const char* setup;     // what the set holds before the import, statements split by ';'
  const char* accounts;  // the file's account elements
  bool imported;
  std::vector<const char*> added;  // codes the chart gains
  const char* refusal = "";        // what the user is told when it is refused
};

const char* const kVoucherLine =
    "INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_EnterDate) VALUES (901, '2009-02-10');"
    "INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_AccountCode, DTL_DebitAmount) VALUES (901, '1122', 80)";
const char* const kUsedLeaf =
    "导入失败：科目112201（利息甲）的上级科目1122是已有发生额或余额的明细科目。请先在会计科目中新增该科目，再导入。";
const char* const kInterestChild = R"(<account Code="112201" Name="利息甲" JC="2" Type="1" JD="1"/>)";

void PrintTo(const ChartCase& c, std::ostream* os) { *os << c.name; }

class DefinitionFilesChart : public DefinitionFilesTest, public ::testing::WithParamInterface<ChartCase> {};

TEST_P(DefinitionFilesChart, NewAccountsMustFitTheChart) {
  const ChartCase& c = GetParam();
  if (c.setup) {
    for (const QString& sql : QString::fromUtf8(c.setup).split(QLatin1Char(';'))) {
      ASSERT_GE(Database::ExecuteSql(sql), 0) << sql.toStdString();
    }
  }
  const auto codes = [] {
    QStringList all;
    const auto rows = Database::GetRecordset(QStringLiteral("SELECT ACC_Code FROM TBL_Account ORDER BY ACC_Code"));
    for (int r = 0; rows && r < rows->RecordCount(); ++r) all << rows->Value(r, 0).ToString();
    return all;
  };
  const QStringList before = codes();
  const QString path = WriteFile("other.def", QByteArray("<definitions>") + c.accounts +
                                                  R"(<definition ID="1" Content="计提利息" Kind="3">)"
                                                  R"(<def ID="1" AccCode="1122" Direct="1" IsDisp="1" PrefixDes="" SuffixDes=""/>)"
                                                  R"(<def ID="2" AccCode="5503" Direct="2" IsDisp="2" PrefixDes="" SuffixDes=""/>)"
                                                  "</definition></definitions>");
  QString refusal;
  EXPECT_EQ(DefinitionFiles::ImportFile(path, &refusal), c.imported);
  EXPECT_EQ(refusal.toStdString(), c.refusal);

  std::string added;
  for (const QString& code : codes()) {
    if (!before.contains(code)) added += code.toStdString() + ' ';
  }
  std::string expected;
  for (const char* code : c.added) expected += std::string(code) + ' ';
  EXPECT_EQ(added, expected);
  // Refused means nothing written at all, the definition neither.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_Service")), c.imported ? 1 : 0);
  // The leaf keeps its own row whatever the file says of it.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_Account WHERE ACC_Code='1122' AND ACC_Name='应收利息' "
                                 "AND ACC_JC=1 AND ACC_Type=1 AND ACC_JD=1")),
            1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefinitionFilesChart,
    ::testing::Values(
        ChartCase{"UnderALeafWithAVoucherLine", kVoucherLine, kInterestChild, false, {}, kUsedLeaf},
        ChartCase{"UnderALeafWithAnOpeningBalance",
                  "INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQC, RST_DebitAmountQM) "
                  "VALUES ('1122', 0, 500, 500)",
                  kInterestChild, false, {}, kUsedLeaf},
        ChartCase{"UnderALeafWithACurrentAccountItem",
                  "INSERT INTO TBL_Business (DTL_AccountCode, DTL_No) VALUES ('1122', 'A1')", kInterestChild, false,
                  {}, kUsedLeaf},
        ChartCase{"AGoodAccountThenOneUnderAUsedLeaf", kVoucherLine,
                  R"(<account Code="100101" Name="零用金" JC="2" Type="1" JD="1"/>)"
                  R"(<account Code="112201" Name="利息甲" JC="2" Type="1" JD="1"/>)",
                  false, {}, kUsedLeaf},
        ChartCase{"ParentMissing", nullptr, R"(<account Code="11990101" Name="孤儿" JC="3" Type="1" JD="1"/>)", false,
                  {}, "导入失败：科目11990101（孤儿）的上级科目119901不存在。"},
        ChartCase{"CodeCutByOtherLevels", nullptr, R"(<account Code="1122001" Name="利息甲" JC="2" Type="1" JD="1"/>)",
                  false, {}, "导入失败：科目1122001（利息甲）的编号格式错误，正确格式为 4-2-2-2。"},
        ChartCase{"CodeWithALetter", nullptr, R"(<account Code="1122A1" Name="利息甲" JC="2" Type="1" JD="1"/>)",
                  false, {}, "导入失败：科目1122A1（利息甲）的编号格式错误，正确格式为 4-2-2-2。"},
        ChartCase{"LevelThatIsNotTheCodes", nullptr,
                  R"(<account Code="112201" Name="利息甲" JC="1" Type="1" JD="1"/>)", false, {},
                  "导入失败：科目112201（利息甲）的级次与编号不符。"},
        ChartCase{"UnderALeafWithoutEntries", nullptr, kInterestChild, true, {"112201"}},
        ChartCase{"UnderALeafWhoseBalanceRowsAreZero",
                  "INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQC) VALUES ('1122', 0, 0)",
                  kInterestChild, true, {"112201"}},
        ChartCase{"ParentsTheFileBringsListedAfterTheChild", nullptr,
                  R"(<account Code="11990101" Name="丙" JC="3" Type="1" JD="1"/>)"
                  R"(<account Code="119901" Name="乙" JC="2" Type="1" JD="1"/>)"
                  R"(<account Code="1199" Name="甲" JC="1" Type="1" JD="1"/>)",
                  true, {"1199", "119901", "11990101"}},
        ChartCase{"ACodeTheSetHoldsIsNotChecked", kVoucherLine,
                  R"(<account Code="1122" Name="别名" JC="3" Type="2" JD="2"/>)", true, {}}),
    [](const ::testing::TestParamInfo<ChartCase>& info) { return std::string(info.param.name); });

}  // namespace
