/*
 * Builds a small 2009 year with opening balances, writes vouchers straight into its tables, and
 * reads balances back as short strings that a test can compare. OpenYear comes first: it opens the
 * set and replaces the chart that Voucher and the reading methods rely on. They share the Database
 * connection and keep no state of their own. No balance is calculated here beyond the opening
 * rows, so later periods hold figures once the code under test has written them.
 */
#include "support/PeriodFixture.h"

#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "data/Recordset.h"
#include "opening/OpeningPeriod.h"

namespace {

QString Figure(double v) { return QString::number(v, 'g', 15); }

}  // namespace

// Balance rows are written for the opening period alone, whatever `closedThrough` says; that
// number just goes into the set's state. A failed assertion returns from this method but not from
// the test that called it.
void PeriodFixture::OpenYear(const QString& startDate, int closedThrough) {
  SetState state;
  state.startDate = startDate;
  state.closedThrough = closedThrough;
  OpenSet(QStringLiteral("结账"), 2009, state);
  LogOn(QStringLiteral("主管"));
  // The opening rows sit one period before the start month, so a January start puts them at period
  // 0, which is also the fallback when no period can be worked out.
  const int opening = Opening::OpeningPeriodOf(startDate, 2009).value_or(0);
  const QString account = QStringLiteral(
      "INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD, ACC_FZHS, ACC_Quantity) VALUES (?, ?, ?, ?, ?)");
  const QString rest = QStringLiteral(
      "INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM, RST_CreditAmountQM, RST_CurrencyDebitQM, "
      "RST_QuantityDebitQM) VALUES (?, ?, ?, ?, ?, ?)");
  const QString item = QStringLiteral(
      "INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountQM, "
      "CSR_CreditAmountQM) VALUES ('1131', 1, ?, ?, ?, 0)");
  // The deletes go first so that the inserts meet empty tables. The figures agree with each other
  // and must stay so when changed: the children's 816.54 + 683.46 make the 1500 of 1002, K1's 300
  // is the whole of 1131, and the debits 1500 + 300 + 200 equal the 2000 credit of 3101. The
  // parent 1002 has its own row, so adding up every row would count the bank twice.
  ASSERT_TRUE(Database::ExecuteBatch({
      QStringLiteral("DELETE FROM TBL_Account"),
      QStringLiteral("DELETE FROM TBL_Rest"),
      QStringLiteral("DELETE FROM TBL_FZHSRest"),
      {account, {QStringLiteral("1002"), QStringLiteral("银行存款"), 1, QStringLiteral("0000"), 0}},
      {account, {QStringLiteral("100201"), QStringLiteral("人民币户"), 1, QStringLiteral("0000"), 0}},
      {account, {QStringLiteral("100202"), QStringLiteral("美元户"), 1, QStringLiteral("0000"), 0}},
      {account, {QStringLiteral("1131"), QStringLiteral("应收账款"), 1, QStringLiteral("1000"), 0}},
      {account, {QStringLiteral("1243"), QStringLiteral("库存商品"), 1, QStringLiteral("0000"), 1}},
      {account, {QStringLiteral("2121"), QStringLiteral("应付账款"), 2, QStringLiteral("00000"), 0}},
      {account, {QStringLiteral("3101"), QStringLiteral("实收资本"), 2, QStringLiteral("0000"), 0}},
      {account, {QStringLiteral("5101"), QStringLiteral("主营业务收入"), 2, QStringLiteral("0000"), 0}},
      {QStringLiteral("DELETE FROM tbl_Customer")},
      {QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('K1', '甲'), ('K2', '乙'), ('K3', '丙')")},
      {rest, {QStringLiteral("1002"), opening, 1500.0, 0.0, 100.0, 0.0}},
      {rest, {QStringLiteral("100201"), opening, 816.54, 0.0, 0.0, 0.0}},
      {rest, {QStringLiteral("100202"), opening, 683.46, 0.0, 100.0, 0.0}},
      {rest, {QStringLiteral("1131"), opening, 300.0, 0.0, 0.0, 0.0}},
      {rest, {QStringLiteral("1243"), opening, 200.0, 0.0, 0.0, 2.5}},
      {rest, {QStringLiteral("3101"), opening, 0.0, 2000.0, 0.0, 0.0}},
      {item, {QStringLiteral("K1"), opening, 300.0}},
  }));
}

// Sends the master row and its lines as one batch, with `id` serving as both key and voucher
// number. Debits are not compared with credits, so a test can also store an unbalanced voucher.
// The line "1131:100:0:0:0:0:0:K1" debits 1131 with 100 for party K1.
void PeriodFixture::Voucher(int id, const QString& date, int status, const QStringList& lines) {
  // Status 2 also gets a name in VCH_Post; other statuses leave it empty.
  std::vector<DbStatement> batch{{QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_No, VCH_EnterDate, "
                                                 "VCH_Status, VCH_Post) VALUES (?, ?, ?, ?, ?)"),
                                  {id, id, date, status, status == 2 ? QStringLiteral("主管") : QString()}}};
  for (const QString& line : lines) {
    const QStringList f = line.split(QLatin1Char(':'));
    // A field that is missing or is not a number counts as 0, so "1002:50" is a debit of 50 and a
    // mistyped figure passes silently.
    const auto n = [&](int i) { return f.size() > i ? f[i].toDouble() : 0.0; };
    // The party is the eighth field, so the currency and quantity figures before it must be
    // written out even when they are 0. Without it the column is null.
    batch.emplace_back(QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_AccountCode, DTL_DebitAmount, "
                                      "DTL_CreditAmount, DTL_CurrencyDebit, DTL_CurrencyCredit, DTL_QuantityDebit, "
                                      "DTL_QuantityCredit, DTL_CustomerID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       DbParams{id, f[0], n(1), n(2), n(3), n(4), n(5), n(6),
                                f.size() > 7 ? DbValue(f[7]) : DbValue::Null()});
  }
  ASSERT_TRUE(Database::ExecuteBatch(batch)) << Database::LastError().toStdString();
}

