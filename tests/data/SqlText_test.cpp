/*
 * Checks the quoting of text for SQL strings and LIKE patterns twice over: against tables of
 * expected strings, then by running the finished search in an in-memory SQLite and comparing its
 * rows with a plain substring test. The search fixture fills its table through the same encoder,
 * so a quoting fault also shows as a failed insert. The last tests fill numbered placeholders in a
 * template and need no database; there a template that cannot be filled yields no text at all.
 */
#include "data/SqlText.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

using ModCommon::FormatText;
using ModCommon::LikeEscape;
using ModCommon::SqlDecode;
using ModCommon::SqlEncode;
using ModCommon::SqlLikeEncode;

// Each pair is run in both directions, so the two columns must be exact inverses. Only the quote
// is doubled: two quotes become four, while the backslash, % and _ pass unchanged because a plain
// SQL string gives them no meaning.
TEST(SqlTextEncode, QuotesRoundTrip) {
  const std::vector<std::pair<QString, QString>> cases = {
      {QString(), QString()},
      {QStringLiteral("abc"), QStringLiteral("abc")},
      {QStringLiteral("O'Brien"), QStringLiteral("O''Brien")},
      {QStringLiteral("''"), QStringLiteral("''''")},
      {QStringLiteral("';drop"), QStringLiteral("'';drop")},
      {QStringLiteral("中文'\\%_"), QStringLiteral("中文''\\%_")},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(SqlEncode(plain), encoded) << plain.toStdString();
    EXPECT_EQ(SqlDecode(encoded), plain) << encoded.toStdString();
  }
}

// On top of doubling quotes, a pattern needs a backslash before %, _ and the backslash itself:
// 50%_off becomes 50\%\_off. Brackets, * and ? stay as typed, since they are no wildcards to
// SQLite's LIKE.
TEST(SqlTextLikeEncode, EscapesOnlyQuotesBackslashAndWildcards) {
  const std::vector<std::pair<QString, QString>> cases = {
      {QStringLiteral("plain"), QStringLiteral("plain")},
      {QStringLiteral("50%_off"), QStringLiteral("50\\%\\_off")},
      {QStringLiteral("a'b"), QStringLiteral("a''b")},
      {QStringLiteral("a\\b"), QStringLiteral("a\\\\b")},
      {QStringLiteral("';"), QStringLiteral("'';")},
      {QStringLiteral("[x]*?"), QStringLiteral("[x]*?")},
      {QString(), QString()},
  };
  for (const auto& [typed, pattern] : cases) {
    // The call rewrites its argument, so it gets a copy and the typed text stays whole for the
    // failure message.
    QString text = typed;
    EXPECT_EQ(SqlLikeEncode(text), pattern) << typed.toStdString();
    EXPECT_EQ(text, pattern) << "the argument is replaced too";
  }
}

// Runs the program's LIKE search form against a real SQLite and returns the matching rows.
class SqlTextLikeSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    // The handle must be owned before the first Exec, which reaches the database through db_.
    db_.reset(raw);
    Exec(QStringLiteral("CREATE TABLE t (v TEXT)"));
    // Rows go in one by one, so their rowids follow the order of Rows(), which the search test
    // relies on.
    for (const QString& row : Rows()) Exec("INSERT INTO t VALUES ('" + SqlEncode(row) + "')");
  }

  // The rows include near misses that a missing escape would let in: with a live % and _, the
  // search for "%_" would also find 50xxoff, and an unescaped backslash would make "a\b" find
  // "ab".
  static QStringList Rows() {
    return {QStringLiteral("50%_off"), QStringLiteral("50xxoff"), QStringLiteral("50%off"),
            QStringLiteral("a'b"),     QStringLiteral("a\\b"),    QStringLiteral("ab"),
            QStringLiteral("[x]"),     QStringLiteral("x"),       QStringLiteral("现金';'")};
  }

  // A failure is recorded but does not stop the test. SQLite allocates the error text, so it is
  // freed here; on success it is null, which sqlite3_free accepts.
  void Exec(const QString& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_.get(), sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql.toStdString();
    sqlite3_free(error);
  }

  // LikeContains supplies the quotes, the wildcards and the escape clause, so its result is joined
  // to the statement without anything added around it.
  QStringList Search(const QString& typed) {
    const QString sql = "SELECT v FROM t WHERE v LIKE " + ModCommon::LikeContains(typed) + " ORDER BY rowid";
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_.get(), sql.toUtf8().constData(), -1, &stmt, nullptr),
              SQLITE_OK)
        << sql.toStdString();
    QStringList found;
    // A failed prepare leaves the statement null and the test running, so the loop must check for
    // it; the result is then an empty list.
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
      // The text is copied out at once, because SQLite's pointer is good only until the next step
      // or the finalize.
      found << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    // sqlite3_close refuses a connection that still has statements, so each search finalizes its
    // own before the fixture is torn down.
    sqlite3_finalize(stmt);
    return found;
  }

  struct Close {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
  };
  std::unique_ptr<sqlite3, Close> db_;
};

