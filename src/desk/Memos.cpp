/*
 * Reads, checks and writes the memos kept in TBL_Memory of the configuration database. Reads go
 * through Select, which puts the logged-on user's key before the caller's condition. A save passes
 * CheckInput, which tells the user what is lacking, then AddMemory or UpdateMemory, which test the
 * input again before Write runs the statement. Times change form on the way: the box's masked text
 * is stored by TimeToStore and brought back to "HH:mm" by ShownTime.
 */
#include "desk/Memos.h"

#include <QRegularExpression>

#include "data/Database.h"
#include "data/DateText.h"
#include "data/Messages.h"
#include "data/Recordset.h"
#include "data/User.h"

namespace ModMemory {
namespace {

// MemoAt reads these columns by position, 0 to 4, so a change of order here must be made there
// too.
const QString kColumns =
    QStringLiteral("Memory_ID, Memory_StartDay, Memory_ExeDays, Memory_Content, Memory_Time");

// The logged-on user's key; nothing before a logon or for a user not stored.
std::optional<qint64> CurrentUserKey() {
  const ClsUser* user = ModCommon::CurrentUser();
  if (!user) return std::nullopt;
  // An empty or non-numeric UserID leaves ok false and counts as no user: reads then find no memos
  // and AddMemory writes nothing.
  bool ok = false;
  const qint64 key = user->UserID.trimmed().toLongLong(&ok);
  return ok ? std::optional<qint64>(key) : std::nullopt;
}

// The time is handed on as stored; whoever shows or compares it passes it through ShownTime first.
Memo MemoAt(const Recordset& rows, int row) {
  Memo memo;
  memo.id = rows.Value(row, 0).ToInt64();
  memo.startDay = rows.Value(row, 1).ToDate();
  memo.exeDays = rows.Value(row, 2).ToInt();
  memo.content = rows.Value(row, 3).ToString();
  memo.time = rows.Value(row, 4).ToString();
  return memo;
}

// One or two digits keep the number within 0 to 99, so the toInt of the writes cannot overflow.
bool IsDays(const QString& days) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
  return digits.match(days).hasMatch();
}

// What a write needs, whatever window it comes from.
bool Writable(const MemoInput& input) {
  // A start day that is not valid and a content longer than kContentMax are refused here alone.
  // CheckInput says nothing of them, so SaveMemory reports them as a failed write.
  return input.startDay.isValid() && IsDays(input.days) && !input.time.trimmed().isEmpty() &&
         !input.content.trimmed().isEmpty() && input.content.size() <= kContentMax;
}

// A part of the time box stands when, compared as text, it lies between "0" and `highest` and is
// not "__". Only digits and the mask's "_" can be read at all.
bool PartStands(const QString& part, const QString& highest) {
  if (part.isEmpty() || part.size() > 2) return false;
  for (const QChar c : part) {
    if (!c.isDigit() && c != QLatin1Char('_')) return false;
  }
  // "_" sorts after the digits, so a half-typed part stands only if its first digit is below that
  // of `highest`: "1_" is below "23", but "2_" is above it and is refused.
  return part >= QStringLiteral("0") && part <= highest && part != QStringLiteral("__");
}

QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// Gives 1 only when exactly one row changed. A missing connection, a failed statement and an id
// that matches no row all give 0.
int Write(const QString& sql, const DbParams& params) {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  if (!config) return 0;
  const int affected = Database::ExecuteOn(sql, *config, params);
  Database::ReleaseConnection(config);
  return affected == 1 ? 1 : 0;
}

// The current user's memos that match `where` (after the owner), in `order`.
std::optional<std::vector<Memo>> Select(const QString& where, DbParams params, const QString& order) {
  const std::optional<qint64> user = CurrentUserKey();
  // Nobody logged on is an empty list, while nothing at all means the database could not be read.
  // Callers rely on the difference.
  if (!user) return std::vector<Memo>();
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  if (!config) return std::nullopt;
  // The owner's placeholder comes first in the statement, so its key must go before the caller's
  // parameters.
  params.insert(params.begin(), *user);
  const auto rows = Database::GetTemplateRecordSet(QStringLiteral("SELECT ") + kColumns +
                                                       QStringLiteral(" FROM TBL_Memory WHERE Me_UserID = ?") +
                                                       where + QStringLiteral(" ORDER BY ") + order,
                                                   *config, params);
  // Released before the result is tested, so that a failed query gives its connection back too.
  Database::ReleaseConnection(config);
  if (!rows) return std::nullopt;
  std::vector<Memo> memos;
  memos.reserve(static_cast<size_t>(rows->RecordCount()));
  for (int row = 0; row < rows->RecordCount(); ++row) memos.push_back(MemoAt(*rows, row));
  return memos;
}

}  // namespace

// Latest start day first; among memos of one day the higher id leads.
std::optional<std::vector<Memo>> UserMemos() {
  return Select(QString(), {}, QStringLiteral("Memory_StartDay DESC, Memory_ID DESC"));
}

std::optional<std::vector<Memo>> UserMemosStartedBy(const QDate& day) {
  // ISO text sorts as the dates do.
  return Select(QStringLiteral(" AND Memory_StartDay <= ?"), {DateText::Iso(day)}, QStringLiteral("Memory_ID"));
}

// A memo of another user gives nothing, just as an id that does not exist or a database that
// cannot be read.
std::optional<Memo> GetMemory(qint64 id) {
  const auto memos = Select(QStringLiteral(" AND Memory_ID = ?"), {id}, QStringLiteral("Memory_ID"));
  if (!memos || memos->empty()) return std::nullopt;
  return memos->front();
}

