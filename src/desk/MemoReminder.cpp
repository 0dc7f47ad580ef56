#include "desk/MemoReminder.h"

#include "data/Database.h"
#include "data/User.h"
#include "platform/Clock.h"

namespace ModMemoReminder {

QString GetStr(const QString& text) {
  // Characters, not UTF-16 units: a character outside the basic plane is never cut in two.
  const QList<uint> characters = text.toUcs4();
  if (characters.size() <= kShownCharacters) return text;
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), kShownCharacters) +
         QStringLiteral(".....");
}

std::optional<std::vector<ModMemory::Memo>> DueMemos(const QDateTime& now, const QString& from) {
  const auto started = ModMemory::UserMemosStartedBy(now.date());
  if (!started) return std::nullopt;
  const QString minute = now.toString(QStringLiteral("HH:mm"));
  const QString first = from.isEmpty() ? minute : from;
  std::vector<ModMemory::Memo> due;
  for (const ModMemory::Memo& memo : *started) {
    // "HH:mm" texts sort as the minutes they name.
    const QString shown = ModMemory::ShownTime(memo.time);
    if (memo.exeDays > 0 && shown >= first && shown <= minute) due.push_back(memo);
  }
  return due;
}

bool ChangeMemoryDays(qint64 id) {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  if (!config) return false;
  const int affected = Database::ExecuteOn(
      QStringLiteral("UPDATE TBL_Memory SET Memory_ExeDays = Memory_ExeDays - 1 WHERE Memory_ID = ? AND "
                     "Memory_ExeDays > 0"),
      *config, {id});
  Database::ReleaseConnection(config);
  return affected == 1;
}

std::vector<ModMemory::Memo> Reminder::ReadOut() {
  const QDateTime now = Platform::Now();
  const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()));
  const ClsUser* current = ModCommon::CurrentUser();
  const QString user = current ? current->UserID : QString();
  if (minute == checkedMinute_ && user == checkedUser_) return {};
  // The minutes since the last check of the day for the same user, when some went unchecked.
  QString from;
  if (user == checkedUser_ && checkedMinute_.isValid() && checkedMinute_.date() == minute.date() &&
      checkedMinute_ < minute) {
    from = checkedMinute_.addSecs(60).toString(QStringLiteral("HH:mm"));
  }
  const auto due = DueMemos(now, from);
  // A check that could not read the memos has not used its minute: the next tick tries again.
  if (!due) return {};
  checkedMinute_ = minute;
  checkedUser_ = user;
  for (const ModMemory::Memo& memo : *due) ChangeMemoryDays(memo.id);
  return *due;
}

}  // namespace ModMemoReminder