// For 5'0% the whole text is '%5''0\%%' ESCAPE '\': the outer % signs are wildcards, the escaped
// one is a typed character. The second check spells its result out in full, so a fault in the
// shared helpers cannot hide in the expectation.
TEST(SqlTextLikeContains, IsTheEncodedTextBetweenWildcardsWithTheEscapeClause) {
  const QString typed = QStringLiteral("5'0%");
  QString encoded = typed;
  SqlLikeEncode(encoded);
  EXPECT_EQ(ModCommon::LikeContains(typed), "'%" + encoded + "%'" + LikeEscape);
  EXPECT_EQ(ModCommon::LikeContains(QStringLiteral("a_b")), QStringLiteral("'%a\\_b%' ESCAPE '\\'"));
}

// The expected rows come from a case-sensitive substring test, while LIKE ignores the case of
// ASCII letters. The two agree because the letters here are all lower case; a row or search
// differing only in case would break the comparison.
TEST_F(SqlTextLikeSearch, FindsExactlyTheRowsContainingTheTypedText) {
  const QStringList typed = {QStringLiteral("%_"), QStringLiteral("50%"), QStringLiteral("_"),
                             QStringLiteral("'"),  QStringLiteral("\\"),  QStringLiteral("a\\b"),
                             QStringLiteral("[x"), QStringLiteral("';"),  QStringLiteral("xx"),
                             QStringLiteral("%")};
  for (const QString& t : typed) {
    QStringList expected;
    for (const QString& row : Rows()) {
      if (row.contains(t)) expected << row;
    }
    EXPECT_EQ(Search(t), expected) << "searching for " << t.toStdString();
  }
}

struct FormatCase {
  QString tmpl;
  QStringList values;
  // No value means the template could not be filled, which is not the same as an empty text: "{0}"
  // filled with an empty value succeeds.
  std::optional<QString> expected;
};

// Surplus values are ignored, but a placeholder without a value or a brace left open spoils the
// whole text, even if earlier placeholders could be filled.
TEST(SqlTextFormatText, FillsPlaceholdersInOrder) {
  const std::vector<FormatCase> cases = {
      {QStringLiteral("no placeholders"), {}, QStringLiteral("no placeholders")},
      {QStringLiteral("no placeholders"), {QStringLiteral("x")}, QStringLiteral("no placeholders")},
      {QStringLiteral("{0}"), {QStringLiteral("a")}, QStringLiteral("a")},
      {QStringLiteral("年度{0}期间{1}。"),
       {QStringLiteral("2009"), QStringLiteral("3")},
       QStringLiteral("年度2009期间3。")},
      // The number inside the braces is not read: values go in order of appearance.
      {QStringLiteral("{1}-{0}"),
       {QStringLiteral("a"), QStringLiteral("b")},
       QStringLiteral("a-b")},
      {QStringLiteral("{0}"), {QStringLiteral("a"), QStringLiteral("unused")}, QStringLiteral("a")},
      {QStringLiteral("{0}"), {QString()}, QString()},
      // Values are inserted as they are, even when they hold braces.
      {QStringLiteral("x{0}y"), {QStringLiteral("{1}")}, QStringLiteral("x{1}y")},
      {QStringLiteral("{0}{1}"), {QStringLiteral("a")}, std::nullopt},
      {QStringLiteral("text {"), {QStringLiteral("a")}, std::nullopt},
      {QStringLiteral("{0"), {QStringLiteral("a")}, std::nullopt},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatText(c.tmpl, c.values), c.expected) << c.tmpl.toStdString();
  }
}

// Placeholders {0} to {27} make the last eighteen two digits wide, so the filler must drop one
// more character for each of them.
TEST(SqlTextFormatText, TwoDigitPlaceholdersFromTheEleventhOn) {
  QString tmpl;
  QString expected;
  QStringList values;
  for (int i = 0; i < 28; ++i) {
    tmpl += QStringLiteral("<{%1}>").arg(i);
    values << QStringLiteral("v%1").arg(i);
    expected += QStringLiteral("<v%1>").arg(i);
  }
  EXPECT_EQ(FormatText(tmpl, values), expected);

  // An eleventh placeholder written with one digit is too short to drop "10}".
  EXPECT_EQ(FormatText(QStringLiteral("{0}{1}{2}{3}{4}{5}{6}{7}{8}{9}{}"), values.mid(0, 11)),
            std::nullopt);
  // Now {27} has no value left, and the 27 that could be filled are not returned either.
  values.removeLast();
  EXPECT_EQ(FormatText(tmpl, values), std::nullopt);
}

}  // namespace
