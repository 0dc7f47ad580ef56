#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

#include "data/Amount.h"
#include "data/Database.h"
#include "support/OpenSet.h"
#include "support/TempProgramFolder.h"
#include "vouchers/ClsBillMaster.h"

// The voucher types of scheme 1, as the template numbers them.
inline constexpr qint16 kReceipt = 1;   // 收
inline constexpr qint16 kPayment = 2;   // 付
inline constexpr qint16 kTransfer = 3;  // 转

// One voucher line as a test writes it.
struct LineSpec {
  QString explanation{};
  QString account{};
  double debit = 0;
  double credit = 0;
  double currencyDebit = 0;
  double currencyCredit = 0;
  double quantityDebit = 0;
  double quantityCredit = 0;
  QString department{};
  QString clerk{};
  QString project{};
  QString customer{};
  QString bankBill{};
  QString checkNo{};
};

// The 2009 year file of a set of scheme 1 (收, 付, 转), open as the current set, started on
// 2009-01-01 with no period closed.
class VoucherFixture : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(OpenDemoSet(State()));
    Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_BillType = 1"));
  }
  virtual SetState State() const { return SetState{}; }

  static void Exec(const QString& sql, const DbParams& params = {}) {
    ASSERT_GE(Database::ExecuteSql(sql, params), 0) << Database::LastError().toStdString() << " " << sql.toStdString();
  }
  static QString Value(const QString& sql, const DbParams& params = {}) {
    const std::optional<DbValue> value = Database::GetValue(sql, params);
    EXPECT_TRUE(value.has_value()) << Database::LastError().toStdString();
    if (!value) return QString();
    return value->IsNull() ? QStringLiteral("<null>") : value->ToString();
  }
  static int Count(const QString& table) { return Value(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }

  // Fails every insert into TBL_BillDetail once the table holds two lines: the third line written.
  static void FailAtThirdLine() {
    Exec(QStringLiteral("CREATE TRIGGER FailThirdLine BEFORE INSERT ON TBL_BillDetail "
                        "WHEN (SELECT count(*) FROM TBL_BillDetail) = 2 BEGIN SELECT RAISE(ABORT, 'x'); END"));
  }

  static ClsBillMaster::Line Line(qint32 masterId, const LineSpec& spec) {
    auto line = std::make_shared<ClsBillDetail>();
    line->SetMasterId(masterId);
    line->SetExplanation(spec.explanation);
    line->SetAccountCode(spec.account);
    line->SetDebitAmount(spec.debit);
    line->SetCreditAmount(spec.credit);
    line->SetCurrencyDebit(spec.currencyDebit);
    line->SetCurrencyCredit(spec.currencyCredit);
    line->SetQuantityDebit(spec.quantityDebit);
    line->SetQuantityCredit(spec.quantityCredit);
    line->SetDepartmentID(spec.department);
    line->SetClerkID(spec.clerk);
    line->SetProjectID(spec.project);
    line->SetCustomerID(spec.customer);
    line->SetBankBillCode(spec.bankBill);
    line->SetCheckNo(spec.checkNo);
    return line;
  }

  // A voucher entered by `enter`, state 0, with two balancing lines unless lines are given.
  static ClsBillMaster Voucher(qint32 id, qint16 type, qint32 no, const QDate& date,
                               std::vector<LineSpec> lines = {}, const QString& enter = QStringLiteral("admin")) {
    ClsBillMaster bill;
    bill.MasterId = id;
    bill.BillType = type;
    bill.no = no;
    bill.EnterDate = date;
    bill.Enter = enter;
    bill.Attachment = 1;
    if (lines.empty()) {
      lines = {{.explanation = QStringLiteral("提现"), .account = QStringLiteral("1001"), .debit = 100},
               {.explanation = QStringLiteral("提现"), .account = QStringLiteral("1002"), .credit = 100}};
    }
    for (const LineSpec& spec : lines) bill.AddBillDetail(Line(id, spec));
    return bill;
  }

  // Everything a voucher carries that the store keeps, one text per header and line, amounts to
  // the cent: two vouchers describe alike when the store gave back what it was given.
  static QStringList Describe(const ClsBillMaster& bill) {
    const auto date = [](const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("-"); };
    QStringList text{QStringList{QString::number(bill.MasterId), QString::number(bill.BillType),
                                 QString::number(bill.no), QString::number(bill.Attachment), bill.Remark, bill.Enter,
                                 date(bill.EnterDate), bill.Approved, date(bill.ApprovedDate), bill.Checked,
                                 date(bill.CheckedDate), bill.Post, date(bill.PostDate), bill.Cashier,
                                 date(bill.CashDate), QString::number(bill.Status), QString::number(bill.RedBlue),
                                 QString::number(bill.RelatedID)}
                         .join(QLatin1Char('|'))};
    const auto amount = [](double v) { return QString::number(Amount::Round(v, 2), 'f', 2); };
    for (const ClsBillMaster::Line& line : bill.BillDetail()) {
      text << QStringList{QString::number(line->MasterId()), line->Explanation(), line->AccountCode(),
                          amount(line->DebitAmount()), amount(line->CreditAmount()), amount(line->CurrencyDebit()),
                          amount(line->CurrencyCredit()), QString::number(line->QuantityDebit()),
                          QString::number(line->QuantityCredit()), line->DepartmentID(), line->ClerkID(),
                          line->ProjectID(), line->CustomerID(), line->BankBillCode(), line->CheckNo(),
                          line->MasterNewNo().ToString()}
                  .join(QLatin1Char('|'));
    }
    return text;
  }

  // The voucher with its lines in the loader's order: largest debit first, then largest credit,
  // lines equal in both in the order they were written.
  static ClsBillMaster InLoadOrder(const ClsBillMaster& bill) {
    std::vector<ClsBillMaster::Line> lines = bill.BillDetail();
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
      if (a->DebitAmount() != b->DebitAmount()) return a->DebitAmount() > b->DebitAmount();
      return a->CreditAmount() > b->CreditAmount();
    });
    ClsBillMaster sorted = bill;
    sorted.AutoBillID = 0;
    sorted.SetBillDetail(std::move(lines));
    return sorted;
  }
};
