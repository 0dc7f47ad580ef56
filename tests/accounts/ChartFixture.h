/*
 * Puts an open demo set under each test and offers short helpers that write accounts, vouchers and
 * balances and read results back as text. SetUp has to run before any helper, because they all
 * work through Database's static calls on the set it opens. A fixture with its own SetUp therefore
 * calls this one first, and changes state before that call if the set should be opened
 * differently. The reading helpers return strings, so a test can compare a whole row with one
 * literal.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

#include "data/Database.h"
#include "support/OpenSet.h"
#include "support/TempProgramFolder.h"

// A set made from the template (the standard chart, level lengths 4-2-2-2), started in January
// 2009 and open as the current set.
class ChartFixture : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    // A failed ASSERT returns from this function only: gtest skips the test body, but the rest of
    // a derived SetUp still runs.
    ASSERT_TRUE(OpenDemoSet(state));
  }

  // Replaces the chart by a small one: code, name, side; level and category follow from the code.
  static void SmallChart(std::initializer_list<std::pair<const char*, const char*>> accounts) {
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_Account")), 0);
    for (const auto& [code, name] : accounts) AddAccount(QString::fromUtf8(code), QString::fromUtf8(name));
  }
  // The level comes from the code's length and the category from its first digit: 217101 gives (6
  // - 4) / 2 + 1 = 2 and category 2. A code of four digits is level 1.
  static void AddAccount(const QString& code, const QString& name, int fixed = 0) {
    ASSERT_EQ(Database::ExecuteSql(
                  QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_Type, ACC_JD, ACC_BZ, "
                                 "ACC_FixedAccount) VALUES (?, ?, (length(?) - 4) / 2 + 1, ?, 1, 'RMB', ?)"),
                  {code, name, code, code.left(1).toInt(), fixed}),
              1);
  }
  // One voucher with one line on the account; the voucher's id.
  static qint64 AddLine(const QString& code, double debit, const QString& explanation = QStringLiteral("摘要")) {
    Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_EnterDate) VALUES ('2009-02-10')"));
    // Takes the highest id as that of the voucher just inserted, so ids must grow with each
    // insert.
    const qint64 id = Database::GetValue(QStringLiteral("SELECT max(VCH_MasterId) FROM TBL_BillMaster"))->ToInt64();
    Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_AccountCode, DTL_DebitAmount, "
                                        "DTL_Explanation) VALUES (?, ?, ?, ?)"),
                         {id, code, debit, explanation});
    return id;
  }
  static void AddRest(const QString& code, int range, double debitQc, double debitQm = 0) {
    ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQC, "
                                                  "RST_DebitAmountQM) VALUES (?, ?, ?, ?)"),
                                   {code, range, debitQc, debitQm}),
              1);
  }
  // Joins the fields of a row with '|'; a query of one column gives the bare values. A failed
  // query marks the test as failed and returns an empty list, since ASSERT cannot be used in a
  // function that returns a value.
  static QStringList Column(const QString& sql, const DbParams& params = {}) {
    QStringList values;
    const std::optional<Recordset> rs = Database::GetRecordset(sql, params);
    EXPECT_TRUE(rs.has_value()) << Database::LastError().toStdString() << " " << sql.toStdString();
    if (!rs) return values;
    for (int row = 0; row < rs->RecordCount(); ++row) {
      QStringList fields;
      for (int f = 0; f < rs->FieldCount(); ++f) fields << rs->Value(row, f).ToString();
      values << fields.join(QLatin1Char('|'));
    }
    return values;
  }
  static QString Scalar(const QString& sql, const DbParams& params = {}) {
    const std::optional<DbValue> v = Database::GetValue(sql, params);
    // The marker keeps a failed read from passing for an empty value.
    return v ? v->ToString() : QStringLiteral("<failed>");
  }

  SetState state;
};
