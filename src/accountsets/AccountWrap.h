#pragma once

#include <QDate>
#include <QString>
#include <optional>

// One account set and fiscal year: the set's name and the year whose file is open.
class ClsWrap {
 public:
  ClsWrap() = default;
  ClsWrap(QString named, int yeared) : Named(std::move(named)), Yeared(yeared) {}

  QString Named;
  int Yeared = 0;

  QString FullFolder() const;  // <p>/DB/<set>
  QString FUllName() const;    // <set>_<year>.qzr
  QString FullPath() const;    // <p>/DB/<set>/<set>_<year>.qzr
};

// The questions every window asks about the open set. It keeps nothing: each answer is one query
// on the shared connection at the moment it is asked, so it always reflects the open file.
// A question whose query fails writes an error-log line, shows "程序发生内部错误！" and answers
// the empty value of its type ("", 0, false). That value is for what is only shown: a write that
// a question decides or that stores its answer asks the Read twin, which answers nothing after the
// failure was shown, and stops without a word more.
class ClsAccountWrap {
 public:
  bool IsStartStatusTrue() const;
  // The same for a caller that must not take a failed read for "not started": nothing after the
  // failure was shown.
  std::optional<bool> ReadStartStatus() const;
  bool IsRangeClosed(int range) const;
  // The same question for a caller that must not take a failed read for "open" (a delete or a
  // reopen that a closed period forbids): nothing after the failure was shown.
  std::optional<bool> ReadRangeClosed(int range) const;
  void SetRangeTrue(int range) const;
  void SetRangeFalse(int range) const;
  QString GetStartDate() const;  // "yyyy-MM-dd"; "" when empty
  std::optional<QString> ReadStartDate() const;  // "" when the field is empty
  // The day before which no voucher may be dated: the start date once the set is started; an
  // invalid date before that or when none is stored. Nothing after a failed read was shown.
  std::optional<QDate> ReadStartedFrom() const;
  QString GetYear() const;
  // The open year as a number, for a caller that must not take a failed read for a year: nothing
  // after the failure was shown, or when the stored year is no number.
  std::optional<int> ReadYear() const;
  // The lowest open period; when every period is closed, 12 if isCurrent, else 13.
  int GetCurrentRange(bool isCurrent) const;
  std::optional<int> ReadCurrentRange(bool isCurrent) const;
  QString GetAccLen() const;  // "4,2,2,2" as stored
  std::optional<QString> ReadAccLen() const;
  int getAWI_QYGM() const;
  QString GetCurrentWrapName() const;
  QString GetCurrentCmpName() const;
  QString GetBWBName() const;
  QString GetBWBCode() const;
  std::optional<QString> ReadBWBCode() const;
  int GetInitMode() const;
  int GetBillType() const;  // 0 one type 记账, 1 收、付、转
  std::optional<int> ReadBillType() const;
  int GetCodeJd(const QString& code) const;
  std::optional<int> ReadCodeJd(const QString& code) const;
  int GetKJZD() const;
  int GetHY() const;
  QString GetAWI_CmpAdress() const;
  QString GetRatTypeByCode(const QString& ratCode) const;
};

namespace ModAccountWrap {
// The one current-set object of the program.
const ClsAccountWrap& AccountWrap();

// A period of a fiscal year as every message, title and heading of the program names it:
// "2009年12期". The periods of a fiscal year are its months: period n is the year's month n.
QString PeriodName(const QString& year, int period);
QString PeriodName(int year, int period);
}  // namespace ModAccountWrap

namespace ModCommon {
// The open set and year; nullptr before a set has been opened.
const ClsWrap* CurrentWrap();
void SetCurrentWrap(const ClsWrap& wrap);
void ClearCurrentWrap();
}  // namespace ModCommon
