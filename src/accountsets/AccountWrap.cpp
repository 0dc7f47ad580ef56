#include "accountsets/AccountWrap.h"

#include <optional>

#include "admin/Restore.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/HeldNotices.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "report/ModExcel.h"

// ---------------------------------------------------------------------------------------------
// ClsWrap

QString ClsWrap::FullFolder() const { return ProgramFolder::WrapFolder(Named); }

QString ClsWrap::FUllName() const {
  // A wrap without a year names the set's own file (only the new-year and rename code meet one).
  if (Yeared == 0) return Named + QStringLiteral(".qzr");
  return Named + QLatin1Char('_') + QString::number(Yeared) + QStringLiteral(".qzr");
}

QString ClsWrap::FullPath() const { return FullFolder() + QLatin1Char('/') + FUllName(); }

// ---------------------------------------------------------------------------------------------
// ClsAccountWrap

namespace {

// A question that cannot be answered: the log keeps which one and why, the user gets the
// program's usual message, and the caller gets the empty value of the answer's type.
void AccountWrapFail(const char* member, const QString& why) {
  // A damaged year is told as such, with its remedy, and once for all the questions an operation asks.
  if (ModCommon::ToldDamage(QStringLiteral("ClsAccountWrap.") + QLatin1String(member))) return;
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ClsAccountWrap.") + QLatin1String(member), why));
  // Asked inside a writer's transaction, the message waits for the write to end.
  ModCommon::NoticeAfterWrite(QStringLiteral("程序发生内部错误！"));
}

// The first row's first field of a question about the open file; nothing (after the failure
// message) when the query failed. An empty recordset gives the Empty value.
std::optional<DbValue> Ask(const char* member, const QString& sql, const DbParams& params = {}) {
  const auto rows = Database::GetRecordset(sql, params);
  if (!rows) {
    AccountWrapFail(member, Database::LastError() + QStringLiteral("   ") + sql);
    return std::nullopt;
  }
  if (rows->RecordCount() == 0 || rows->FieldCount() == 0) return DbValue();
  return rows->Value(0, 0);
}

// For questions that read the first row without testing for one: no row is a failure.
std::optional<DbValue> AskRow(const char* member, const QString& sql, const DbParams& params = {}) {
  auto value = Ask(member, sql, params);
  if (value && value->IsEmpty()) {
    AccountWrapFail(member, QStringLiteral("没有记录   ") + sql);
    return std::nullopt;
  }
  return value;
}

bool AccountWrapIsBlank(const DbValue& value) {
  return value.IsNull() || value.IsEmpty() || value.ToString().isEmpty();
}

// Text answers that are "" for an empty field.
std::optional<QString> ReadText(const char* member, const QString& sql) {
  const auto value = AskRow(member, sql);
  if (!value) return std::nullopt;
  return AccountWrapIsBlank(*value) ? QString() : value->ToString();
}

QString TextOrEmpty(const char* member, const QString& sql) { return ReadText(member, sql).value_or(QString()); }

// Number answers that are 0 for an empty field.
std::optional<int> ReadNumber(const char* member, const QString& sql, const DbParams& params = {}) {
  const auto value = AskRow(member, sql, params);
  if (!value) return std::nullopt;
  return AccountWrapIsBlank(*value) ? 0 : value->ToInt();
}

// Number answers without an empty test: a null field is a failure.
int NumberRequired(const char* member, const QString& sql) {
  const auto value = AskRow(member, sql);
  if (!value) return 0;
  if (value->IsNull()) {
    AccountWrapFail(member, QStringLiteral("字段为空   ") + sql);
    return 0;
  }
  return value->ToInt();
}

}  // namespace

bool ClsAccountWrap::IsStartStatusTrue() const { return ReadStartStatus().value_or(false); }

std::optional<bool> ClsAccountWrap::ReadStartStatus() const {
  const auto value = Ask("IsStartStatusTrue", QStringLiteral("select AWI_StartStatus from TBL_AccountWrapInfo"));
  if (!value) return std::nullopt;
  return value->HasValue() && value->ToBool();
}

bool ClsAccountWrap::IsRangeClosed(int range) const { return ReadRangeClosed(range).value_or(false); }

std::optional<bool> ClsAccountWrap::ReadRangeClosed(int range) const {
  const auto value =
      Ask("IsRangeClosed", QStringLiteral("select flag from tbl_range where range=?"), {DbValue(range)});
  if (!value) return std::nullopt;
  return value->HasValue() && value->ToBool();
}

