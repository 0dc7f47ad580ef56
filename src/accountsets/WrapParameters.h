#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The open set's information row as the parameters dialog shows it, the check of its company page
// and the save of what that dialog may change: the profit method and the company's facts. The
// set's fixed parameters are never written here.
namespace ModWrapParameters {

struct Company {
  QString name;        // AWI_CmpName
  QString legalPerson; // AWI_CmpFRDB
  QString bank;        // AWI_CmpKHYH
  QString account;     // AWI_CmpZH
  int taxpayerKind = 0;  // AWI_CmpNSXZ: 0 一般纳税人, 1 小规模纳税人, 2 其他纳税人
  QString taxNumber;   // AWI_CmpSH
  QString phone;       // AWT_CmpTel
  QString fax;         // AWI_CmpFax
  QString postCode;    // AWI_CmpYZBM
  QString address;     // AWI_CmpAddressText (AWI_CmpAdress keeps the region code)
  QString mail1;       // AWI_CmpMail1
  QString mail2;       // AWI_CmpMail2
};

struct Parameters {
  QString wrapName;
  QString accLen;  // as stored, "4,2,2,2"
  std::optional<int> kjzd, qygm, billType, profitMethod;
  QString bwbCode;
  QString bwbName;
  QString kjnd;
  QDate startDate;
  Company company;
};

// The row of TBL_AccountWrapInfo; nothing when there is no row or it cannot be read.
std::optional<Parameters> Read();

// The level lengths without their commas ("4,2,2,2" -> "4222").
QString AccLenDigits(const QString& stored);
// The name that goes with a base-currency code of the list; "" for any other code.
QString CurrencyName(const QString& code);

// The required company fields in the order they are checked, by the name of their box.
enum class Field { None, Name, LegalPerson, Bank, Account, TaxNumber, Phone, Fax, PostCode, Address, Mail1 };
// The first required field that is empty or blank, after its message ("请输入企业名称。" ...);
// Field::None when every one is given.
Field CheckCompany(const Company& company);

// Saves the profit method and the company's facts (trimmed; an empty second e-mail address as
// "无"). False, after "执行数据库操作时程序发生内部错误！", when the row could not be written.
bool Save(int profitMethod, const Company& company);

}  // namespace ModWrapParameters
