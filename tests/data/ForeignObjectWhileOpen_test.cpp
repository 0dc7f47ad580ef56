// An object the program never made (a trigger, a view) put into the open year by another tool
// while the program has it open: when the program opens the year's file again it judges it, reads
// it, writes nothing more to it and tells which object at the first write; no backup or export
// passes it as sound.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "admin/Backup.h"
#include "admin/SetTransfer.h"
#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/Recordset.h"
#include "platform/Prompter.h"
#include "support/BooksFixture.h"

namespace {

class ForeignObjectWhileOpen : public BooksFixture {
 protected:
  QString YearFile() const { return PathOf(QStringLiteral("DB/账簿/账簿_2009.qzr")); }

  // Another tool's connection to the open year.
  void ByAnotherTool(const QString& sql) const {
    DbConnection other;
    ASSERT_TRUE(other.Open(YearFile())) << other.LastError().toStdString();
    ASSERT_GE(other.Execute(sql), 0) << other.LastError().toStdString();
  }

  // What another tool reads in the year.
  QString ReadByAnotherTool(const QString& sql) const {
    DbConnection other;
    if (!other.Open(YearFile())) return QStringLiteral("unread");
    const auto rows = other.Query(sql);
    return rows && rows->RecordCount() > 0 ? rows->Value(0, 0).ToString() : QString();
  }

  // The one message told, which must name the object and never be the engine's English.
  void ExpectToldNaming(const QString& told) const {
    ASSERT_EQ(prompter.Texts().size(), 1) << prompter.Texts().join(QStringLiteral("\n--\n")).toStdString();
    EXPECT_TRUE(prompter.Texts().first().contains(told)) << prompter.Texts().first().toStdString();
    EXPECT_FALSE(prompter.Texts().first().contains(QStringLiteral("程序发生内部错误"))) << prompter.Texts().first().toStdString();
  }
};

TEST_F(ForeignObjectWhileOpen, AWriteAfterTheYearIsOpenedAgainRunsNothingOfItAndTellsWhichObject) {
  const struct {
    const char* name;
    const char* sql;
    const char* told;
    bool setOpenedAgain;
  } objects[] = {
      {"a trigger",
       "CREATE TRIGGER TR_X AFTER UPDATE ON TBL_Account BEGIN UPDATE TBL_BillDetail SET DTL_Explanation = 'x'; END",
       "触发器 TR_X", false},
      {"a view", "CREATE VIEW VW_X AS SELECT ACC_Code FROM TBL_Account", "视图 VW_X", false},
      {"a trigger, the set opened again",
       "CREATE TRIGGER TR_X AFTER UPDATE ON TBL_Account BEGIN UPDATE TBL_BillDetail SET DTL_Explanation = 'x'; END",
       "触发器 TR_X", true},
  };
  Database::CloseConnection();
  const QByteArray pristine = ReadBytes(YearFile());
  for (const auto& object : objects) {
    SCOPED_TRACE(object.name);
    Database::CloseConnection();
    {
      QFile file(YearFile());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      ASSERT_EQ(file.write(pristine), pristine.size());
    }
    ByAnotherTool(QString::fromUtf8(object.sql));
    Database::CloseConnection();
    prompter.Clear();
    // The next read opens the year's file again; reading runs nothing of the object.
    const auto read = Database::GetValue(QStringLiteral("SELECT COUNT(*) FROM TBL_Account"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->ToInt(), 11);
    if (object.setOpenedAgain) {
      // The set open already, opened again after work that closed it.
      const ClsWrap open = *ModCommon::CurrentWrap();
      ASSERT_TRUE(ModAccountWrap::OpenWrap(open));
      prompter.Clear();
    }
    const int written = Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_Name = '库存现金' WHERE ACC_Code = '1001'"));
    EXPECT_LT(written, 0);
    EXPECT_EQ(ReadByAnotherTool(QStringLiteral("SELECT ACC_Name FROM TBL_Account WHERE ACC_Code = '1001'")),
              QStringLiteral("现金"));
    EXPECT_EQ(ReadByAnotherTool(QStringLiteral("SELECT COUNT(*) FROM TBL_BillDetail WHERE DTL_Explanation = 'x'")),
              QStringLiteral("0"));
    ExpectToldNaming(QString::fromUtf8(object.told));
    prompter.Clear();
    // Neither a backup nor an export takes the year as sound.
    const QString backup = PathOf(QStringLiteral("elsewhere/账簿.bak"));
    EXPECT_FALSE(ModBackup::Backup(backup));
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_FALSE(prompter.Texts().contains(QStringLiteral("备份完成。"))) << prompter.Texts().join(u'|').toStdString();
    QString why, held, told;
    EXPECT_FALSE(ModSetTransfer::ExportData(PathOf(QStringLiteral("exported")), &why, &held, &told));
    EXPECT_TRUE(told.contains(QString::fromUtf8(object.told))) << told.toStdString();
  }
}

}  // namespace
