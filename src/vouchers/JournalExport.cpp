/*
 * Writes the open year as a journal that hledger can read. ReadFacts fetches the base currency,
 * code lengths and start date; Writer then streams the account list, one opening transaction and
 * the vouchers, taking its rows straight from the database. Accounts has to run first, since it
 * fills the maps the other two steps look codes up in. Text from the database passes through
 * CleanText or CleanTagValue where it could break the journal's syntax. A step that fails puts its
 * reason in `why` and ends the export.
 */
#include "vouchers/JournalExport.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <cmath>
#include <optional>
#include <vector>

#include "accounts/AccountCode.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/FileHelpers.h"

namespace ModJournalExport {
namespace {

// Returns false so that a caller can report and leave in one statement; `why` may be null.
bool Fail(QString* why, const QString& reason) {
  if (why) *why = reason;
  return false;
}

// Whole cents, never "-0.00".
QString Cents(double value) {
  const double rounded = Amount::Round(value, 2);
  // Negative zero compares equal to 0, so the test replaces it too: -0.004 comes out as "0.00".
  return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2);
}

// Up to six decimals, trailing zeros dropped down to `keep` decimals.
QString Decimals(double value, int keep) {
  const double rounded = Amount::Round(value, 6);
  // Always six decimals here, so there is a point to find. With `keep` 2, 12.5 goes from
  // "12.500000" to "12.50"; with `keep` 0, 3 goes from "3.000000" to "3." and then "3".
  QString text = QString::number(rounded == 0 ? 0.0 : rounded, 'f', 6);
  const int point = text.indexOf(QLatin1Char('.'));
  int end = text.size();
  while (end > point + 1 + keep && text.at(end - 1) == QLatin1Char('0')) --end;
  if (end == point + 1) --end;  // no decimals left: drop the point too
  return text.left(end);
}

// A commodity symbol of letters stands bare; any other needs quotes.
QString Commodity(const QString& code) {
  static const QRegularExpression letters(QStringLiteral("^\\p{L}+$"));
  // A quote inside the code would end the quoted symbol early, so quotes are dropped first. USD
  // stays bare, while a code with a digit such as US1 is written in quotes.
  const QString clean = CleanText(code).remove(QLatin1Char('"'));
  return letters.match(clean).hasMatch() ? clean : QLatin1Char('"') + clean + QLatin1Char('"');
}

struct YearFacts {
  QString base;
  std::vector<int> lengths;
  QDate start;     // the first day of the start month, whose prior period holds the opening rows
  QDate firstDay;  // the start date itself: the vouchers before it are in the opening rows
};

// Only the first row is used. Nothing is returned, with the reason in `why`, when the read fails
// or a fact the export cannot do without is absent.
std::optional<YearFacts> ReadFacts(QString* why) {
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT AWI_BWBCode, AWI_AccLen, AWI_ZTQYRQ, AWI_KJND FROM TBL_AccountWrapInfo"));
  const auto none = [why](const QString& reason) {
    Fail(why, reason);
    return std::nullopt;
  };
  if (!rs) return none(Database::LastError());
  if (rs->RecordCount() == 0) return none(QStringLiteral("the year file holds no set information"));
  YearFacts facts;
  facts.base = rs->Value(0, 0).ToString().trimmed();
  facts.lengths = ModAccount::ParseLevelLengths(rs->Value(0, 1).ToString());
  if (facts.base.isEmpty() || facts.lengths.empty()) {
    return none(QStringLiteral("the year file names no base currency or code lengths"));
  }
  const std::optional<QDate> start = DateText::ParseDate(rs->Value(0, 2).ToString());
  // Text that is no number gives 0, which fails the test below and leads to the refusal.
  const int year = rs->Value(0, 3).ToString().trimmed().toInt();
  if (start && start->isValid()) {
    // A start of 15 March gives `start` 1 March and `firstDay` 15 March: the opening comes from
    // period 2 and the vouchers from the 15th on. Without a readable date, both are 1 January of
    // the set's year.
    facts.start = QDate(start->year(), start->month(), 1);
    facts.firstDay = *start;
  } else if (year > 0) {
    facts.start = QDate(year, 1, 1);
    facts.firstDay = facts.start;
  } else {
    return none(QStringLiteral("the year file holds no start date"));
  }
  return facts;
}

struct Account {
  QString code;
  QString name;
  QString currency;  // empty for the base currency
};

// hledger's account name: the code at every level, "1002:100201:10020101".
QString AccountPath(const QString& code, const std::vector<int>& lengths) {
  QStringList parts;
  // The loop adds the shorter prefixes and the full code follows, so a top-level code stands
  // alone. Blanks become underscores because two in a row would end an hledger account name.
  const int levels = ModAccount::GetAccountLevel(code, lengths);
  for (int level = 1; level < levels; ++level) parts << code.left(ModAccount::CodeLengthAtLevel(lengths, level));
  parts << code;
  return CleanText(parts.join(QLatin1Char(':'))).replace(QLatin1Char(' '), QLatin1Char('_'));
}

// Holds references to the stream and the facts, so both must outlive it.
class Writer {
 public:
  Writer(QTextStream& out, const YearFacts& facts) : out_(out), facts_(facts) {}

