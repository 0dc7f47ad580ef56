#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// An ordered collection of texts under exact (case-sensitive) keys, in the order they were added.
class AccountDic {
 public:
  struct Entry {
    QString key;
    QString item;
  };

  // False (and nothing added) when the key is there already.
  bool Add(const QString& key, const QString& item);
  bool Contains(const QString& key) const { return index_.contains(key); }
  QString Item(const QString& key) const;
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  QHash<QString, int> index_;
};

// The leaf-account cache: every leaf account of the open set in code order, keyed by its code and
// the letter a, with its full name (one trailing blank) as the item. Rebuilt whole and swapped in,
// so a reader that kept the collection it was given keeps seeing a complete one.
namespace ModAccountCache {

// The current collection (an empty one before the first rebuild).
std::shared_ptr<AccountDic> GetAccountDic();
// With true, rebuilds about 300 ms from now (once, however often it is asked meanwhile).
void GetAccountData(bool reload);
bool IsRebuildPending();
// Rebuilds now; a pending deferred rebuild is dropped.
void TimAccount_Timer();
// The leaf accounts of the open set as a new collection (empty when the query fails).
std::shared_ptr<AccountDic> BuildLeafAccountDic();

// The rule every list over the cache filters by: the item contains the text or the key begins
// with it, compared exactly; the empty text matches everything.
bool Matches(const AccountDic::Entry& entry, const QString& text);
// How a list shows an entry: the code, " - ", the item.
QString DisplayText(const AccountDic::Entry& entry);
// The entries that match, in order.
std::vector<AccountDic::Entry> Filter(const AccountDic& dic, const QString& text);

}  // namespace ModAccountCache