void ClsAccountWrap::SetRangeTrue(int range) const {
  Database::ExecuteSql(QStringLiteral("update TBL_Range set flag=true where Range=?"), {DbValue(range)});
}

void ClsAccountWrap::SetRangeFalse(int range) const {
  Database::ExecuteSql(QStringLiteral("update TBL_Range set flag=false where Range=?"), {DbValue(range)});
}

QString ClsAccountWrap::GetStartDate() const { return ReadStartDate().value_or(QString()); }

std::optional<QString> ClsAccountWrap::ReadStartDate() const {
  const QString sql = QStringLiteral("select AWI_ZTQYRQ from TBL_AccountWrapInfo");
  const auto value = AskRow("GetStartDate", sql);
  if (!value) return std::nullopt;
  if (AccountWrapIsBlank(*value)) return QString();
  const auto date = DateText::ParseDate(value->ToString());
  if (!date) {
    AccountWrapFail("GetStartDate", QStringLiteral("不是日期：") + value->ToString());
    return std::nullopt;
  }
  return DateText::Iso(*date);
}

std::optional<QDate> ClsAccountWrap::ReadStartedFrom() const {
  const std::optional<bool> started = ReadStartStatus();
  if (!started) return std::nullopt;
  if (!*started) return QDate();
  const std::optional<QString> start = ReadStartDate();
  if (!start) return std::nullopt;
  return DateText::ParseDate(*start).value_or(QDate());
}

QString ClsAccountWrap::GetYear() const {
  return TextOrEmpty("GetYear", QStringLiteral("select AWI_KJND from TBL_AccountWrapInfo"));
}

std::optional<int> ClsAccountWrap::ReadYear() const {
  const auto value = AskRow("GetYear", QStringLiteral("select AWI_KJND from TBL_AccountWrapInfo"));
  if (!value) return std::nullopt;
  bool number = false;
  const int year = value->ToString().trimmed().toInt(&number);
  if (!number || year <= 0) {
    AccountWrapFail("GetYear", QStringLiteral("不是年度：") + value->ToString());
    return std::nullopt;
  }
  return year;
}

int ClsAccountWrap::GetCurrentRange(bool isCurrent) const { return ReadCurrentRange(isCurrent).value_or(0); }

std::optional<int> ClsAccountWrap::ReadCurrentRange(bool isCurrent) const {
  const auto value = Ask("GetCurrentRange",
                         QStringLiteral("select min(Range) as currentRange from tbl_range where Flag=false"));
  if (!value) return std::nullopt;
  if (value->HasValue()) return value->ToInt();
  // Every period is closed: the year is over. Callers that need a month they can show get the last.
  return isCurrent ? 12 : 13;
}

QString ClsAccountWrap::GetAccLen() const { return ReadAccLen().value_or(QString()); }

std::optional<QString> ClsAccountWrap::ReadAccLen() const {
  return ReadText("GetAccLen", QStringLiteral("select AWI_AccLen from TBL_AccountWrapInfo"));
}

int ClsAccountWrap::getAWI_QYGM() const {
  const QString sql = QStringLiteral("select AWI_QYGM  from TBL_AccountWrapInfo");
  const auto value = Ask("getAWI_QYGM", sql);
  if (!value || value->IsEmpty()) return 0;
  if (value->IsNull()) {
    AccountWrapFail("getAWI_QYGM", QStringLiteral("字段为空   ") + sql);
    return 0;
  }
  return value->ToInt();
}

QString ClsAccountWrap::GetCurrentWrapName() const {
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  if (!wrap) {
    AccountWrapFail("GetCurrentWrapName", QStringLiteral("没有打开的账套"));
    return QString();
  }
  return wrap->Named;
}

QString ClsAccountWrap::GetCurrentCmpName() const {
  return TextOrEmpty("GetCurrentCmpName", QStringLiteral("SELECT AWI_CmpName From tbl_accountwrapinfo"));
}

QString ClsAccountWrap::GetBWBName() const {
  return TextOrEmpty("GetBWBName", QStringLiteral("select AWI_BWBName from TBL_AccountWrapInfo"));
}

QString ClsAccountWrap::GetBWBCode() const { return ReadBWBCode().value_or(QString()); }