// Failures come back as text in angle brackets, so a failed comparison shows whether the query
// failed or how many rows it found.
QString PeriodFixture::Amounts(const QString& table, const QString& code, int range, const QString& measure) {
  const QString m = measure.isEmpty() ? QStringLiteral("Amount") : measure;
  // The plain amount has the side before the measure, the others after it: RST_DebitAmount, but
  // RST_CurrencyDebit for "Currency". The period suffixes are added in the query.
  const QString d = m == QLatin1String("Amount") ? QStringLiteral("RST_DebitAmount") : QStringLiteral("RST_") + m + QStringLiteral("Debit");
  const QString c = m == QLatin1String("Amount") ? QStringLiteral("RST_CreditAmount") : QStringLiteral("RST_") + m + QStringLiteral("Credit");
  // Table and column names cannot be bound as parameters, so they are put into the text; the code
  // and period are bound.
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT %1QC, %2QC, %1BQ, %2BQ, %1QM, %2QM FROM %3 WHERE RST_AccId = ? AND RST_Range = ?")
          .arg(d, c, table),
      {code, range});
  if (!rs) return QStringLiteral("<failed>");
  if (rs->RecordCount() != 1) return QStringLiteral("<%1 rows>").arg(rs->RecordCount());
  QStringList parts;
  // Columns are selected in debit and credit pairs, so each step of two makes one "debit/credit"
  // part. For the opening row of 1002 the last part is "1500/0".
  for (int i = 0; i < 6; i += 2) parts << Figure(rs->Value(0, i).ToDouble()) + QLatin1Char('/') + Figure(rs->Value(0, i + 1).ToDouble());
  return parts.join(QLatin1Char(' '));
}

// The same string as Amounts gives, for one party of an account. Type 1 is the one OpenYear writes
// its party row with.
QString PeriodFixture::Item(const QString& code, const QString& party, int range) {
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT CSR_DebitAmountQC, CSR_CreditAmountQC, CSR_DebitAmountBQ, CSR_CreditAmountBQ, "
                     "CSR_DebitAmountQM, CSR_CreditAmountQM FROM TBL_FZHSRest "
                     "WHERE CSR_AccCode = ? AND CSR_HSType = 1 AND CSR_HSId = ? AND CSR_Range = ?"),
      {code, party, range});
  if (!rs) return QStringLiteral("<failed>");
  if (rs->RecordCount() != 1) return QStringLiteral("<%1 rows>").arg(rs->RecordCount());
  QStringList parts;
  for (int i = 0; i < 6; i += 2) parts << Figure(rs->Value(0, i).ToDouble()) + QLatin1Char('/') + Figure(rs->Value(0, i + 1).ToDouble());
  return parts.join(QLatin1Char(' '));
}

// Gives -1 when no value comes back, which a real count of 0 cannot be mistaken for.
int PeriodFixture::Count(const QString& sql, const DbParams& params) {
  const auto v = Database::GetValue(sql, params);
  return v ? v->ToInt() : -1;
}

bool PeriodFixture::Closed(int range) { return ModAccountWrap::AccountWrap().IsRangeClosed(range); }
