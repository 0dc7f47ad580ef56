/*
 * Keeps one shared collection of leaf accounts and rebuilds it from the chart, at once or through
 * a single-shot timer. A rebuild fills a new collection and then replaces the shared pointer, so
 * readers holding the old one are undisturbed but must fetch again to see changes. Filtering and
 * display work on whichever collection the caller passes.
 */
#include "accounts/LeafAccountCache.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "accounts/AccountCode.h"
#include "accounts/AccountLookups.h"
#include "data/Database.h"

bool AccountDic::Add(const QString& key, const QString& item) {
  if (index_.contains(key)) return false;
  // The index stores the entry's position, taken before the push; it stays valid because entries
  // are only appended.
  index_.insert(key, static_cast<int>(entries_.size()));
  entries_.push_back({key, item});
  return true;
}

QString AccountDic::Item(const QString& key) const {
  const auto it = index_.constFind(key);
  return it == index_.cend() ? QString() : entries_[static_cast<size_t>(*it)].item;
}

namespace ModAccountCache {
namespace {

std::shared_ptr<AccountDic>& Held() {
  static std::shared_ptr<AccountDic> dic;
  return dic;
}

QTimer* Timer() {
  // The application object owns the timer and deletes it at shutdown; QPointer then turns null
  // instead of dangling. Without an application the result is null, so callers check it.
  static QPointer<QTimer> timer;
  if (!timer && QCoreApplication::instance()) {
    timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    timer->setInterval(300);
    QObject::connect(timer, &QTimer::timeout, [] { TimAccount_Timer(); });
  }
  return timer;
}

}  // namespace

std::shared_ptr<AccountDic> GetAccountDic() {
  if (!Held()) Held() = std::make_shared<AccountDic>();
  return Held();
}

void GetAccountData(bool reload) {
  if (!reload) return;
  // A running timer is not restarted, so repeated requests cannot push the rebuild back: asked at
  // 0 and 200 ms, it still runs at about 300.
  if (QTimer* timer = Timer(); timer && !timer->isActive()) timer->start();
}

bool IsRebuildPending() {
  QTimer* timer = Timer();
  return timer && timer->isActive();
}

void TimAccount_Timer() {
  if (QTimer* timer = Timer()) timer->stop();
  Held() = BuildLeafAccountDic();
}

std::shared_ptr<AccountDic> BuildLeafAccountDic() {
  auto dic = std::make_shared<AccountDic>();
  // Every account in code order: an account is a leaf when the next code does not begin with it,
  // since the codes that begin with a code follow it at once in that order.
  const std::optional<Recordset> rs = Database::GetRecordset(
      QStringLiteral("SELECT ACC_Code, ACC_Name, ACC_JC FROM TBL_Account ORDER BY ACC_Code"));
  if (!rs) return dic;
  const int rows = rs->RecordCount();
  QHash<QString, QString> names;
  names.reserve(rows);
  // Names are gathered before any full name is composed, so nameOf can answer for every code in
  // the chart, whatever its row.
  for (int row = 0; row < rows; ++row) names.insert(rs->Value(row, 0).ToString(), rs->Value(row, 1).ToString());
  const std::vector<int> lengths = ModAccount::LevelLengths();
  const auto nameOf = [&names](const QString& code) { return names.value(code); };
  for (int row = 0; row < rows; ++row) {
    const QString code = rs->Value(row, 0).ToString();
    // With 1001, 100101, 1002, the first is skipped because 100101 begins with it; the last row
    // has no successor and counts as a leaf.
    if (row + 1 < rows && rs->Value(row + 1, 0).ToString().startsWith(code)) continue;
    const std::optional<QString> full = ModAccount::ComposeFullName(code, rs->Value(row, 2).ToInt(), lengths, nameOf);
    if (!full) continue;  // a level beyond the set's levels: left out
    dic->Add(code + QLatin1Char('a'), *full);
  }
  return dic;
}

bool Matches(const AccountDic::Entry& entry, const QString& text) {
  return entry.item.contains(text) || entry.key.startsWith(text);
}

QString DisplayText(const AccountDic::Entry& entry) { return ModAccount::CodeOfKey(entry.key) + QStringLiteral(" - ") + entry.item; }

std::vector<AccountDic::Entry> Filter(const AccountDic& dic, const QString& text) {
  std::vector<AccountDic::Entry> matches;
  for (const AccountDic::Entry& entry : dic.Entries()) {
    if (Matches(entry, text)) matches.push_back(entry);
  }
  return matches;
}

}  // namespace ModAccountCache