  bool Accounts(QString* why) {
    const auto rs = Database::GetRecordset(QStringLiteral("SELECT ACC_Code, ACC_Name, ACC_BZ FROM TBL_Account ORDER BY ACC_Code"));
    if (!rs) return Fail(why, Database::LastError());
    for (int r = 0; r < rs->RecordCount(); ++r) {
      Account account{rs->Value(r, 0).ToString(), rs->Value(r, 1).ToString(), rs->Value(r, 2).ToString().trimmed()};
      // Cleared so that Posting writes these accounts as plain base amounts, without a cost.
      if (account.currency.compare(facts_.base, Qt::CaseInsensitive) == 0) account.currency.clear();
      // Codes sort right before the codes that extend them.
      if (!accounts_.empty() && account.code.startsWith(accounts_.back().code)) parents_.insert(accounts_.back().code);
      accounts_.push_back(account);
      paths_.insert(account.code, AccountPath(account.code, facts_.lengths));
      currencies_.insert(account.code, account.currency);
    }
    // Tells hledger that the point in the amounts is a decimal mark, not a digit group separator.
    out_ << "decimal-mark .\n\n";
    for (const Account& account : accounts_) {
      out_ << "account " << paths_.value(account.code) << "  ; " << CleanText(account.name) << '\n';
    }
    out_ << '\n';
    return true;
  }

  // The balances the year starts with: the leaves' closing figures of the month before the start.
  bool Opening(QString* why) {
    // Start month 3 reads period 2, and January reads period 0. An account may have several rows
    // in a period, hence the sums.
    const auto rs = Database::GetRecordset(
        QStringLiteral("SELECT RST_AccId, sum(RST_DebitAmountQM - RST_CreditAmountQM), "
                       "sum(RST_CurrencyDebitQM - RST_CurrencyCreditQM), sum(RST_QuantityDebitQM - RST_QuantityCreditQM) "
                       "FROM TBL_Rest WHERE RST_Range = ? GROUP BY RST_AccId ORDER BY RST_AccId"),
        {facts_.start.month() - 1});
    if (!rs) return Fail(why, Database::LastError());
    std::vector<QString> postings;
    double total = 0;
    for (int r = 0; r < rs->RecordCount(); ++r) {
      const QString code = rs->Value(r, 0).ToString();
      if (parents_.contains(code)) continue;
      const double base = Amount::Round(rs->Value(r, 1).ToDouble(), 2);
      const double currency = rs->Value(r, 2).ToDouble();
      const double quantity = rs->Value(r, 3).ToDouble();
      // A zero base amount alone does not drop the account: a remaining foreign balance or
      // quantity is still carried over.
      if (base == 0 && Amount::Equal(currency, 0, 6) && Amount::Equal(quantity, 0, 6)) continue;
      // Sums the rounded figures, the ones written out, so the difference posted below matches the
      // text. Postings adding up to 100.00 get a line of -100.00.
      total += base;
      postings.push_back(Posting(code, base, currency, quantity, {}));
    }
    // hledger refuses a transaction that does not balance; an opening that does not is shown
    // on an account of its own rather than lost.
    if (!Amount::Equal(total, 0)) postings.push_back(QStringLiteral("    期初差额  ") + Cents(-total) + ' ' + Commodity(facts_.base));
    out_ << DateText::Iso(facts_.start) << " * 期初余额\n";
    for (const QString& posting : postings) out_ << posting << '\n';
    out_ << '\n';
    return true;
  }

