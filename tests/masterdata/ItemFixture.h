#pragma once

#include <QString>
#include <QStringList>

#include "data/Database.h"
#include "data/Recordset.h"
#include "support/OpenSet.h"
#include "support/TempProgramFolder.h"

// A set made from the template, open as the current set, with no departments, clerks or parties.
class ItemFixture : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(OpenDemoSet());
  }

  static void Exec(const QString& sql, const DbParams& params = {}) {
    ASSERT_GE(Database::ExecuteSql(sql, params), 0) << Database::LastError().toStdString() << " " << sql.toStdString();
  }
  // One voucher line naming items: column = id.
  static void AddLine(const QString& column, const QString& id) {
    Exec(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_EnterDate) VALUES ('2009-02-10')"));
    Exec(QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_AccountCode, DTL_DebitAmount, ") + column +
             QStringLiteral(") VALUES ((SELECT max(VCH_MasterId) FROM TBL_BillMaster), '1001', 10, ?)"),
         {id});
  }
  // The rows of a recordset, fields joined by "|".
  static QStringList Rows(const std::optional<Recordset>& rs) {
    QStringList rows;
    EXPECT_TRUE(rs.has_value()) << Database::LastError().toStdString();
    if (!rs) return rows;
    for (int r = 0; r < rs->RecordCount(); ++r) {
      QStringList fields;
      for (int f = 0; f < rs->FieldCount(); ++f) fields << rs->Value(r, f).ToString();
      rows << fields.join(QLatin1Char('|'));
    }
    return rows;
  }
  static QStringList Rows(const QString& sql) { return Rows(Database::GetRecordset(sql)); }
};
