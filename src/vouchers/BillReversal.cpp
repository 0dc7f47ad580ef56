#include "vouchers/BillReversal.h"

#include "vouchers/BillStore.h"

namespace ModBill {
namespace {

// Negated on the same side; a zero stays a plain zero.
double Negated(double amount) { return amount == 0 ? 0.0 : -amount; }

DbValue TextOrNull(const QString& text) { return text.isEmpty() ? DbValue::Null() : DbValue(text); }

DbValue BusinessNo(const ClsBillDetail& line) {
  const DbValue& no = line.MasterNewNo();
  return no.HasValue() && !no.ToString().isEmpty() ? no : DbValue::Null();
}

DbStatement LineStatement(const ClsBillDetail& line, const QDate& date) {
  return DbStatement(
      QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_Explanation, DTL_AccountCode, DTL_DebitAmount, "
                     "DTL_CreditAmount, DTL_CurrencyDebit, DTL_CurrencyCredit, DTL_QuantityDebit, DTL_QuantityCredit, "
                     "DTL_DepartmentID, DTL_ClerkID, DTL_BankBillCode, DTL_CheckNo, DTL_ProjectID, DTL_CustomerID, "
                     "DTL_No, DTL_Date) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {line.MasterId(), line.Explanation(), line.AccountCode(), line.DebitAmount(), line.CreditAmount(),
       line.CurrencyDebit(), line.CurrencyCredit(), line.QuantityDebit(), line.QuantityCredit(),
       TextOrNull(line.DepartmentID()), TextOrNull(line.ClerkID()), TextOrNull(line.BankBillCode()),
       TextOrNull(line.CheckNo()), TextOrNull(line.ProjectID()), TextOrNull(line.CustomerID()), BusinessNo(line),
       DbValue(date)});
}

// The item ledger keeps '' for "no item" in its dimension columns.
DbStatement ItemStatement(const ClsBillDetail& line, const ClsBillMaster& bill) {
  return DbStatement(
      QStringLiteral("INSERT INTO TBL_Business (DTL_MasterId, DTL_Explanation, DTL_AccountCode, DTL_DebitAmount, "
                     "DTL_CreditAmount, DTL_CurrencyDebit, DTL_CurrencyCredit, DTL_QuantityDebit, DTL_QuantityCredit, "
                     "DTL_DepartmentID, DTL_ClerkID, DTL_BankBillCode, DTL_CheckNo, DTL_ProjectID, DTL_CustomerID, "
                     "DTL_No, DTL_Date, DTL_Status, DTL_BillNoType) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
      {bill.MasterId, line.Explanation(), line.AccountCode(), line.DebitAmount(), line.CreditAmount(),
       line.CurrencyDebit(), line.CurrencyCredit(), line.QuantityDebit(), line.QuantityCredit(), line.DepartmentID(),
       line.ClerkID(), TextOrNull(line.BankBillCode()), TextOrNull(line.CheckNo()), line.ProjectID(),
       line.CustomerID(), BusinessNo(line), DbValue(bill.EnterDate),
       QString::number(bill.BillType) + QLatin1Char(':') + QString::number(bill.MasterId)});
}

}  // namespace

ReversalDate ReversalDateOf(const QDate& sourceDate, int fiscalYear, const QDate& today, bool sourceMonthClosed,
                            int currentPeriod) {
  if (fiscalYear > today.year()) return {ReversalDate::Kind::ClockBehindYear, {}};
  if (!sourceMonthClosed) return {ReversalDate::Kind::Ok, sourceDate};
  if (currentPeriod > 12) return {ReversalDate::Kind::YearClosed, {}};
  return {ReversalDate::Kind::Ok, QDate(fiscalYear, currentPeriod, 1)};
}

QString ReversalExplanation(const ClsBillMaster& source, const QString& typeName) {
  return QStringLiteral("冲销 ") + source.EnterDate.toString(QStringLiteral("yyyy年MM月dd日")) + QLatin1Char(' ') +
         typeName + QLatin1Char('-') + QString::number(source.no);
}

ClsBillMaster BuildReversal(const ClsBillMaster& source, qint32 masterId, qint32 no, const QDate& date,
                            const QString& enterer, const QString& typeName) {
  ClsBillMaster reversal;
  reversal.MasterId = masterId;
  reversal.BillType = source.BillType;
  reversal.no = no;
  reversal.Attachment = 0;
  reversal.Enter = enterer;
  reversal.EnterDate = date;
  reversal.Remark = source.Remark;
  reversal.Status = 0;
  reversal.RedBlue = 1;
  reversal.RelatedID = source.MasterId;
  const QString explanation = ReversalExplanation(source, typeName);
  for (const ClsBillMaster::Line& from : source.BillDetail()) {
    auto line = std::make_shared<ClsBillDetail>();
    line->SetMasterId(masterId);
    line->SetExplanation(from->Explanation().isEmpty() ? QString() : explanation);
    line->SetAccountCode(from->AccountCode());
    line->SetDebitAmount(Negated(from->DebitAmount()));
    line->SetCreditAmount(Negated(from->CreditAmount()));
    line->SetCurrencyDebit(Negated(from->CurrencyDebit()));
    line->SetCurrencyCredit(Negated(from->CurrencyCredit()));
    line->SetQuantityDebit(Negated(from->QuantityDebit()));
    line->SetQuantityCredit(Negated(from->QuantityCredit()));
    line->SetRate(from->Rate());
    line->SetUnitPrice(from->UnitPrice());
    line->SetProjectID(from->ProjectID());
    line->SetCustomerID(from->CustomerID());
    line->SetDepartmentID(from->DepartmentID());
    line->SetClerkID(from->ClerkID());
    line->SetBankBillCode(from->BankBillCode());
    line->SetCheckNo(from->CheckNo());
    line->SetMasterNewNo(from->MasterNewNo());
    reversal.AddBillDetail(std::move(line));
  }
  return reversal;
}

std::vector<DbStatement> ReversalStatements(const ClsBillMaster& reversal) {
  // The header as every writer stores it; the lines with the business number and date it leaves out.
  ClsBillMaster header = reversal;
  header.SetBillDetail({});
  std::vector<DbStatement> statements = InsertBillStatements(header);
  for (const ClsBillMaster::Line& line : reversal.BillDetail()) statements.push_back(LineStatement(*line, reversal.EnterDate));
  for (const ClsBillMaster::Line& line : reversal.BillDetail()) statements.push_back(ItemStatement(*line, reversal));
  return statements;
}

}  // namespace ModBill
