#include "auxiliary/ItemLedger.h"

#include <QStringList>
#include <map>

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

// The verified rows the voucher has now, counted by what makes them the same item.
std::optional<std::map<QString, int>> VerifiedNow(const ClsBillMaster& bill) {
  std::map<QString, int> verified;
  const std::optional<Recordset> rs = Database::GetRecordset(
      QStringLiteral("SELECT DTL_AccountCode, DTL_DebitAmount, DTL_CreditAmount, DTL_ProjectID, DTL_CustomerID, "
                     "DTL_DepartmentID, DTL_ClerkID, DTL_No FROM TBL_Business WHERE DTL_MasterId = ? AND ") +
          kYearText + QStringLiteral(" AND DTL_Status <> 0"),
      {bill.MasterId, QString::number(bill.EnterDate.year())});
  if (!rs) return std::nullopt;
  for (int r = 0; r < rs->RecordCount(); ++r) {
    const auto text = [&rs, r](int f) { return rs->Value(r, f).IsNull() ? QString() : rs->Value(r, f).ToString(); };
    ++verified[KeyOf(text(0), rs->Value(r, 1).ToDouble(), rs->Value(r, 2).ToDouble(), text(3), text(4), text(5),
                     text(6), text(7))];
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
  std::optional<std::map<QString, int>> read = VerifiedNow(bill);
  if (!read) return std::nullopt;
  std::map<QString, int>& verified = *read;
  std::vector<DbStatement> statements{RemoveVoucherItems(bill.MasterId, bill.EnterDate)};
  for (const ClsBillMaster::Line& line : bill.BillDetail()) {
    const auto found = verified.find(KeyOf(*line));
    const bool keep = found != verified.end() && found->second > 0;
    if (keep) --found->second;
    statements.push_back(InsertStatement(bill, *line, keep));
  }
  return statements;
}

DbStatement RemoveVoucherItems(qint32 masterId, const QDate& voucherDate) {
  return DbStatement(QStringLiteral("DELETE FROM TBL_Business WHERE DTL_MasterId = ? AND ") + kYearText,
                     {masterId, QString::number(voucherDate.year())});
}

}  // namespace ModItemLedger
