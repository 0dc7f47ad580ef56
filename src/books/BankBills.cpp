#include "books/BankBills.h"

namespace ModBankBill {

bool ExistsBankBillCode(const QString&, const QString&) { return false; }
bool InsertBankBill(const clsBankBill&) { return false; }
bool UpdateBankBill(const clsBankBill&) { return false; }
QStringList BankAccounts() { return {}; }
QString SaveBankBill(const clsBankBill&, Mode) { return {}; }

}  // namespace ModBankBill
