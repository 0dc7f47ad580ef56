/*
 * Loads the set's information row into a Parameters value, checks the company part of it and
 * writes that part back with the profit method. Read hands texts over as stored, while Save trims
 * them, so a value read again after a save can differ from the one passed in. Save does not call
 * CheckCompany: a caller that wants blank fields kept out runs the check first and saves on
 * Field::None.
 */
#include "accountsets/WrapParameters.h"

#include <vector>

#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"

namespace ModWrapParameters {
namespace {

// Keeps an unset number apart from a stored zero: blank text gives nullopt, "0" gives 0.
std::optional<int> Position(const DbValue& value) {
  if (!value.HasValue() || value.ToString().trimmed().isEmpty()) return std::nullopt;
  return value.ToInt();
}

}  // namespace

std::optional<Parameters> Read() {
  // Row 0 is the one used below, so the ascending order settles on the lowest AWI_AccountWrapId.
  const auto rows = Database::GetRecordset(QStringLiteral("SELECT * FROM TBL_AccountWrapInfo ORDER BY AWI_AccountWrapId"));
  if (!rows || rows->RecordCount() == 0) return std::nullopt;
  auto text = [&rows](const char* column) { return rows->Value(0, QString::fromLatin1(column)).ToString(); };
  auto number = [&rows](const char* column) { return Position(rows->Value(0, QString::fromLatin1(column))); };
  Parameters p;
  p.wrapName = text("AWI_AccountWrapName");
  p.accLen = text("AWI_AccLen");
  p.kjzd = number("AWI_KJZD");
  p.qygm = number("AWI_QYGM");
  p.billType = number("AWI_BillType");
  p.profitMethod = number("AWI_LRJSFS");
  p.bwbCode = text("AWI_BWBCode");
  p.bwbName = text("AWI_BWBName");
  p.kjnd = text("AWI_KJND");
  // Ten characters cut off a time part: "2006-01-01 00:00:00" gives 2006-01-01. Text in another
  // form gives an invalid QDate, not a failed Read.
  p.startDate = QDate::fromString(text("AWI_ZTQYRQ").left(10), QStringLiteral("yyyy-MM-dd"));
  Company& c = p.company;
  c.name = text("AWI_CmpName");
  c.legalPerson = text("AWI_CmpFRDB");
  c.bank = text("AWI_CmpKHYH");
  c.account = text("AWI_CmpZH");
  // An unset kind becomes 0 here, and a Save of the same Company then stores that 0.
  c.taxpayerKind = number("AWI_CmpNSXZ").value_or(0);
  c.taxNumber = text("AWI_CmpSH");
  // Save spells this column with AWT_ too; the two must stay alike.
  c.phone = text("AWT_CmpTel");
  c.fax = text("AWI_CmpFax");
  c.postCode = text("AWI_CmpYZBM");
  c.address = text("AWI_CmpAddressText");
  c.mail1 = text("AWI_CmpMail1");
  c.mail2 = text("AWI_CmpMail2");
  return p;
}

QString AccLenDigits(const QString& stored) {
  QString digits = stored;
  return digits.remove(QLatin1Char(','));
}

QString CurrencyName(const QString& code) {
  if (code == QLatin1String("RMB")) return QStringLiteral("人民币");
  if (code == QLatin1String("USD")) return QStringLiteral("美元");
  if (code == QLatin1String("GBP")) return QStringLiteral("英镑");
  if (code == QLatin1String("JPY")) return QStringLiteral("日元");
  return QString();
}

Field CheckCompany(const Company& company) {
  struct Required {
    Field field;
    const QString* text;
    const char* message;
  };
  // Array order is checking order. The second e-mail address is absent because Save fills a blank
  // one in. The pointers refer into company, which outlives the loop.
  const Required required[] = {
      {Field::Name, &company.name, "请输入企业名称。"},      {Field::LegalPerson, &company.legalPerson, "请输入法人代表。"},
      {Field::Bank, &company.bank, "请输入开户银行。"},      {Field::Account, &company.account, "请输入账号。"},
      {Field::TaxNumber, &company.taxNumber, "请输入税号。"}, {Field::Phone, &company.phone, "请输入电话。"},
      {Field::Fax, &company.fax, "请输入传真。"},            {Field::PostCode, &company.postCode, "请输入邮政编码。"},
      {Field::Address, &company.address, "请输入企业地址。"}, {Field::Mail1, &company.mail1, "请输入电子信箱1。"},
  };
  for (const Required& r : required) {
    if (r.text->trimmed().isEmpty()) {
      ModCommon::MsgBox(QString::fromUtf8(r.message), Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
      return r.field;
    }
  }
  return Field::None;
}

bool Save(int profitMethod, const Company& company) {
  const QString mail2 = company.mail2.trimmed().isEmpty() ? QStringLiteral("无") : company.mail2.trimmed();
  // Parameters bind by position: the thirteen values must follow the order of the SET list.
  const std::vector<DbStatement> statements{DbStatement(
      QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_LRJSFS=?,AWI_CmpName=?,AWI_CmpFRDB=?,AWI_CmpKHYH=?,"
                     "AWI_CmpZH=?,AWI_CmpNSXZ=?,AWI_CmpSH=?,AWT_CmpTel=?,AWI_CmpFax=?,AWI_CmpYZBM=?,"
                     "AWI_CmpAddressText=?,AWI_CmpMail1=?,AWI_CmpMail2=?"),
      DbParams{profitMethod, company.name.trimmed(), company.legalPerson.trimmed(), company.bank.trimmed(),
               company.account.trimmed(), company.taxpayerKind, company.taxNumber.trimmed(), company.phone.trimmed(),
               company.fax.trimmed(), company.postCode.trimmed(), company.address.trimmed(), company.mail1.trimmed(),
               mail2})};
  if (Database::ExecuteBatch(statements)) return true;
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmAddAccountWrap.SaveWrapInfo"), Database::LastError()));
  ModCommon::ShowInternalError(QStringLiteral("执行数据库操作时"));
  return false;
}

}  // namespace ModWrapParameters