QString CheckTimeRight(const QString& text) {
  // Without a colon the minute is empty and falls back: "12" gives "12:00", and an empty text
  // "00:00".
  QString hour = text.section(QLatin1Char(':'), 0, 0);
  QString minute = text.section(QLatin1Char(':'), 1, 1);
  if (!PartStands(hour, QStringLiteral("23"))) hour = QStringLiteral("0");
  if (!PartStands(minute, QStringLiteral("59"))) minute = QStringLiteral("00");
  // The mask's characters must be gone before toInt, which would fail on them and give 0.
  hour.remove(QLatin1Char('_'));
  minute.replace(QLatin1Char('_'), QLatin1Char('0'));
  // "1_" stands as an hour below "23" and leaves "1"; "3_" as a minute leaves "30".
  return TwoDigits(hour.toInt()) + QLatin1Char(':') + TwoDigits(minute.toInt());
}

QString TimeToStore(const QString& boxText) {
  const QString time = CheckTimeRight(boxText);
  // The hour is stored without its leading zero: "09:05" becomes "9:05".
  return QString::number(time.left(2).toInt()) + QLatin1Char(':') + time.mid(3, 2);
}

QString ShownTime(const QString& stored) {
  // The hour may have one digit or two, the minute must have two: "9:05" gives "09:05", while
  // "9:5" and "24:00" give "00:00". The fixed width lets callers compare times as text.
  static const QRegularExpression form(QStringLiteral("^\\s*([0-9]{1,2}):([0-9]{2})\\s*$"));
  const QRegularExpressionMatch match = form.match(stored);
  if (!match.hasMatch()) return QStringLiteral("00:00");
  const int hour = match.captured(1).toInt();
  const int minute = match.captured(2).toInt();
  if (hour > 23 || minute > 59) return QStringLiteral("00:00");
  return TwoDigits(hour) + QLatin1Char(':') + TwoDigits(minute);
}

Field CheckInput(const MemoInput& input) {
  struct Check {
    bool fails;
    Field focus;
    const char* message;
  };
  // The days box takes only digits; a text from elsewhere that is not 0 to 99 is no number of days.
  const Check checks[] = {
      {!IsDays(input.days), Field::Days, "请输入执行天数！"},
      {input.time.trimmed().isEmpty(), Field::Time, "请输入提示时间！"},
      {input.content.trimmed().isEmpty(), Field::Content, "请输入备忘录内容！"},
  };
  // Only the first failure is told, in the order days, time, content; the field returned is the
  // one to focus.
  for (const Check& check : checks) {
    if (check.fails) {
      ModCommon::ShowMsg(QString::fromUtf8(check.message));
      return check.focus;
    }
  }
  return Field::None;
}

int AddMemory(const MemoInput& input) {
  const std::optional<qint64> user = CurrentUserKey();
  // The user is tested before the statement is built, which is why CurrentUser() can be
  // dereferenced below.
  if (!user || !Writable(input)) return 0;
  return Write(QStringLiteral("INSERT INTO TBL_Memory (Me_UserID, Me_UserNM, Memory_StartDay, Memory_ExeDays, "
                              "Memory_Content, Memory_Time) VALUES (?, ?, ?, ?, ?, ?)"),
               {*user, ModCommon::CurrentUser()->UserName, DateText::Iso(input.startDay), input.days.toInt(),
                input.content, TimeToStore(input.time)});
}

// The owner's columns are left as they are.
int UpdateMemory(const MemoInput& input, qint64 id) {
  if (!Writable(input)) return 0;
  return Write(QStringLiteral("UPDATE TBL_Memory SET Memory_StartDay = ?, Memory_ExeDays = ?, Memory_Content = ?, "
                              "Memory_Time = ? WHERE Memory_ID = ?"),
               {DateText::Iso(input.startDay), input.days.toInt(), input.content, TimeToStore(input.time), id});
}

SaveOutcome SaveMemory(const QString& mode, qint64 id, const MemoInput& input) {
  if (const Field refused = CheckInput(input); refused != Field::None) return {false, refused};
  // Any mode other than exactly "NEW" is an update; `id` is not used when adding.
  const bool adding = mode == QStringLiteral("NEW");
  const int written = adding ? AddMemory(input) : UpdateMemory(input, id);
  if (written != 1) {
    ModCommon::ShowMsg(adding ? QStringLiteral("出现异常，添加不成功。") : QStringLiteral("出现异常，修改不成功。"));
    return {};
  }
  return {true, Field::None};
}

DeleteResult DeleteMemory(const QString& key) {
  if (ModCommon::ShowMsg(QStringLiteral("确定要删除该备忘录吗？"), Msg::OKCancel) != Msg::OK) {
    return DeleteResult::Cancelled;
  }
  const std::optional<qint64> id = KeyOf(key);
  // Stays -1 when the key is no valid id or there is no connection, which brings the internal
  // error message before the failure message. With 0, no row had that id and only the failure
  // message is shown.
  int deleted = -1;
  if (id) {
    if (auto config = Database::GetTemplateConnect(Database::ConfigKind)) {
      deleted = Database::ExecuteOn(QStringLiteral("DELETE FROM TBL_Memory WHERE Memory_ID = ?"), *config, {*id});
      Database::ReleaseConnection(config);
    }
  }
  if (deleted < 0) ModCommon::ShowInternalError();
  if (deleted != 1) {
    ModCommon::ShowMsg(QStringLiteral("出现异常，删除不成功。"));
    return DeleteResult::Failed;
  }
  return DeleteResult::Deleted;
}

// Spaces around the number are allowed; 0, negative numbers and other text give nothing.
std::optional<qint64> KeyOf(const QString& text) {
  bool ok = false;
  const qint64 key = text.trimmed().toLongLong(&ok);
  return ok && key > 0 ? std::optional<qint64>(key) : std::nullopt;
}

}  // namespace ModMemory
