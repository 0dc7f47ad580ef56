#include "auxiliary/ItemLedger.h"

#include <QSet>
#include <QStringList>

#include "auxiliary/Dimensions.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "vouchers/ClsBillMaster.h"

namespace ModItemLedger {
namespace {

const QString kYearText = QStringLiteral("substr(DTL_Date, 1, 4) = ?");

// "No item" is '' in the ledger's item columns, never null.
DbValue Item(const QString& id) { return DbValue(id.isNull() ? QStringLiteral("") : id); }
DbValue TextOrNull(const QString& text) { return text.isEmpty() ? DbValue::Null() : DbValue(text); }
DbValue NonZeroOrNull(double value) { return value == 0 ? DbValue::Null() : DbValue(value); }

QString BusinessNo(const ClsBillDetail& line) {
  return line.MasterNewNo().IsNull() ? QString() : line.MasterNewNo().ToString();
}

QString Amount2(double value) { return QString::number(Amount::Round(value, 2), 'f', 2); }

// What makes an item the same item again.
QString KeyOf(const QString& account, double debit, double credit, const QString& project, const QString& customer,
              const QString& department, const QString& clerk, const QString& businessNo) {
  return QStringList{account, Amount2(debit), Amount2(credit), project, customer, department, clerk, businessNo}.join(
      QChar(0x1F));
}

QString KeyOf(const ClsBillDetail& line) {
  return KeyOf(line.AccountCode(), line.DebitAmount(), line.CreditAmount(), line.ProjectID(), line.CustomerID(),
               line.DepartmentID(), line.ClerkID(), BusinessNo(line));
}

DbStatement InsertStatement(const ClsBillMaster& bill, const ClsBillDetail& line, bool verified) {
  return DbStatement(
      QStringLiteral("INSERT INTO TBL_Business (DTL_MasterId, DTL_Explanation, DTL_AccountCode, DTL_DebitAmount, "
                     "DTL_CreditAmount, DTL_CurrencyDebit, DTL_CurrencyCredit, DTL_Rate, DTL_QuantityDebit, "
                     "DTL_QuantityCredit, DTL_UnitPrice, DTL_DepartmentID, DTL_ClerkID, DTL_BankBillCode, DTL_CheckNo, "
                     "DTL_ProjectID, DTL_CustomerID, DTL_No, DTL_Date, DTL_Status, DTL_BillNoType) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {bill.MasterId, line.Explanation(), line.AccountCode(), line.DebitAmount(), line.CreditAmount(),
       line.CurrencyDebit(), line.CurrencyCredit(), NonZeroOrNull(line.Rate()), line.QuantityDebit(),
       line.QuantityCredit(), NonZeroOrNull(line.UnitPrice()), Item(line.DepartmentID()), Item(line.ClerkID()),
       TextOrNull(line.BankBillCode()), TextOrNull(line.CheckNo()), Item(line.ProjectID()), Item(line.CustomerID()),
       TextOrNull(BusinessNo(line)), DbValue(bill.EnterDate), verified ? 1 : 0,
       QString::number(bill.BillType) + QLatin1Char(':') + QString::number(bill.MasterId)});
}

// What makes items one business, as the verification groups them: the account, the business
// number and the four item ids.
QString BusinessOf(const QString& account, const QString& businessNo, const QString& project, const QString& customer,
                   const QString& department, const QString& clerk) {
  return QStringList{account, businessNo, project, customer, department, clerk}.join(QChar(0x1F));
}

QString BusinessOf(const ClsBillDetail& line) {
  return BusinessOf(line.AccountCode(), BusinessNo(line), line.ProjectID(), line.CustomerID(), line.DepartmentID(),
                    line.ClerkID());
}

// Nothing in the rows says which items were verified together: a verified group is the verified
// items of one business. Every verified row of a business that had a verified row among the chosen
// ones (alias G, chosen by the condition) opens again, so that no group stays marked without an
// item it netted against. The businesses are gathered before any row changes, and read in the
// writer's own transaction.
DbStatement ReopenBusinesses(const QString& chosen, const DbParams& params) {
  const auto business = [](const QString& alias) {
    QStringList columns{alias + QStringLiteral("DTL_AccountCode"), QStringLiteral("ifnull(%1DTL_No, '')").arg(alias)};
    for (const Auxiliary::Dimension& d : Auxiliary::kDimensions) {
      columns << QStringLiteral("ifnull(%1%2, '')").arg(alias, QLatin1String(d.lineColumn));
    }
    return columns.join(QStringLiteral(", "));
  };
  return DbStatement(QStringLiteral("UPDATE TBL_Business SET DTL_Status = 0 WHERE DTL_Status <> 0 AND (%1) IN "
                                    "(SELECT %2 FROM TBL_Business G WHERE G.DTL_Status <> 0 AND %3)")
                         .arg(business(QString()), business(QStringLiteral("G.")), chosen),
                     params);
}

DbStatement DeleteStatement(qint32 masterId, const QDate& voucherDate) {
  return DbStatement(QStringLiteral("DELETE FROM TBL_Business WHERE DTL_MasterId = ? AND ") + kYearText,
                     {masterId, QString::number(voucherDate.year())});
}

struct VerifiedRow {
  qint64 id = 0;
  QString key;       // what makes it the same item again
  QString business;  // the group it was verified in
};

// The verified rows the voucher has now.
std::optional<std::vector<VerifiedRow>> VerifiedNow(const ClsBillMaster& bill) {
  const std::optional<Recordset> rs = Database::GetRecordset(
      QStringLiteral("SELECT DTL_AccountCode, DTL_DebitAmount, DTL_CreditAmount, DTL_ProjectID, DTL_CustomerID, "
                     "DTL_DepartmentID, DTL_ClerkID, DTL_No, DTL_DetailId FROM TBL_Business "
                     "WHERE DTL_MasterId = ? AND ") +
          kYearText + QStringLiteral(" AND DTL_Status <> 0 ORDER BY DTL_DetailId"),
      {bill.MasterId, QString::number(bill.EnterDate.year())});
  if (!rs) return std::nullopt;
  std::vector<VerifiedRow> verified;
  for (int r = 0; r < rs->RecordCount(); ++r) {
    const auto text = [&rs, r](int f) { return rs->Value(r, f).IsNull() ? QString() : rs->Value(r, f).ToString(); };
    verified.push_back({rs->Value(r, 8).ToInt64(),
                        KeyOf(text(0), rs->Value(r, 1).ToDouble(), rs->Value(r, 2).ToDouble(), text(3), text(4),
                              text(5), text(6), text(7)),
                        BusinessOf(text(0), text(7), text(3), text(4), text(5), text(6))});
  }
  return verified;
}

}  // namespace

std::vector<DbStatement> AddVoucherItems(const ClsBillMaster& bill) {
  std::vector<DbStatement> statements;
  for (const ClsBillMaster::Line& line : bill.BillDetail()) statements.push_back(InsertStatement(bill, *line, false));
  return statements;
}

std::optional<std::vector<DbStatement>> ReplaceVoucherItems(const ClsBillMaster& bill) {
  std::optional<std::vector<VerifiedRow>> read = VerifiedNow(bill);
  if (!read) return std::nullopt;
  // Each verified row is carried by the first unchanged line that matches it; the rows left over
  // are gone, and with them their groups' marks.
  std::vector<bool> carried(read->size(), false);
  std::vector<bool> keeps;
  for (const ClsBillMaster::Line& line : bill.BillDetail()) {
    const QString key = KeyOf(*line);
    std::size_t r = 0;
    while (r < read->size() && (carried[r] || (*read)[r].key != key)) ++r;
    if (r < read->size()) carried[r] = true;
    keeps.push_back(r < read->size());
  }
  std::vector<DbStatement> statements;
  QSet<QString> reopened;
  for (std::size_t r = 0; r < read->size(); ++r) {
    if (carried[r]) continue;
    reopened.insert((*read)[r].business);
    statements.push_back(ReopenGroupOf((*read)[r].id));
  }
  statements.push_back(DeleteStatement(bill.MasterId, bill.EnterDate));
  std::size_t n = 0;
  for (const ClsBillMaster::Line& line : bill.BillDetail()) {
    statements.push_back(InsertStatement(bill, *line, keeps[n++] && !reopened.contains(BusinessOf(*line))));
  }
  return statements;
}

DbStatement ReopenGroupOf(qint64 detailId) { return ReopenBusinesses(QStringLiteral("G.DTL_DetailId = ?"), {detailId}); }

std::vector<DbStatement> RemoveVoucherItems(qint32 masterId, const QDate& voucherDate) {
  const DbParams chosen{masterId, QString::number(voucherDate.year())};
  return {ReopenBusinesses(QStringLiteral("G.DTL_MasterId = ? AND substr(G.DTL_Date, 1, 4) = ?"), chosen),
          DeleteStatement(masterId, voucherDate)};
}

}  // namespace ModItemLedger
