#pragma once

#include <QString>
#include <optional>

// How a user's password is kept: a salted, slow hash (Argon2id, from libsodium), never the
// password itself, so that whoever reads the configuration database learns no password from it.
// Every road that writes or checks a password goes through here. An empty password stays empty:
// the users of a fresh program folder log on without one, and an empty hash would hide nothing.
namespace Passwords {

// The longest password the program takes, and ever took: every box that reads one stops there.
// A stored value longer than this was never typed; it can only be a hash.
inline constexpr int kLongestTyped = 20;

// What TBL_User keeps for a password as typed, outer blanks aside: "" for an empty one, else a
// new hash with its own salt. Nothing when the library cannot make one (out of memory).
std::optional<QString> Stored(const QString& typed);

enum class Verdict {
  Wrong,
  Right,
  // Right, but the stored value is the password as an older release kept it (or a hash made with
  // weaker limits): it is to be replaced by Stored(typed) at once.
  RightButRewrite,
};
// Whether `typed`, outer blanks aside, is the password `stored` keeps. A value kept as typed is
// compared exactly, case and all, as it stands.
Verdict Check(const QString& stored, const QString& typed);

// Whether a stored value is one of our hashes. A password of an older release that merely begins
// like one (20 characters at most) is a password kept as typed.
bool IsHash(const QString& stored);

}  // namespace Passwords
