#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/Database.h"
#include "entry/ClsSummary.h"
#include "entry/ClsSummaryAccountant.h"
#include "entry/SummaryAccountantStore.h"
#include "entry/SummaryStore.h"
#include "support/TempProgramFolder.h"

// The demo set open in a fresh program folder, for the tests of the template rules.
class TemplateSetTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(OpenDemoSet());
  }
  static void Exec(const QString& sql, const DbParams& params = {}) {
    ASSERT_GE(Database::ExecuteSql(sql, params), 0) << Database::LastError().toStdString() << " " << sql.toStdString();
  }
  // The number a count(*) query gives; -1 when it fails.
  static qint64 Count(const QString& sql, const DbParams& params = {}) {
    const auto value = Database::GetValue(sql, params);
    return value ? value->ToInt64() : -1;
  }
};

// Templates of both kinds stored straight through their stores, and read back as text, for the
// tests of the windows and rules that use them. The year file must be open.
namespace TemplateSamples {

// A simple template; its number (0 when it could not be stored, which fails the test).
inline qint64 AddSimple(const QString& content, qint16 type, const QString& debit, const QString& credit) {
  ClsSummaryAccountant summary;
  summary.SetSummaryContent(content);
  summary.SetSummaryBillTypeCode(type);
  summary.SetSummaryDebitAccountCode(debit);
  summary.SetSummaryCreditAccountCode(credit);
  EXPECT_TRUE(ModSummaryAccountant::InsertSummaryAccountant(summary)) << content.toStdString();
  return summary.SummaryID().toLongLong();
}

// A stored simple template as "id|content|type|debit|credit"; "<none>" when none has the content.
inline QString StoredSimple(const QString& content) {
  const auto lookup = ModSummaryAccountant::GetSummaryAccountant(content);
  if (!lookup.found) return QStringLiteral("<none>");
  const ClsSummaryAccountant& s = *lookup.found;
  return QStringList{s.SummaryID(), s.SummaryContent(), QString::number(s.SummaryBillTypeCode()),
                     s.SummaryDebitAccountCode(), s.SummaryCreditAccountCode()}
      .join(QLatin1Char('|'));
}

// An account row of a voucher template; an amount not given stays empty.
struct Row {
  QString code;
  std::optional<double> debit;
  std::optional<double> credit;
};

// A voucher template with its rows in the order given.
inline void AddVoucher(const QString& id, const QString& content, const std::vector<Row>& rows = {}) {
  clsSummary summary;
  summary.SummaryID = id;
  summary.SummaryContent = content;
  std::vector<SummaryAccountRow> stored;
  for (const Row& row : rows) {
    SummaryAccountRow account;
    account.AccountCode = row.code;
    account.DebitAmount = row.debit;
    account.CreditAmount = row.credit;
    account.RowStatus = SummaryAccountRow::Status::New;
    stored.push_back(account);
  }
  ASSERT_TRUE(ModSummary::SaveSummary(summary, stored)) << id.toStdString();
}

// The stored rows of a voucher template as "code|debit|credit", in stored order.
inline QStringList StoredVoucherRows(const QString& id) {
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT SMR_AccountCode, ifnull(SMR_DebitAmount, ''), ifnull(SMR_CreditAmount, '') "
                     "FROM tbl_SummaryAccount WHERE SMR_ID = ? ORDER BY ID"),
      {id});
  QStringList text;
  for (int r = 0; rows && r < rows->RecordCount(); ++r) {
    text << rows->Value(r, 0).ToString() + QLatin1Char('|') + rows->Value(r, 1).ToString() + QLatin1Char('|') +
                rows->Value(r, 2).ToString();
  }
  return text;
}

}  // namespace TemplateSamples
