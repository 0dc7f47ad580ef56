/*
 * Builds the voucher that cancels a stored one, in three steps the caller joins: ReversalDateOf
 * picks the date or says why there is none, BuildReversal makes the voucher in memory with that
 * date, and ReversalStatements turns it into statements for the caller to run. The source voucher
 * is only read.
 */
#include "vouchers/BillReversal.h"

#include "vouchers/EditorWriters.h"

namespace ModBill {
namespace {

// Negated on the same side; a zero stays a plain zero.
double Negated(double amount) { return amount == 0 ? 0.0 : -amount; }

}  // namespace

// The date is meaningful only when the kind is Ok; the other kinds return a null one. For a source
// of 2009-04-20 with April closed and current period 6, the result is 2009-06-01.
ReversalDate ReversalDateOf(const QDate& sourceDate, int fiscalYear, const QDate& today, bool sourceMonthClosed,
                            int currentPeriod, const QDate& startDate) {
  if (fiscalYear > today.year()) return {ReversalDate::Kind::ClockBehindYear, {}};
  QDate date = sourceDate;
  if (sourceMonthClosed) {
    // Tested before the date is built, because month 13 would give an invalid QDate. A source
    // whose month is still open never gets here.
    if (currentPeriod > 12) return {ReversalDate::Kind::YearClosed, {}};
    date = QDate(fiscalYear, currentPeriod, 1);
  }
  // Applies to both the kept and the moved date: a start date of 2009-06-15 would push 2009-06-01
  // forward to it.
  if (startDate.isValid() && date < startDate) date = startDate;
  return {ReversalDate::Kind::Ok, date};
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
  // The source's attachment count is not carried over.
  reversal.Attachment = 0;
  reversal.Enter = enterer;
  reversal.EnterDate = date;
  reversal.Remark = source.Remark;
  reversal.Status = 0;
  reversal.RedBlue = 1;
  reversal.RelatedID = source.MasterId;
  const QString explanation = ReversalExplanation(source, typeName);
  for (const ClsBillMaster::Line& from : source.BillDetail()) {
    // A new line object each time, so the source's own lines are not altered.
    auto line = std::make_shared<ClsBillDetail>();
    line->SetMasterId(masterId);
    line->SetExplanation(from->Explanation().isEmpty() ? QString() : explanation);
    line->SetAccountCode(from->AccountCode());
    // A debit of 100 becomes a debit of -100, not a credit of 100, so the two vouchers add up to
    // zero on each side.
    line->SetDebitAmount(Negated(from->DebitAmount()));
    line->SetCreditAmount(Negated(from->CreditAmount()));
    line->SetCurrencyDebit(Negated(from->CurrencyDebit()));
    line->SetCurrencyCredit(Negated(from->CurrencyCredit()));
    line->SetQuantityDebit(Negated(from->QuantityDebit()));
    line->SetQuantityCredit(Negated(from->QuantityCredit()));
    // Rate and unit price keep their sign: -700 over a foreign amount of -100 is still 7.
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
  // Written as the editor writes a voucher, item rows included, so that a reversed item nets to zero.
  return EditorWriters::InsertStatements(reversal);
}

}  // namespace ModBill
