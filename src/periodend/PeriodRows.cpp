#include "periodend/PeriodRows.h"

#include <QDate>
#include <QHash>
#include <QMultiHash>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "accounts/CodePrefixIndex.h"
#include "auxiliary/Dimensions.h"
#include "accountsets/AccountWrap.h"
#include "data/Amount.h"
#include "data/Database.h"

namespace PeriodRows {
namespace {

// The six movement sums of one group of lines.
struct Sums {
  std::array<double, 6> v{};  // amount D/C, currency D/C, quantity D/C
  void Add(const Sums& o) {
    for (size_t i = 0; i < v.size(); ++i) v[i] += o.v[i];
  }
};

// The figures of the items of one account and dimension, by the item's id case-folded: item ids
// are compared as the item tables compare them, without regard to letter case.
using ItemFigures = QHash<QString, Pair>;

// An account and a dimension, the key of its items' figures.
QString GroupKey(const QString& accCode, int type) { return accCode + QChar(u'\x1f') + QString::number(type); }

// The figures of one account and dimension, or nothing when none of its items has any.
const ItemFigures* FiguresOf(const QHash<QString, ItemFigures>& figures, const QString& accCode, int type) {
  const auto found = figures.constFind(GroupKey(accCode, type));
  return found == figures.cend() ? nullptr : &found.value();
}

// The ids of a dimension's items in the item table's order, each one case-folded, and where each
// folded id stands (two spellings of one id stand in two places).
struct ItemList {
  QStringList ids;
  QStringList folded;
  QMultiHash<QString, qsizetype> positions;
};

// The month's lines summed by the code they name, each code found by its UTF-8 bytes as the engine
// hands them over: a month of ten thousand lines names a few hundred codes, and no text is made of
// each line's code to look it up.
class LineSums {
 public:
  struct Account {
    QString code;
    int bits = 0;  // the dimensions it gets item rows of
    Sums sums;
    std::array<ItemFigures, 4> items;  // by dimension: each item's movement, by its folded id
  };

  // The account of the code, at nothing on its first line; `carried` gives its dimensions.
  Account& Of(QByteArrayView utf8, const QHash<QString, int>& carried) {
    const std::string_view bytes(utf8.data(), static_cast<size_t>(utf8.size()));
    const auto found = index_.find(bytes);
    if (found != index_.end()) return accounts_[found->second];
    Account& added = accounts_.emplace_back();
    added.code = QString::fromUtf8(utf8);
    added.bits = carried.value(added.code);
    index_.emplace(std::string(bytes), accounts_.size() - 1);
    return added;
  }
  const std::vector<Account>& Accounts() const { return accounts_; }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view bytes) const noexcept { return std::hash<std::string_view>{}(bytes); }
  };
  std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index_;
  std::vector<Account> accounts_;
};

// The readers' failures go to the error log under this file's name.
bool ReadEach(const QString& what, const QString& sql, const DbParams& params,
              const std::function<void(const DbRow&)>& row) {
  return Database::ForEachRowLogged(QStringLiteral("PeriodRows"), what, sql, params, row);
}

// Customers and suppliers are the items of the first dimension.
constexpr int kParty = Auxiliary::kDimensions[0].number;

// The bit of dimension `number` in a set of dimensions.
constexpr int Bit(int number) { return 1 << (number - 1); }

// Whether an account's ACC_FZHS flags carry dimension d: its character there is "1".
bool Carries(const QString& flags, const Auxiliary::Dimension& d) {
  return flags.mid(d.number - 1, 1) == QLatin1String("1");
}

// The items of dimension d; nothing when the query fails (logged).
std::optional<ItemList> ReadItems(const Auxiliary::Dimension& d) {
  ItemList items;
  const bool read = ReadEach(QStringLiteral("items"),
                             QStringLiteral("SELECT %1 FROM %2 ORDER BY %1")
                                 .arg(QLatin1String(d.idColumn), QLatin1String(d.masterTable)),
                             {}, [&items](const DbRow& row) {
                               items.ids.append(row.Text(0));
                               items.folded.append(FoldedId(items.ids.constLast()));
                               items.positions.insert(items.folded.constLast(), items.ids.size() - 1);
                             });
  if (!read) return std::nullopt;
  return items;
}

Pair Rounded(const Pair& p, int digits) { return {Amount::Round(p.Debit, digits), Amount::Round(p.Credit, digits)}; }

