// Definition files through the definition window's import: a file exported from the set brings its
// definitions back after they were deleted, texts and row order intact, under new numbers; the
// same file through the import of set creation stores none of them, as there; accounts that come
// in get their full names; a file that is not a definition file, or none at all, is a failure.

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

}  // namespace
