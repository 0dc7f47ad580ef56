#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

#include "data/Database.h"
#include "data/DateText.h"
#include "vouchers/JournalExport.h"

// hledger adds up an exported year on its own; its sums must be the year's own. Used on a year
// built by hand and on a generated one: the comparison needs nothing but the year file.
namespace HledgerCheck {

inline bool Available() { return !QStandardPaths::findExecutable(QStringLiteral("hledger")).isEmpty(); }

struct Figures {
  double base = 0;      // debit minus credit in the base currency
  double currency = 0;  // debit minus credit in the account's foreign currency
};
using ByCode = std::map<QString, Figures>;

inline QString ValueOf(const QString& sql, const DbParams& params = {}) {
  const std::optional<DbValue> value = Database::GetValue(sql, params);
  return value ? value->ToString() : QString();
}

// The year open on the shared connection: each leaf's opening balance plus the sum of its lines
// from the start month on.
inline ByCode OurFigures() {
  ByCode figures;
  const QDate start = DateText::ParseDate(ValueOf(QStringLiteral("SELECT AWI_ZTQYRQ FROM TBL_AccountWrapInfo")))
                          .value_or(QDate(2009, 1, 1));
  const auto opening = Database::GetRecordset(
      QStringLiteral("SELECT r.RST_AccId, sum(r.RST_DebitAmountQM - r.RST_CreditAmountQM), "
                     "sum(r.RST_CurrencyDebitQM - r.RST_CurrencyCreditQM) FROM TBL_Rest r WHERE r.RST_Range = ? "
                     "AND NOT EXISTS (SELECT 1 FROM TBL_Account a WHERE a.ACC_Code LIKE r.RST_AccId || '_%') "
                     "GROUP BY r.RST_AccId"),
      {start.month() - 1});
  EXPECT_TRUE(opening.has_value()) << Database::LastError().toStdString();
  for (int r = 0; opening && r < opening->RecordCount(); ++r) {
    Figures& f = figures[opening->Value(r, 0).ToString()];
    f.base += opening->Value(r, 1).ToDouble();
    f.currency += opening->Value(r, 2).ToDouble();
  }
  const auto lines = Database::GetRecordset(
      QStringLiteral("SELECT d.DTL_AccountCode, sum(d.DTL_DebitAmount - d.DTL_CreditAmount), "
                     "sum(d.DTL_CurrencyDebit - d.DTL_CurrencyCredit) FROM TBL_BillDetail d "
                     "JOIN TBL_BillMaster m ON m.VCH_MasterId = d.DTL_MasterId WHERE m.VCH_EnterDate >= ? "
                     "GROUP BY d.DTL_AccountCode"),
      {DateText::Iso(QDate(start.year(), start.month(), 1))});
  EXPECT_TRUE(lines.has_value()) << Database::LastError().toStdString();
  for (int r = 0; lines && r < lines->RecordCount(); ++r) {
    Figures& f = figures[lines->Value(r, 0).ToString()];
    f.base += lines->Value(r, 1).ToDouble();
    f.currency += lines->Value(r, 2).ToDouble();
  }
  return figures;
}

// `hledger bal --flat -O csv` per account code (the last part of hledger's account name): the
// amount in the commodity, 0 when the account's balance holds none of it. Nothing when hledger
// failed, with its message in *why.
inline std::optional<std::map<QString, double>> Balances(const QString& journal, const QStringList& options,
                                                         const QString& commodity, QString* why) {
  QProcess hledger;
  hledger.start(QStringLiteral("hledger"),
                QStringList{QStringLiteral("-f"), journal, QStringLiteral("bal"), QStringLiteral("--flat"),
                            QStringLiteral("-O"), QStringLiteral("csv")} +
                    options);
  if (!hledger.waitForFinished(120000) || hledger.exitStatus() != QProcess::NormalExit || hledger.exitCode() != 0) {
    *why = QString::fromUtf8(hledger.readAllStandardError());
    return std::nullopt;
  }
  static const QRegularExpression row(QStringLiteral("^\"(.*)\",\"(.*)\"$"));
  std::map<QString, double> balances;
  const QStringList lines = QString::fromUtf8(hledger.readAllStandardOutput()).split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    const QRegularExpressionMatch match = row.match(line.trimmed());
    if (!match.hasMatch() || match.captured(1) == QStringLiteral("account") || match.captured(1) == QStringLiteral("total")) continue;
    double amount = 0;
    for (const QString& part : match.captured(2).split(QStringLiteral(", "))) {
      if (part.endsWith(QLatin1Char(' ') + commodity)) amount += part.chopped(commodity.size() + 1).toDouble();
    }
    balances[match.captured(1).section(QLatin1Char(':'), -1)] = amount;
  }
  return balances;
}

// Exports the year file and finds hledger's balances (at cost, in the base currency) equal to
// ours account by account, and each foreign-currency account's total in its currency equal to
// ours, within half a cent. The caller skips first when hledger is not installed.
inline void ExpectAgrees(const QString& yearFile, const QString& journal) {
  if (Database::ConnectString() != yearFile) {
    Database::CloseConnection();
    Database::Connection().SetPath(yearFile);
    ASSERT_TRUE(Database::Connection().EnsureOpen()) << yearFile.toStdString();
  }
  QString why;
  ASSERT_TRUE(ModJournalExport::ExportOpenYear(journal, &why)) << why.toStdString();
  const ByCode ours = OurFigures();
  const QString base = ValueOf(QStringLiteral("SELECT AWI_BWBCode FROM TBL_AccountWrapInfo"));

  const auto atCost = Balances(journal, {QStringLiteral("--cost")}, base, &why);
  ASSERT_TRUE(atCost.has_value()) << why.toStdString();
  std::map<QString, double> expected;
  for (const auto& [code, f] : ours) {
    if (std::abs(f.base) >= 0.005) expected[code] = f.base;
  }
  for (const auto& [code, amount] : *atCost) {
    if (!expected.contains(code)) expected[code] = 0;
  }
  for (const auto& [code, amount] : expected) {
    const double theirs = atCost->contains(code) ? atCost->at(code) : 0.0;
    EXPECT_NEAR(theirs, amount, 0.005) << "account " << code.toStdString();
  }

  const auto foreign = Database::GetRecordset(
      QStringLiteral("SELECT ACC_Code, ACC_BZ FROM TBL_Account WHERE ACC_BZ IS NOT NULL AND ACC_BZ <> '' "
                     "AND ACC_BZ <> ? COLLATE NOCASE ORDER BY ACC_Code"),
      {base});
  ASSERT_TRUE(foreign.has_value()) << Database::LastError().toStdString();
  std::map<QString, std::map<QString, double>> byCommodity;
  for (int r = 0; r < foreign->RecordCount(); ++r) {
    const QString code = foreign->Value(r, 0).ToString();
    const QString currency = foreign->Value(r, 1).ToString();
    if (!byCommodity.contains(currency)) {
      const auto amounts = Balances(journal, {}, currency, &why);
      ASSERT_TRUE(amounts.has_value()) << why.toStdString();
      byCommodity[currency] = *amounts;
    }
    const double theirs = byCommodity[currency].contains(code) ? byCommodity[currency].at(code) : 0.0;
    const double mine = ours.contains(code) ? ours.at(code).currency : 0.0;
    EXPECT_NEAR(theirs, mine, 0.005) << "account " << code.toStdString() << " in " << currency.toStdString();
  }
}

}  // namespace HledgerCheck