Measure MakeMeasure(int jd, const Pair& qc, double bqDebit, double bqCredit, int digits) {
  Measure m;
  // Most items of most accounts have no figure at all; rounding would only give their zeros back.
  if (qc.Debit == 0 && qc.Credit == 0 && bqDebit == 0 && bqCredit == 0) return m;
  m.QC = Rounded(qc, digits);
  m.BQ = Rounded({bqDebit, bqCredit}, digits);
  m.QM = NetClosing(jd, m.QC, m.BQ, digits);
  return m;
}

}  // namespace

QString FoldedId(const QString& id) {
  // As the engine's NOCASE compares: A-Z lowered, every other character as it is. Two ids the item
  // tables keep apart (the full-width "Ａ1" and "ａ1", say) are two items here too.
  qsizetype at = 0;
  while (at < id.size() && !(id[at] >= u'A' && id[at] <= u'Z')) ++at;
  if (at == id.size()) return id;
  QString folded = id;
  QChar* const chars = folded.data();
  for (qsizetype i = at; i < folded.size(); ++i) {
    if (chars[i] >= u'A' && chars[i] <= u'Z') chars[i] = QChar(chars[i].unicode() + (u'a' - u'A'));
  }
  return folded;
}

QString FoldedId(QByteArrayView utf8) {
  QString folded(utf8.size(), Qt::Uninitialized);
  QChar* out = folded.data();
  for (qsizetype i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0x80) return FoldedId(QString::fromUtf8(utf8));
    out[i] = QChar(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  }
  return folded;
}

Pair NetClosing(int jd, const Pair& qc, const Pair& bq, int digits) {
  const double debitNet = (qc.Debit - qc.Credit) + (bq.Debit - bq.Credit);
  const double net = Amount::Round(jd == 1 ? debitNet : -debitNet, digits);
  // The figures are rounded first, so noise such as 1E-13 is no balance on either side.
  if (Amount::IsZero(net)) return {};
  const bool onDebit = jd == 1 ? net > 0 : net < 0;
  return onDebit ? Pair{std::abs(net), 0} : Pair{0, std::abs(net)};
}

MonthDates MonthOf(int range, int year, const QString& startDate) {
  const QDate first(year, range, 1);
  MonthDates dates{first.toString(QStringLiteral("yyyy-MM-dd")),
                   first.addMonths(1).toString(QStringLiteral("yyyy-MM-dd"))};
  // Lines dated before the start of the books belong to no period.
  if (!startDate.isEmpty() && startDate > dates.From) dates.From = startDate;
  return dates;
}