  // Every line of every voucher from the start date on in one query, in voucher order and within a
  // voucher in the order the editor shows its lines.
  bool Vouchers(QString* why) {
    // The month comes before the number because numbers start again each month. The type name is a
    // subquery with LIMIT 1, so a type code listed twice cannot double the lines. The inner join
    // leaves out a voucher that has no lines.
    const auto rs = Database::GetRecordset(
        QStringLiteral(
            "SELECT m.VCH_MasterId, m.VCH_BillType, m.VCH_No, m.VCH_EnterDate, m.VCH_Status, "
            "(SELECT t.BillType FROM TBL_BillType t WHERE t.BillTypeCode = m.VCH_BillType LIMIT 1), "
            "d.DTL_Explanation, d.DTL_AccountCode, d.DTL_DebitAmount - d.DTL_CreditAmount, "
            "d.DTL_CurrencyDebit - d.DTL_CurrencyCredit, d.DTL_QuantityDebit - d.DTL_QuantityCredit, "
            "d.DTL_DepartmentID, d.DTL_ClerkID, d.DTL_ProjectID, d.DTL_CustomerID "
            "FROM TBL_BillMaster m JOIN TBL_BillDetail d ON d.DTL_MasterId = m.VCH_MasterId "
            "WHERE m.VCH_EnterDate >= ? "
            "ORDER BY substr(m.VCH_EnterDate, 1, 7), m.VCH_No, m.VCH_MasterId, "
            "d.DTL_DebitAmount DESC, d.DTL_CreditAmount DESC, d.DTL_DetailId"),
        {DateText::Iso(facts_.firstDay)});
    if (!rs) return Fail(why, Database::LastError());
    static const QStringList itemTags{QStringLiteral("dept"), QStringLiteral("clerk"), QStringLiteral("project"),
                                      QStringLiteral("party")};
    // Stands for no voucher yet. The sort keeps a voucher's rows together, so a change of id
    // starts the next transaction, and the blank line ends the one before.
    qint64 current = -1;
    for (int r = 0; r < rs->RecordCount(); ++r) {
      const qint64 id = rs->Value(r, 0).ToInt64();
      if (id != current) {
        if (current >= 0) out_ << '\n';
        current = id;
        Header(*rs, r);
      }
      std::vector<std::pair<QString, QString>> tags;
      for (int i = 0; i < itemTags.size(); ++i) {
        // Columns 11 to 14 must stay in the order of itemTags.
        const QString item = rs->Value(r, 11 + i).ToString().trimmed();
        if (!item.isEmpty()) tags.emplace_back(itemTags.at(i), item);
      }
      // Debit minus credit gives the sign: a credit of 250 is posted as -250.00.
      out_ << Posting(rs->Value(r, 7).ToString(), rs->Value(r, 8).ToDouble(), rs->Value(r, 9).ToDouble(),
                      rs->Value(r, 10).ToDouble(), tags)
           << '\n';
    }
    if (current >= 0) out_ << '\n';
    return true;
  }

