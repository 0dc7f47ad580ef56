/*
 * Gives SQLite scalar functions, each a callback that reads its arguments and sets a result or an
 * error on the context. Register installs them from the table on one connection, so it must run
 * before a query there uses them. A null first argument gives null in the functions that check it,
 * while text that does not parse as a date fails the query.
 */
#include "data/JetFunctions.h"

#include <QString>
#include <sqlite3.h>

#include "data/DateText.h"
#include "data/VbFormat.h"
#include "platform/Clock.h"

namespace {

QString TextOf(sqlite3_value* value) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                           sqlite3_value_bytes(value));
}

void ResultText(sqlite3_context* ctx, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // SQLite copies the bytes during the call, as utf8 is gone once this returns.
  sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

bool IsNull(sqlite3_value* value) { return sqlite3_value_type(value) == SQLITE_NULL; }

template <int (*Part)(const QDate&)>
void DatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  const auto date = DateText::ParseDate(TextOf(argv[0]));
  if (!date) return sqlite3_result_error(ctx, "not a date", -1);
  sqlite3_result_int(ctx, Part(*date));
}
int YearOf(const QDate& d) { return d.year(); }
int MonthOf(const QDate& d) { return d.month(); }
int DayOf(const QDate& d) { return d.day(); }

// Dates are compared as 'yyyy-MM-dd' text, so cdate() gives that text.
void CDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  const auto moment = DateText::ParseDateTime(TextOf(argv[0]));
  if (!moment) return sqlite3_result_error(ctx, "not a date", -1);
  // Midnight is dropped, so '2024-03-05 00:00:00' compares equal to the plain date '2024-03-05';
  // another time stays in the text.
  ResultText(ctx, moment->time() == QTime(0, 0)
                      ? DateText::Iso(moment->date())
                      : moment->toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

void Format(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  ResultText(ctx, ModFormat::Format(TextOf(argv[0]), TextOf(argv[1])));
}

// switch(condition1, value1, condition2, value2, ...): the value of the first true condition.
void Switch(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc % 2 != 0) return sqlite3_result_error(ctx, "switch() takes condition and value pairs", -1);
  for (int i = 0; i < argc; i += 2) {
    // A null condition counts as false: switch(0,'a',NULL,'b',2,'c') gives 'c'. With no true
    // condition the result is null.
    if (!IsNull(argv[i]) && sqlite3_value_double(argv[i]) != 0.0) {
      return sqlite3_result_value(ctx, argv[i + 1]);
    }
  }
  sqlite3_result_null(ctx);
}

void Len(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  // Counts UTF-16 units, as mid() does, so a character beyond the basic plane counts as two.
  sqlite3_result_int(ctx, static_cast<int>(TextOf(argv[0]).size()));
}

// mid(text, start[, length]) with a 1-based start.
void Mid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (IsNull(argv[0])) return sqlite3_result_null(ctx);
  const int start = sqlite3_value_int(argv[1]);
  if (start < 1) return sqlite3_result_error(ctx, "mid() start must be 1 or more", -1);
  // -1 takes the rest of the text, so a negative length is raised to 0 and gives empty text.
  // mid('abcdef',3,2) starts at index 2 and gives 'cd'.
  const int length = argc > 2 ? std::max(0, sqlite3_value_int(argv[2])) : -1;
  ResultText(ctx, TextOf(argv[0]).mid(start - 1, length));
}

void JetFunctionsNow(sqlite3_context* ctx, int, sqlite3_value**) {
  ResultText(ctx, Platform::Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

struct Function {
  const char* name;
  int args;
  void (*call)(sqlite3_context*, int, sqlite3_value**);
  // True lets SQLite reuse a result for the same arguments; now() must not, since its answer
  // moves.
  bool deterministic;
};

constexpr Function kFunctions[] = {
    {"year", 1, DatePart<YearOf>, true},
    {"month", 1, DatePart<MonthOf>, true},
    {"day", 1, DatePart<DayOf>, true},
    {"cdate", 1, CDate, true},
    {"format", 2, Format, true},
    {"switch", -1, Switch, true},
    {"len", 1, Len, true},
    {"mid", 2, Mid, true},
    {"mid", 3, Mid, true},
    {"now", 0, JetFunctionsNow, false},
};

}  // namespace

namespace JetFunctions {

bool Register(sqlite3* db) {
  for (const Function& f : kFunctions) {
    const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
    if (sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.call, nullptr, nullptr,
                                   nullptr) != SQLITE_OK) {
      // Functions registered before the failing one stay on the connection.
      return false;
    }
  }
  return true;
}

}  // namespace JetFunctions