std::optional<PeriodSet> Compute(int range, ItemRows which, States states, const Openings& openings,
                                 const QStringList& partiesBelow, Measures measures) {
  const bool withItems = which != ItemRows::None;
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  // Unread, the start date would count the vouchers before it into the start month.
  const std::optional<int> year = wrap.ReadYear();
  const std::optional<QString> start = year ? wrap.ReadStartDate() : std::nullopt;
  if (!start || range < 1 || range > 12) return std::nullopt;
  const MonthDates month = MonthOf(range, *year, *start);

  struct ChartAccount {
    QString code;
    int jd = 0;
    QString flags;
  };
  std::vector<ChartAccount> chart;
  const bool chartRead = ReadEach(
      QStringLiteral("chart"), QStringLiteral("SELECT ACC_Code, ACC_JD, ACC_FZHS FROM TBL_Account ORDER BY ACC_Code"), {},
      [&](const DbRow& row) { chart.push_back({row.Text(0), static_cast<int>(row.Int64(1)), row.Text(2)}); });
  if (!chartRead) return std::nullopt;

  // The dimensions whose item rows each account gets, one bit each: those it carries, or only the
  // parties where the accounts are named. A line's items, and an item's opening, count only there.
  QHash<QString, int> carried;
  if (withItems) {
    const auto named = [&](const QString& code) {
      return std::any_of(partiesBelow.cbegin(), partiesBelow.cend(),
                         [&](const QString& top) { return code.startsWith(top); });
    };
    for (const ChartAccount& account : chart) {
      const QString& code = account.code;
      const QString& flags = account.flags;
      int bits = 0;
      for (const Auxiliary::Dimension& d : Auxiliary::kDimensions) {
        if (Carries(flags, d) && (partiesBelow.isEmpty() || (d.number == kParty && named(code))))
          bits |= Bit(d.number);
      }
      if (bits != 0) carried.insert(code, bits);
    }
  }

  // The month's lines, read once and added up here by account and by item: a grouping in the
  // database would sort every line first, which costs more than the sums themselves. Only the
  // columns needed are read, each costing the engine a decoding on every line: the measures asked
  // for and the item ids of the dimensions some account gets rows of.
  QString columns = QStringLiteral("D.DTL_AccountCode, D.DTL_DebitAmount, D.DTL_CreditAmount");
  const int measureColumns = measures == Measures::All ? 6 : 2;
  if (measures == Measures::All)
    columns += QStringLiteral(", D.DTL_CurrencyDebit, D.DTL_CurrencyCredit, D.DTL_QuantityDebit, D.DTL_QuantityCredit");
  int anyCarried = 0;
  for (const int bits : std::as_const(carried)) anyCarried |= bits;
  std::array<int, 4> itemColumn{};  // by dimension: where a line's item id is read
  int nextColumn = 1 + measureColumns;
  for (const Auxiliary::Dimension& d : Auxiliary::kDimensions) {
    if ((anyCarried & Bit(d.number)) == 0) continue;
    columns += QStringLiteral(", D.") + QLatin1String(d.lineColumn);
    itemColumn[static_cast<size_t>(d.number - 1)] = nextColumn++;
  }
  const QString stateTest = states == States::PostedOnly ? QStringLiteral(" AND B.VCH_Status = 2") : QString();
  LineSums lineSums;
  const bool linesRead = ReadEach(
      QStringLiteral("lines"),
      QStringLiteral("SELECT ") + columns +
          QStringLiteral(" FROM TBL_BillMaster B JOIN TBL_BillDetail D ON D.DTL_MasterId = B.VCH_MasterId "
                         "WHERE B.VCH_EnterDate >= ? AND B.VCH_EnterDate < ?") +
          stateTest,
      {month.From, month.To}, [&](const DbRow& line) {
        LineSums::Account& account = lineSums.Of(line.Utf8(0), carried);
        Sums s;
        for (int c = 0; c < measureColumns; ++c) s.v[static_cast<size_t>(c)] = line.Double(c + 1);
        account.sums.Add(s);
        if (account.bits == 0) return;
        for (const Auxiliary::Dimension& d : Auxiliary::kDimensions) {
          if ((account.bits & Bit(d.number)) == 0) continue;
          const auto dimension = static_cast<size_t>(d.number - 1);
          const QByteArrayView id = line.Utf8(itemColumn[dimension]);
          if (id.isEmpty()) continue;
          Pair& p = account.items[dimension][FoldedId(id)];
          p.Debit += s.v[0];
          p.Credit += s.v[1];
        }
      });
  if (!linesRead) return std::nullopt;
  // Two spellings of a code that read as one text (bytes that are no UTF-8) count as that code.
  QHash<QString, ItemFigures> itemMovement;
  for (const LineSums::Account& account : lineSums.Accounts()) {
    for (const Auxiliary::Dimension& d : Auxiliary::kDimensions) {
      const ItemFigures& moved = account.items[static_cast<size_t>(d.number - 1)];
      if (moved.isEmpty()) continue;
      ItemFigures& into = itemMovement[GroupKey(account.code, d.number)];
      if (into.isEmpty()) {
        into = moved;
        continue;
      }
      for (auto it = moved.cbegin(); it != moved.cend(); ++it) {
        into[it.key()].Debit += it.value().Debit;
        into[it.key()].Credit += it.value().Credit;
      }
    }
  }

  // Openings: the previous period's rows as given, or its closings as stored.
  QHash<QString, std::array<Pair, 3>> accountOpenings;
  QHash<QString, ItemFigures> itemOpenings;
  if (openings.Previous) {
    for (const AccountRow& r : openings.Previous->Accounts)
      accountOpenings.insert(r.Code, {r.Amount.QM, r.Currency.QM, r.Quantity.QM});
    for (const ItemRow& r : openings.Previous->Items) {
      Pair& p = itemOpenings[GroupKey(r.AccCode, r.HSType)][r.Folded];
      p.Debit += r.Amount.QM.Debit;
      p.Credit += r.Amount.QM.Credit;
    }
  } else {
    // One row per account and period (the key is unique).
    const bool restRead = ReadEach(
        QStringLiteral("openings"),
        QStringLiteral("SELECT RST_AccId, RST_DebitAmountQM, RST_CreditAmountQM, RST_CurrencyDebitQM, "
                       "RST_CurrencyCreditQM, RST_QuantityDebitQM, RST_QuantityCreditQM "
                       "FROM TBL_Rest WHERE RST_Range = ?"),
        {range - 1}, [&](const DbRow& row) {
          const auto v = [&](int c) { return row.Double(c); };
          accountOpenings.insert(row.Text(0), {Pair{v(1), v(2)}, Pair{v(3), v(4)}, Pair{v(5), v(6)}});
        });
    if (!restRead) return std::nullopt;
    if (withItems) {
      // Read in place, in the key's order (period, account, dimension, item), so that an
      // account's items come together and only the period's rows are read; an item held under
      // two spellings of its id opens with the sum of both. A period holds a row for every item
      // of every account kept by items, and most of them close at nothing: those open at nothing
      // anyway, and are left in the file rather than turned into texts and looked up here.
      // An account's run of rows is recognised by its code's bytes, without a text of each row's.
      ItemFigures* group = nullptr;
      bool started = false;
      std::string groupAccount;
      qint64 groupType = 0;
      const bool itemsRead = ReadEach(
          QStringLiteral("item openings"),
          QStringLiteral("SELECT CSR_AccCode, CSR_HSType, CSR_HSId, CSR_DebitAmountQM, CSR_CreditAmountQM "
                         "FROM TBL_FZHSRest "
                         "WHERE CSR_Range = ? AND (CSR_DebitAmountQM <> 0 OR CSR_CreditAmountQM <> 0)"),
          {range - 1}, [&](const DbRow& row) {
            const QByteArrayView accountBytes = row.Utf8(0);
            const std::string_view account(accountBytes.data(), static_cast<size_t>(accountBytes.size()));
            const bool sameAccount = started && account == groupAccount;
            if (!sameAccount) groupAccount.assign(account);
            const qint64 type = row.Int64(1);
            if (!sameAccount || type != groupType) {
              started = true;
              groupType = type;
              const QString code = QString::fromStdString(groupAccount);
              const bool kept = type >= 1 && type <= qint64(Auxiliary::kDimensions.size()) &&
                                (carried.value(code) & Bit(static_cast<int>(type))) != 0;
              group = kept ? &itemOpenings[GroupKey(code, static_cast<int>(type))] : nullptr;
            }
            if (!group) return;
            Pair& p = (*group)[FoldedId(row.Utf8(2))];
            p.Debit += row.Double(3);
            p.Credit += row.Double(4);
          });
      if (!itemsRead) return std::nullopt;
    }
  }

  // Every line counts for its own account and each account above it: a code's movement is the sum
  // over the codes that begin with it.
  const int n = static_cast<int>(chart.size());
  CodePrefixIndex index;
  index.Reserve(n);
  for (int i = 0; i < n; ++i) index.Add(chart[static_cast<size_t>(i)].code, i);
  std::vector<Sums> movement(static_cast<size_t>(n));
  for (const LineSums::Account& account : lineSums.Accounts())
    index.ForEachAbove(account.code, [&](int at) { movement[static_cast<size_t>(at)].Add(account.sums); });

  PeriodSet set;
  set.Range = range;
  set.Accounts.reserve(static_cast<size_t>(n));
  std::array<std::optional<ItemList>, 4> itemLists;
  if (withItems) {
    // The item rows of a set with many parties run to megabytes: they are made in place, once.
    size_t itemRows = 0;
    for (int i = 0; i < n; ++i) {
      const int bits = carried.value(chart[static_cast<size_t>(i)].code);
      for (const Auxiliary::Dimension& d : Auxiliary::kDimensions) {
        if ((bits & Bit(d.number)) == 0) continue;
        auto& items = itemLists[static_cast<size_t>(d.number - 1)];
        if (!items && !(items = ReadItems(d))) return std::nullopt;
        itemRows += static_cast<size_t>(items->ids.size());
      }
    }
    if (which == ItemRows::Every) set.Items.reserve(itemRows);
  }
  for (int i = 0; i < n; ++i) {
    AccountRow row;
    row.Code = chart[static_cast<size_t>(i)].code;
    row.Jd = chart[static_cast<size_t>(i)].jd == 1 ? 1 : 2;
    const auto open = accountOpenings.value(row.Code);
    const Sums& m = movement[static_cast<size_t>(i)];
    row.Amount = MakeMeasure(row.Jd, open[0], m.v[0], m.v[1], AmountDigits);
    row.Currency = MakeMeasure(row.Jd, open[1], m.v[2], m.v[3], AmountDigits);
    row.Quantity = MakeMeasure(row.Jd, open[2], m.v[4], m.v[5], QuantityDigits);

    const int bits = withItems ? carried.value(row.Code) : 0;
    for (const Auxiliary::Dimension& d : Auxiliary::kDimensions) {
      if ((bits & Bit(d.number)) == 0) continue;
      const ItemList& items = *itemLists[static_cast<size_t>(d.number - 1)];
      // Most items of most accounts have neither an opening nor a line: nothing to look up.
      const ItemFigures* opened = FiguresOf(itemOpenings, row.Code, d.number);
      const ItemFigures* moved = FiguresOf(itemMovement, row.Code, d.number);
      if (which == ItemRows::Held && !opened && !moved) continue;
      const auto add = [&](qsizetype k) {
        const Pair open = opened ? opened->value(items.folded[k]) : Pair{};
        const Pair move = moved ? moved->value(items.folded[k]) : Pair{};
        set.Items.push_back({row.Code, d.number, items.ids[k],
                             MakeMeasure(row.Jd, open, move.Debit, move.Credit, AmountDigits), items.folded[k]});
      };
      if (which == ItemRows::Every) {
        for (qsizetype k = 0; k < items.ids.size(); ++k) add(k);
        continue;
      }
      // Held: the items with an opening or a movement, found from those figures rather than by
      // looking every item up, in the item table's order.
      std::vector<qsizetype> held;
      for (const ItemFigures* figures : {opened, moved}) {
        if (!figures) continue;
        for (auto it = figures->cbegin(); it != figures->cend(); ++it) {
          const auto [first, last] = items.positions.equal_range(it.key());
          for (auto at = first; at != last; ++at) held.push_back(at.value());
        }
      }
      std::sort(held.begin(), held.end());
      held.erase(std::unique(held.begin(), held.end()), held.end());
      for (const qsizetype k : held) add(k);
    }
    set.Accounts.push_back(std::move(row));
  }
  return set;
}