 private:
  void Header(const Recordset& rs, int r) {
    const int status = rs.Value(r, 4).ToInt();
    const QString typeName = CleanText(rs.Value(r, 5).ToString());
    // Ten characters keep the date and drop any time after it.
    out_ << rs.Value(r, 3).ToString().left(10);
    if (status == 2) out_ << " *";
    if (status == 1) out_ << " !";
    out_ << " (" << (typeName.isEmpty() ? rs.Value(r, 1).ToString() : typeName) << '-' << rs.Value(r, 2).ToString()
         << ')';
    // The first row in query order supplies the description; the explanations of the voucher's
    // other lines are not written.
    const QString explanation = CleanText(rs.Value(r, 6).ToString());
    if (!explanation.isEmpty()) out_ << ' ' << explanation;
    // The id goes along as a tag because type and number recur from month to month.
    out_ << "  ; voucher:" << rs.Value(r, 0).ToString() << '\n';
  }

  QString Posting(const QString& code, double base, double currency, double quantity,
                  const std::vector<std::pair<QString, QString>>& items) const {
    QString path = paths_.value(code);
    // A code missing from the chart still gets its path from the code lengths.
    if (path.isEmpty()) path = AccountPath(code, facts_.lengths);
    // hledger needs at least two blanks between account and amount.
    QString text = QStringLiteral("    ") + path + QStringLiteral("  ");
    const QString foreign = currencies_.value(code);
    // A line with a base amount but no foreign amount takes the other branch, even on a foreign
    // currency account.
    if (!foreign.isEmpty() && !Amount::Equal(currency, 0, 6)) {
      // The total cost after @@ is written unsigned, as the sign stands on the foreign amount:
      // -100 USD worth -700 becomes "-100.00 USD @@ 700.00" and the base currency.
      text += Decimals(currency, 2) + ' ' + Commodity(foreign) + QStringLiteral(" @@ ") + Cents(std::abs(base)) + ' ' +
              Commodity(facts_.base);
    } else {
      text += Cents(base) + ' ' + Commodity(facts_.base);
    }
    QStringList tags;
    // A posting's amount is already its money, so the quantity travels as a tag.
    if (!Amount::Equal(quantity, 0, 6)) tags << QStringLiteral("qty:") + Decimals(quantity, 0);
    for (const auto& [name, value] : items) tags << name + ':' + CleanTagValue(value);
    if (!tags.isEmpty()) text += QStringLiteral("  ; ") + tags.join(QStringLiteral(", "));
    return text;
  }

  QTextStream& out_;
  const YearFacts& facts_;
  std::vector<Account> accounts_;
  // Codes that others extend; Opening skips them so that only leaves are posted. Comparing
  // neighbours is enough: in 1002, 100201, 100202 the second marks 1002, and the third need not.
  QSet<QString> parents_;
  QHash<QString, QString> paths_;
  QHash<QString, QString> currencies_;
};

}  // namespace

// A semicolon would start an hledger comment, so its full-width form replaces it. Line breaks and
// runs of blanks shrink to one blank, since a break would split the entry.
QString CleanText(const QString& text) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  QString clean = text;
  clean.replace(QLatin1Char(';'), QChar(0xFF1B));
  return clean.replace(blanks, QStringLiteral(" ")).trimmed();
}

// A comma ends an hledger tag's value, so it too becomes full-width.
QString CleanTagValue(const QString& text) { return CleanText(text).replace(QLatin1Char(','), QChar(0xFF0C)); }

bool ExportOpenYear(const QString& path, QString* why) {
  // Read before the file is opened, so a year without usable facts never touches the target.
  const std::optional<YearFacts> facts = ReadFacts(why);
  if (!facts) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return Fail(why, file.errorString());
  QTextStream out(&file);
  Writer writer(out, *facts);
  // The order matters, and the first failure stops the steps after it.
  if (!writer.Accounts(why) || !writer.Opening(why) || !writer.Vouchers(why)) {
    // QSaveFile writes to a temporary file; cancelling leaves an earlier export at `path` as it
    // was.
    file.cancelWriting();
    return false;
  }
  // Pushes the buffered text into the file, so that the status below covers the last write and the
  // commit has the whole journal.
  out.flush();
  if (out.status() != QTextStream::Ok || !ModCommon::CommitWhole(file)) return Fail(why, file.errorString());
  return true;
}

}  // namespace ModJournalExport