std::optional<QString> ClsAccountWrap::ReadBWBCode() const {
  return ReadText("GetBWBCode", QStringLiteral("select AWI_BWBCode from TBL_AccountWrapInfo"));
}

int ClsAccountWrap::GetInitMode() const {
  return ReadNumber("GetInitMode", QStringLiteral("select AWI_InitMode from TBL_AccountWrapInfo ")).value_or(0);
}

int ClsAccountWrap::GetBillType() const { return ReadBillType().value_or(0); }

std::optional<int> ClsAccountWrap::ReadBillType() const {
  return ReadNumber("GetBillType", QStringLiteral("select AWI_BillType from TBL_AccountWrapInfo "));
}

int ClsAccountWrap::GetCodeJd(const QString& code) const { return ReadCodeJd(code).value_or(0); }

std::optional<int> ClsAccountWrap::ReadCodeJd(const QString& code) const {
  // The code is bound, not pasted: a quote in it must not change the statement.
  return ReadNumber("GetCodeJd", QStringLiteral("select ACC_JD from TBL_Account where ACC_Code = ?"),
                    {DbValue(code)});
}

int ClsAccountWrap::GetKJZD() const {
  return NumberRequired("GetKJZD", QStringLiteral("select AWI_KJZD from TBL_AccountWrapInfo"));
}

int ClsAccountWrap::GetHY() const {
  return NumberRequired("GetHY", QStringLiteral("select AWI_HY from TBL_AccountWrapInfo"));
}

QString ClsAccountWrap::GetAWI_CmpAdress() const {
  const QString sql = QStringLiteral("select AWI_CmpAdress from TBL_AccountWrapInfo");
  const auto value = AskRow("GetAWI_CmpAdress", sql);
  if (!value) return QString();
  if (value->IsNull()) {
    AccountWrapFail("GetAWI_CmpAdress", QStringLiteral("字段为空   ") + sql);
    return QString();
  }
  return value->ToString();
}

QString ClsAccountWrap::GetRatTypeByCode(const QString& ratCode) const {
  // This question traps its own failures: the user sees why, the caller gets "".
  const QString sql = QStringLiteral("select Rat_Type from TBL_Rate where Rat_Code = ?");
  const auto rows = Database::GetRecordset(sql, {DbValue(ratCode)});
  QString why;
  if (!rows && ModCommon::ToldDamage(QStringLiteral("ClsAccountWrap.GetRatTypeByCode"))) return QString();
  if (!rows) {
    why = Database::LastError();
  } else if (rows->RecordCount() == 0) {
    why = QStringLiteral("没有找到币种代码[") + ratCode + QStringLiteral("]的汇率记录。");
  } else if (rows->Value(0, 0).IsNull()) {
    why = QStringLiteral("币种代码[") + ratCode + QStringLiteral("]没有币种名称。");
  } else {
    return rows->Value(0, 0).ToString();
  }
  ModCommon::MsgBox(why, Msg::OKOnly);
  return QString();
}

// ---------------------------------------------------------------------------------------------
// The shared instances

namespace ModAccountWrap {

const ClsAccountWrap& AccountWrap() {
  static const ClsAccountWrap instance;
  return instance;
}

QString PeriodName(const QString& year, int period) {
  return year.trimmed() + QStringLiteral("年") + QString::number(period) + QStringLiteral("期");
}

QString PeriodName(int year, int period) { return PeriodName(QString::number(year), period); }

}  // namespace ModAccountWrap

namespace ModCommon {
namespace {

std::optional<ClsWrap>& CurrentWrapStore() {
  static std::optional<ClsWrap> wrap;
  return wrap;
}

}  // namespace

const ClsWrap* CurrentWrap() {
  const auto& wrap = CurrentWrapStore();
  return wrap ? &*wrap : nullptr;
}

void SetCurrentWrap(const ClsWrap& wrap) {
  CurrentWrapStore() = wrap;
  // Report sheets are headed with the open set's company name.
  ModExcel::SetCompanyNameSource([] {
    const ClsWrap* current = CurrentWrap();
    return current == nullptr ? QString() : current->Named;
  });
  // A read that finds the year damaged tells the user who may restore it from a backup.
  ModCommon::SetRestoreRightTest([] { return ModRestore::MayRestoreUnopened(); });
}

void ClearCurrentWrap() { CurrentWrapStore().reset(); }

}  // namespace ModCommon
