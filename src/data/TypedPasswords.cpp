#include "data/TypedPasswords.h"

#include <utility>
#include <vector>

#include "data/ConnectionTransaction.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/Passwords.h"
#include "platform/StepPoints.h"

namespace TypedPasswords {
namespace {

bool Fail(QString* why, const QString& text) {
  if (why) *why = text;
  return false;
}

struct Rewrite {
  DbValue id;
  DbValue typed;
  QString hash;
};

}  // namespace

bool HashAll(DbConnection& db, QString* why) {
  const auto rows = db.Query(QStringLiteral("SELECT USR_Id, USR_Pwd FROM TBL_User"));
  if (!rows) return Fail(why, db.LastError());
  // Each hash takes a noticeable moment by design: they are made before the write begins, so that
  // another copy's logon does not wait on them.
  std::vector<Rewrite> rewrites;
  for (int r = 0; r < rows->RecordCount(); ++r) {
    const QString stored = rows->Value(r, 1).ToString();
    if (stored.isEmpty() || Passwords::IsHash(stored)) continue;
    const std::optional<QString> hash = Passwords::Stored(stored);
    if (!hash) return Fail(why, QStringLiteral("no hash can be made"));
    rewrites.push_back({rows->Value(r, 0), rows->Value(r, 1), *hash});
  }
  if (rewrites.empty()) return true;
  // The password as typed is to leave the file, not to linger in the space its row gave up.
  if (db.Execute(QStringLiteral("PRAGMA secure_delete=ON")) < 0) return Fail(why, db.LastError());
  ConnectionTransaction transaction(db);
  if (!transaction.IsOpen()) return Fail(why, db.LastError());
  for (const Rewrite& rewrite : rewrites) {
    // Only the value hashed is replaced: another copy may have changed the row since it was read.
    if (db.Execute(QStringLiteral("UPDATE TBL_User SET USR_Pwd=? WHERE USR_Id=? AND USR_Pwd=?"),
                   {rewrite.hash, rewrite.id, rewrite.typed}) < 0) {
      return Fail(why, db.LastError());
    }
    Platform::StepDone("typed password hashed");
  }
  return transaction.Commit() || Fail(why, db.LastError());
}

bool HashAllIn(const QString& path, QString* why) {
  DbConnection db;
  if (!db.Open(path)) return Fail(why, db.LastError());
  return HashAll(db, why);
}

}  // namespace TypedPasswords
