/*
 * Fills a set with a small chart of accounts, its opening position and nine vouchers, and gives
 * tests plain SQL sums to hold the program's own figures against. SetUp replaces the accounts,
 * opening rows and rates first, then writes the vouchers on top. Vouchers are inserted straight
 * into the tables, so their status is whatever the caller says. The reading helpers query the
 * current set, so they see the state after any months a test has closed.
 */
#include "support/BooksFixture.h"

#include <gtest/gtest.h>

#include "data/Recordset.h"
#include "periodend/MonthClose.h"

void BooksFixture::SetUp() {
  AppTestFolder::SetUp();
  OpenSet(QStringLiteral("账簿"), 2009);
  LogOn(QStringLiteral("主管"));
  const QString account = QStringLiteral(
      "INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ) VALUES (?, ?, ?, ?, ?)");
  const QString rest = QStringLiteral(
      "INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQC, RST_CreditAmountQC, RST_DebitAmountQM, "
      "RST_CreditAmountQM) VALUES (?, 0, ?, ?, ?, ?)");
  // Opening and closing columns of period 0 get the same amounts, since nothing moves in that
  // period.
  const auto opening = [&](const char* code, double debit, double credit) {
    return DbStatement(rest, {QString::fromUtf8(code), debit, credit, debit, credit});
  };
  const QString rmb = QStringLiteral("RMB");
  // Parent accounts carry the sum of their children: 1002 has 7000 for 5000 and 2000, 2121 has
  // 2000 for 1500 and 500. Top-level debits and credits both come to 11,000, so a changed amount
  // needs its counterpart changed too.
  ASSERT_TRUE(Database::ExecuteBatch({
      QStringLiteral("DELETE FROM TBL_Account"),
      QStringLiteral("DELETE FROM TBL_Rest"),
      QStringLiteral("DELETE FROM TBL_Rate"),
      QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type) VALUES ('RMB', '人民币'), ('USD', '美元')"),
      {account, {QStringLiteral("1001"), QStringLiteral("现金"), 1, 1, rmb}},
      {account, {QStringLiteral("1002"), QStringLiteral("银行存款"), 1, 1, rmb}},
      {account, {QStringLiteral("100201"), QStringLiteral("工行"), 2, 1, rmb}},
      {account, {QStringLiteral("100202"), QStringLiteral("美元户"), 2, 1, QStringLiteral("USD")}},
      {account, {QStringLiteral("1131"), QStringLiteral("应收账款"), 1, 1, rmb}},
      {account, {QStringLiteral("2121"), QStringLiteral("应付账款"), 1, 2, rmb}},
      {account, {QStringLiteral("212101"), QStringLiteral("甲"), 2, 2, rmb}},
      {account, {QStringLiteral("212102"), QStringLiteral("乙"), 2, 2, rmb}},
      {account, {QStringLiteral("3101"), QStringLiteral("实收资本"), 1, 2, rmb}},
      {account, {QStringLiteral("5101"), QStringLiteral("主营业务收入"), 1, 2, rmb}},
      {account, {QStringLiteral("5501"), QStringLiteral("管理费用"), 1, 1, rmb}},
      opening("1001", 1000, 0),
      opening("1002", 7000, 0),
      opening("100201", 5000, 0),
      opening("100202", 2000, 0),
      opening("1131", 3000, 0),
      opening("2121", 0, 2000),
      opening("212101", 0, 1500),
      opening("212102", 0, 500),
      opening("3101", 0, 9000),
  })) << Database::LastError().toStdString();
  // Lines name only accounts without sub-accounts. January and February are wholly at status 2,
  // while March has statuses 0 and 1 and April has all three, so tests can tell the statuses
  // apart.
  Voucher(1, QStringLiteral("2009-01-05"), 2, {QStringLiteral("1001:200:0"), QStringLiteral("5101:0:200")});
  Voucher(2, QStringLiteral("2009-01-20"), 2, {QStringLiteral("100201:1000:0"), QStringLiteral("1131:0:1000")});
  Voucher(3, QStringLiteral("2009-02-03"), 2, {QStringLiteral("5501:300:0"), QStringLiteral("1001:0:300")});
  Voucher(4, QStringLiteral("2009-02-25"), 2, {QStringLiteral("212101:500:0"), QStringLiteral("100201:0:500")});
  Voucher(5, QStringLiteral("2009-03-02"), 0, {QStringLiteral("100202:800:0"), QStringLiteral("5101:0:800")});
  Voucher(6, QStringLiteral("2009-03-15"), 1, {QStringLiteral("1131:400:0"), QStringLiteral("5101:0:400")});
  Voucher(7, QStringLiteral("2009-04-03"), 2, {QStringLiteral("5501:120.55:0"), QStringLiteral("1001:0:120.55")});
  Voucher(8, QStringLiteral("2009-04-10"), 0, {QStringLiteral("1001:50:0"), QStringLiteral("3101:0:50")});
  Voucher(9, QStringLiteral("2009-04-28"), 1, {QStringLiteral("212102:100.1:0"), QStringLiteral("100201:0:100.1")});
}