std::vector<DbStatement> InsertStatements(const PeriodSet& rows, const QString& restTable) {
  std::vector<DbStatement> statements;
  statements.reserve(rows.Accounts.size());
  const QString accountSql =
      QStringLiteral("INSERT INTO ") + restTable +
      QStringLiteral(" (RST_AccId, RST_DebitAmountQC, RST_CreditAmountQC, RST_DebitAmountBQ, RST_CreditAmountBQ, "
                     "RST_DebitAmountQM, RST_CreditAmountQM, RST_Range, RST_CurrencyDebitQC, RST_CurrencyCreditQC, "
                     "RST_CurrencyDebitBQ, RST_CurrencyCreditBQ, RST_CurrencyDebitQM, RST_CurrencyCreditQM, "
                     "RST_QuantityDebitQC, RST_QuantityCreditQC, RST_QuantityDebitBQ, RST_QuantityCreditBQ, "
                     "RST_QuantityDebitQM, RST_QuantityCreditQM) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (const AccountRow& r : rows.Accounts) {
    DbParams p{r.Code,
               r.Amount.QC.Debit,   r.Amount.QC.Credit,   r.Amount.BQ.Debit,   r.Amount.BQ.Credit,
               r.Amount.QM.Debit,   r.Amount.QM.Credit,   rows.Range,          r.Currency.QC.Debit,
               r.Currency.QC.Credit, r.Currency.BQ.Debit, r.Currency.BQ.Credit, r.Currency.QM.Debit,
               r.Currency.QM.Credit, r.Quantity.QC.Debit, r.Quantity.QC.Credit, r.Quantity.BQ.Debit,
               r.Quantity.BQ.Credit, r.Quantity.QM.Debit, r.Quantity.QM.Credit};
    statements.emplace_back(accountSql, std::move(p));
  }
  return statements;
}

