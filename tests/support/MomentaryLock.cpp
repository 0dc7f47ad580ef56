/*
 * Opens the file on a second thread, tries for the write lock there and tells the constructor the
 * outcome through a promise before the hold begins, so the caller goes on only once Held() is
 * settled.
 */
#include "support/MomentaryLock.h"

#include <future>
#include <sqlite3.h>

MomentaryLock::MomentaryLock(const QString& path, std::chrono::milliseconds hold) {
  std::promise<bool> taken;
  std::future<bool> answer = taken.get_future();
  thread_ = std::thread([file = path.toUtf8(), hold, &taken] {
    sqlite3* db = nullptr;
    const bool held = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                      sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    taken.set_value(held);
    std::this_thread::sleep_for(hold);
    if (held) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  });
  held_ = answer.get();
}

// A std::thread must be joined before it is destroyed; this waits out the rest of the hold.
MomentaryLock::~MomentaryLock() { thread_.join(); }
