#include <gtest/gtest.h>
#include <sodium.h>

#include "data/Passwords.h"

namespace {

using Passwords::Verdict;

// One hash for the whole table: each costs a noticeable fraction of a second by design.
const QString& HashOfSecret() {
  static const QString hash = Passwords::Stored(QStringLiteral("s3cret")).value_or(QString());
  return hash;
}

TEST(Passwords, AStoredPasswordIsASaltedHashAndAnEmptyOneStaysEmpty) {
  EXPECT_EQ(Passwords::Stored(QString()), QString());
  EXPECT_EQ(Passwords::Stored(QStringLiteral("   ")), QString());
  const QString& hash = HashOfSecret();
  ASSERT_FALSE(hash.isEmpty());
  EXPECT_FALSE(hash.contains(QStringLiteral("s3cret")));
  EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
  EXPECT_TRUE(Passwords::IsHash(hash));
  // Each hash has its own salt: two users with one password do not show it in the file.
  const QString again = Passwords::Stored(QStringLiteral(" s3cret ")).value_or(QString());
  EXPECT_NE(again, hash);
  EXPECT_EQ(Passwords::Check(again, QStringLiteral("s3cret")), Verdict::Right);
}

TEST(Passwords, CheckAgainstWhatIsStored) {
  struct Case {
    const char* label;
    QString stored;
    const char* typed;
    Verdict verdict;
  };
  const QString& hash = HashOfSecret();
  const Case cases[] = {
      {"the hashed password", hash, "s3cret", Verdict::Right},
      {"typed with outer blanks", hash, "  s3cret ", Verdict::Right},
      {"letter case counts", hash, "S3cret", Verdict::Wrong},
      {"another password", hash, "secret", Verdict::Wrong},
      {"nothing against a hash", hash, "", Verdict::Wrong},
      {"the hash itself typed", hash, nullptr, Verdict::Wrong},
      {"empty stays empty", QString(), "", Verdict::Right},
      {"anything against empty", QString(), "x", Verdict::Wrong},
      {"kept as typed by an older release", QStringLiteral("old7"), " old7 ", Verdict::RightButRewrite},
      {"kept as typed, wrong", QStringLiteral("old7"), "Old7", Verdict::Wrong},
      {"kept as typed with blanks matches only as it stands", QStringLiteral(" old7"), " old7", Verdict::Wrong},
      // Typed in an older release: at most 20 characters, so no hash; compared as typed.
      {"typed, looking like a hash", QStringLiteral("$argon2id$v=19$abc"), "$argon2id$v=19$abc",
       Verdict::RightButRewrite},
      // Longer than any password: taken for a hash, and a broken one lets nobody in.
      {"a broken hash", QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$broken"), "$argon2id$v=19$m=65536,t=2,p=1$broken",
       Verdict::Wrong},
  };
  for (const Case& c : cases) {
    const QString typed = c.typed ? QString::fromUtf8(c.typed) : hash;
    EXPECT_EQ(Passwords::Check(c.stored, typed), c.verdict) << c.label;
  }
}

TEST(Passwords, AHashOfWeakerLimitsIsRightButToBeRewritten) {
  // As an older build with weaker limits would have left it.
  ASSERT_GE(sodium_init(), 0);
  char weak[crypto_pwhash_STRBYTES];
  ASSERT_EQ(crypto_pwhash_str(weak, "pw", 2, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN), 0);
  EXPECT_EQ(Passwords::Check(QString::fromLatin1(weak), QStringLiteral("pw")), Verdict::RightButRewrite);
  EXPECT_EQ(Passwords::Check(QString::fromLatin1(weak), QStringLiteral("px")), Verdict::Wrong);
}

}  // namespace