// The id serves as voucher number as well as key, so it must be unique within the set. Only status
// 2 gets a name in VCH_Post.
void BooksFixture::Voucher(int id, const QString& date, int status, const QStringList& lines) {
  std::vector<DbStatement> batch{{QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_No, VCH_EnterDate, "
                                                 "VCH_Status, VCH_Post) VALUES (?, ?, ?, ?, ?)"),
                                  {id, id, date, status, status == 2 ? QStringLiteral("主管") : QString()}}};
  for (const QString& line : lines) {
    const QStringList f = line.split(QLatin1Char(':'));
    // Fields left out count as zero: "1001:200:0" gives debit 200, credit 0, and zero for the
    // foreign amounts and quantities.
    const auto field = [&f](int i) { return i < f.size() ? f[i].toDouble() : 0.0; };
    batch.emplace_back(QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_AccountCode, DTL_DebitAmount, "
                                      "DTL_CreditAmount, DTL_CurrencyDebit, DTL_CurrencyCredit, DTL_QuantityDebit, "
                                      "DTL_QuantityCredit) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       DbParams{id, f[0], field(1), field(2), field(3), field(4), field(5), field(6)});
  }
  ASSERT_TRUE(Database::ExecuteBatch(batch)) << Database::LastError().toStdString();
}

// Closes in ascending order and stops at the first period that fails; a range of 0 closes nothing.
void BooksFixture::CloseThrough(int range) {
  for (int p = 1; p <= range; ++p) ASSERT_TRUE(MonthClose::Close(p).Ok()) << "period " << p;
}

// The prefix takes in sub-accounts, and vouchers count whatever their status: "1002" over January
// gives 1000 and 0, from voucher 2's line on 100201. No matching lines give zeros, because total()
// never yields null, while a failed query gives -1e9 twice, which no real sum here resembles.
std::pair<double, double> BooksFixture::LineSums(const QString& prefix, const QDate& from, const QDate& to) {
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT total(d.DTL_DebitAmount), total(d.DTL_CreditAmount) FROM TBL_BillDetail d, "
                     "TBL_BillMaster m WHERE d.DTL_MasterId = m.VCH_MasterId AND d.DTL_AccountCode LIKE ? || '%' "
                     "AND m.VCH_EnterDate BETWEEN ? AND ?"),
      {prefix, from, to});
  EXPECT_TRUE(rs.has_value());
  return rs ? std::pair{rs->Value(0, 0).ToDouble(), rs->Value(0, 1).ToDouble()} : std::pair{-1e9, -1e9};
}

// Matches the exact code, so a parent gives its own stored row and not a sum over children: "2121"
// gives -2000. An account without an opening row gives 0, a failed query -1e9.
double BooksFixture::OpeningNet(const QString& code) {
  const auto v = Database::GetValue(
      QStringLiteral("SELECT total(RST_DebitAmountQM - RST_CreditAmountQM) FROM TBL_Rest WHERE RST_Range = 0 "
                     "AND RST_AccId = ?"),
      {code});
  return v ? v->ToDouble() : -1e9;
}

// 1 for debit and 2 for credit, as SetUp stores them; 0 when no value could be read.
int BooksFixture::NormalSide(const QString& code) {
  const auto v = Database::GetValue(QStringLiteral("SELECT ACC_JD FROM TBL_Account WHERE ACC_Code = ?"), {code});
  return v ? v->ToInt() : 0;
}

// Level 1 gives the seven four-digit codes, level 2 all eleven. Text order puts each parent right
// before its children, as 1002, 100201, 100202. A failed query gives an empty list, so a loop over
// it would check nothing.
QStringList BooksFixture::Codes(int maxLevel) {
  QStringList codes;
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT ACC_Code FROM TBL_Account WHERE ACC_JC <= ? ORDER BY ACC_Code"), {maxLevel});
  for (int i = 0; rs && i < rs->RecordCount(); ++i) codes << rs->Value(i, 0).ToString();
  return codes;
}
