#include "data/Passwords.h"

#include <QByteArray>
#include <sodium.h>

namespace Passwords {
namespace {

// The library must be started once before its first use; it is safe to ask again, and from any
// thread, but there is no reason to.
bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// The interactive limits: a logon waits a fraction of a second, while every guess at a stolen
// file costs the same and 64 MiB of memory.
constexpr unsigned long long kOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemory = crypto_pwhash_MEMLIMIT_INTERACTIVE;

}  // namespace

bool IsHash(const QString& stored) {
  return stored.size() > kLongestTyped && stored.size() < crypto_pwhash_STRBYTES &&
         stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

std::optional<QString> Stored(const QString& typed) {
  const QString password = typed.trimmed();
  if (password.isEmpty()) return QString();
  if (!SodiumReady()) return std::nullopt;
  const QByteArray bytes = password.toUtf8();
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()), kOps, kMemory) != 0) {
    return std::nullopt;
  }
  return QString::fromLatin1(hash);
}

Verdict Check(const QString& stored, const QString& typed) {
  const QString password = typed.trimmed();
  if (!IsHash(stored)) return password == stored ? (stored.isEmpty() ? Verdict::Right : Verdict::RightButRewrite)
                                                 : Verdict::Wrong;
  if (password.isEmpty() || !SodiumReady()) return Verdict::Wrong;
  const QByteArray hash = stored.toLatin1();
  const QByteArray bytes = password.toUtf8();
  if (crypto_pwhash_str_verify(hash.constData(), bytes.constData(), static_cast<unsigned long long>(bytes.size())) !=
      0) {
    return Verdict::Wrong;
  }
  return crypto_pwhash_str_needs_rehash(hash.constData(), kOps, kMemory) == 0 ? Verdict::Right
                                                                              : Verdict::RightButRewrite;
}

}  // namespace Passwords