bool WriteItemRows(const PeriodSet& rows) {
  static const QStringList columns{
      QStringLiteral("CSR_AccCode"),        QStringLiteral("CSR_HSId"),           QStringLiteral("CSR_HSType"),
      QStringLiteral("CSR_DebitAmountQC"),  QStringLiteral("CSR_CreditAmountQC"), QStringLiteral("CSR_DebitAmountBQ"),
      QStringLiteral("CSR_CreditAmountBQ"), QStringLiteral("CSR_DebitAmountQM"),  QStringLiteral("CSR_CreditAmountQM"),
      QStringLiteral("CSR_Range")};
  return Database::InsertRows(QStringLiteral("TBL_FZHSRest"), columns, static_cast<int>(rows.Items.size()),
                              [&rows](int i, DbRowValues& values) {
                                const ItemRow& r = rows.Items[static_cast<size_t>(i)];
                                values.Add(r.AccCode);
                                values.Add(r.HSId);
                                values.Add(r.HSType);
                                values.Add(r.Amount.QC.Debit);
                                values.Add(r.Amount.QC.Credit);
                                values.Add(r.Amount.BQ.Debit);
                                values.Add(r.Amount.BQ.Credit);
                                values.Add(r.Amount.QM.Debit);
                                values.Add(r.Amount.QM.Credit);
                                values.Add(rows.Range);
                              });
}

}  // namespace PeriodRows
