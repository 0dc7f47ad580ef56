#include "accountsets/NextYearCarry.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <map>
#include <vector>

#include "accountsets/AccountWrap.h"
#include "accountsets/NewYear.h"
#include "admin/Backup.h"
#include "admin/Rights.h"
#include "assets/Depreciation.h"
#include "auxiliary/Dimensions.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/DamagedYear.h"
#include "data/DbConnection.h"
#include "data/DbFiles.h"
#include "data/InTheWay.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "periodend/ItemCurrency.h"
#include "periodend/PeriodRows.h"
#include "platform/StepPoints.h"
#include "vouchers/BillStore.h"

namespace NextYearCarry {
namespace {

// A balance table's rows as the carry reads and writes them: a row is named by its key columns
// and holds, for each measure, a debit and a credit figure of each phase (QC opening, BQ
// movement, QM closing).
struct RestTable {
  QString table;
  QString serial;
  QString range;
  QStringList keys;   // the first is the account code
  QStringList sides;  // a measure's debit column then its credit column, without the phase
  std::vector<int> digits;  // per measure
  bool openingKeepsAll;     // whether the opening row keeps the last period's every phase, or only QM
  bool foldLastKey;         // the last key is an item id, compared without regard to letter case
};

const RestTable& Accounts() {
  static const RestTable table{
      QStringLiteral("TBL_Rest"),
      QStringLiteral("RST_Serial"),
      QStringLiteral("RST_Range"),
      {QStringLiteral("RST_AccId")},
      {QStringLiteral("RST_DebitAmount"), QStringLiteral("RST_CreditAmount"), QStringLiteral("RST_CurrencyDebit"),
       QStringLiteral("RST_CurrencyCredit"), QStringLiteral("RST_QuantityDebit"), QStringLiteral("RST_QuantityCredit")},
      {PeriodRows::AmountDigits, PeriodRows::AmountDigits, PeriodRows::QuantityDigits},
      false,
      false};
  return table;
}

const RestTable& Items() {
  static const RestTable table{QStringLiteral("TBL_FZHSRest"),
                               QStringLiteral("CSR_Serial"),
                               QStringLiteral("CSR_Range"),
                               {QStringLiteral("CSR_AccCode"), QStringLiteral("CSR_HSType"), QStringLiteral("CSR_HSId")},
                               {QStringLiteral("CSR_DebitAmount"), QStringLiteral("CSR_CreditAmount")},
                               {PeriodRows::AmountDigits},
                               true,
                               true};
  return table;
}

const QStringList& Phases() {
  static const QStringList phases{QStringLiteral("QC"), QStringLiteral("BQ"), QStringLiteral("QM")};
  return phases;
}

// The columns of one phase, or of every phase, in the order the figures are kept.
QStringList Columns(const RestTable& t, const QString& phase) {
  QStringList columns;
  for (const QString& side : t.sides) columns << side + phase;
  return columns;
}
QStringList AllColumns(const RestTable& t) {
  QStringList columns;
  for (const QString& phase : Phases()) columns << Columns(t, phase);
  return columns;
}

using Figures = std::vector<double>;  // one phase: each measure's debit and credit

// One row: its key values, the key as compared, and its figures of every phase.
struct Row {
  qint64 serial = 0;
  DbParams key;
  QString keyText;
  Figures qc;
  Figures bq;
  Figures qm;
};

bool AnyFigure(const Figures& figures) {
  return std::any_of(figures.cbegin(), figures.cend(), [](double v) { return !Amount::IsZero(v); });
}

QString KeyText(const RestTable& t, const DbRow& row) {
  QStringList parts;
  for (int k = 0; k < t.keys.size(); ++k) {
    const QString text = row.Text(1 + k);
    parts << (t.foldLastKey && k == t.keys.size() - 1 ? PeriodRows::FoldedId(text) : text);
  }
  return parts.join(QChar(u'\x1f'));
}

// Every row of period `range`, in the table's order.
std::optional<std::vector<Row>> ReadPeriod(DbConnection& db, const RestTable& t, int range) {
  const int n = static_cast<int>(t.sides.size());
  std::vector<Row> rows;
  const bool read = db.ForEachRow(
      QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? ORDER BY %1")
          .arg(t.serial, t.keys.join(QLatin1Char(',')), AllColumns(t).join(QLatin1Char(',')), t.table, t.range),
      {range}, [&](const DbRow& source) {
        Row row;
        row.serial = source.Int64(0);
        for (int k = 0; k < t.keys.size(); ++k) row.key.push_back(source.Value(1 + k));
        row.keyText = KeyText(t, source);
        const int first = 1 + static_cast<int>(t.keys.size());
        for (int i = 0; i < n; ++i) {
          row.qc.push_back(source.Double(first + i));
          row.bq.push_back(source.Double(first + n + i));
          row.qm.push_back(source.Double(first + 2 * n + i));
        }
        rows.push_back(std::move(row));
      });
  if (!read) return std::nullopt;
  return rows;
}

// A closing as the month close works it out: the opening and the movement rounded, netted on the
// account's normal side.
Figures Closing(const RestTable& t, int jd, const Figures& qc, const Figures& bq) {
  Figures qm(qc.size(), 0);
  for (size_t m = 0; m < t.digits.size(); ++m) {
    const int digits = t.digits[m];
    const PeriodRows::Pair open{Amount::Round(qc[2 * m], digits), Amount::Round(qc[2 * m + 1], digits)};
    const PeriodRows::Pair move{Amount::Round(bq[2 * m], digits), Amount::Round(bq[2 * m + 1], digits)};
    const PeriodRows::Pair net = PeriodRows::NetClosing(jd, open, move, digits);
    qm[2 * m] = net.Debit;
    qm[2 * m + 1] = net.Credit;
  }
  return qm;
}

Figures RoundedFigures(const RestTable& t, const Figures& f) {
  Figures rounded(f.size(), 0);
  for (size_t i = 0; i < f.size(); ++i) rounded[i] = Amount::Round(f[i], t.digits[i / 2]);
  return rounded;
}

void Append(DbParams& values, const Figures& figures) {
  for (const double v : figures) values.emplace_back(v);
}

bool InsertRow(DbConnection& db, const RestTable& t, const DbParams& key, int range, const Figures& qc,
               const Figures& bq, const Figures& qm) {
  DbParams values = key;
  values.emplace_back(range);
  Append(values, qc);
  Append(values, bq);
  Append(values, qm);
  const QString marks = QStringLiteral(",?").repeated(static_cast<int>(values.size()) - 1);
  return db.Execute(QStringLiteral("INSERT INTO %1(%2,%3,%4) VALUES(?%5)")
                        .arg(t.table, t.keys.join(QLatin1Char(',')), t.range, AllColumns(t).join(QLatin1Char(',')), marks),
                    values) >= 0;
}

// The opening rows replaced by the year before's closing rows; which keys' openings changed in
// *changed (the account code, once each).
bool ReplaceOpenings(DbConnection& db, const RestTable& t, const std::vector<Row>& closing, QSet<QString>* changed) {
  const auto before = ReadPeriod(db, t, 0);
  if (!before) return false;
  QHash<QString, Figures> was;
  for (const Row& row : *before) was.insert(row.keyText, RoundedFigures(t, row.qm));
  if (db.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = 0").arg(t.table, t.range)) < 0) return false;
  const Figures none(t.sides.size(), 0);
  QSet<QString> carried;
  for (const Row& row : closing) {
    const bool all = t.openingKeepsAll;
    if (!InsertRow(db, t, row.key, 0, all ? row.qc : none, all ? row.bq : none, row.qm)) return false;
    carried.insert(row.keyText);
    const Figures now = RoundedFigures(t, row.qm);
    if (was.value(row.keyText, none) != now) changed->insert(row.key.front().ToString());
  }
  for (auto it = was.cbegin(); it != was.cend(); ++it) {
    if (!carried.contains(it.key()) && AnyFigure(it.value())) changed->insert(it.key().section(QChar(u'\x1f'), 0, 0));
  }
  return true;
}

// Each closed month's rows worked out again from the openings, month after month, as the close
// works them out: the movement stays, the opening is the closing before, the closing follows.
// A row the openings call for that a month lacks (an item or account with a balance but no row
// there) is added. The months worked out in *months.
bool WorkOutClosedMonths(DbConnection& db, const RestTable& t, const QHash<QString, int>& sides, QSet<int>* months) {
  const auto opening = ReadPeriod(db, t, 0);
  if (!opening) return false;
  QHash<QString, Figures> running;
  QHash<QString, DbParams> keys;
  for (const Row& row : *opening) {
    running.insert(row.keyText, row.qm);
    keys.insert(row.keyText, row.key);
  }
  const auto ranges = db.Query(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 > 0 ORDER BY %1").arg(t.range, t.table));
  if (!ranges) return false;
  const Figures none(t.sides.size(), 0);
  QStringList set;
  for (const QString& column : Columns(t, QStringLiteral("QC")) + Columns(t, QStringLiteral("QM"))) {
    set << column + QStringLiteral(" = ?");
  }
  const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(t.table, set.join(QLatin1Char(',')), t.serial);
  for (int r = 0; r < ranges->RecordCount(); ++r) {
    const int range = ranges->Value(r, 0).ToInt();
    const auto rows = ReadPeriod(db, t, range);
    if (!rows) return false;
    QSet<QString> seen;
    for (const Row& row : *rows) {
      const Figures qc = RoundedFigures(t, running.value(row.keyText, none));
      const Figures qm = Closing(t, sides.value(row.key.front().ToString(), 1), qc, row.bq);
      DbParams values;
      Append(values, qc);
      Append(values, qm);
      values.emplace_back(row.serial);
      if (db.Execute(update, values) < 0) return false;
      running.insert(row.keyText, qm);
      keys.insert(row.keyText, row.key);
      seen.insert(row.keyText);
    }
    for (auto it = running.cbegin(); it != running.cend(); ++it) {
      if (seen.contains(it.key()) || !AnyFigure(it.value())) continue;
      const Figures kept = RoundedFigures(t, it.value());
      if (!InsertRow(db, t, keys.value(it.key()), range, kept, none, kept)) return false;
    }
    months->insert(range);
    Platform::StepDone("nextyearcarry.month");
  }
  return true;
}

// The year as it stands now, read in one state of its file.
struct YearEnd {
  std::vector<Row> accounts;  // the closing rows of its last closed month
  std::vector<Row> items;
  QSet<QString> leaves;  // its chart's codes without sub-accounts
  std::vector<ItemCurrency::ItemBalance> itemCurrency;
  std::optional<std::map<QString, ModDepreciation::Booked>> booked;
  QHash<QString, QString> cards;  // each card's figures and dates (CardFigures), by code
};

// What of a card the year's corrections may have changed and the carry does not: its cost,
// residual, life, monthly charge, offset and dates, as one text per card.
bool ReadCardFigures(DbConnection& db, QHash<QString, QString>* cards) {
  return db.ForEachRow(QStringLiteral("SELECT GLI_GDZCId, printf('%.2f|%.2f|%d|%.2f|%.2f|%s|%s|%d|%s', GLI_RZYZ, "
                                      "GLI_YJJCZ, GLI_UseMonth, GLI_MonthZJE, GLI_LJZJOffset, GLI_GDZCInDate, "
                                      "GLI_GDZCEndDate, GLI_IsClean, ifnull(GLI_GDZCCutDate, '')) FROM TBL_GLInfo"),
                       {}, [&](const DbRow& row) { cards->insert(row.Text(0), row.Text(1)); });
}

bool IsLeaf(const QSet<QString>& codes, const QString& code) {
  return std::none_of(codes.cbegin(), codes.cend(),
                      [&](const QString& c) { return c != code && c.startsWith(code); });
}

// The open year's end; nothing with *month the first open month when one is open, or *why.
std::optional<YearEnd> ReadYearEnd(int* month, QString* why) {
  DbConnection& db = Database::Connection();
  if (!db.EnsureOpen()) {
    *why = db.LastError();
    return std::nullopt;
  }
  const bool reading = db.BeginRead();
  const auto failed = [&] {
    *why = db.LastError();
    // Remembered as the last failure, so that a damaged year is told as one.
    Database::NoteFailure(db);
    if (reading) db.EndRead();
    return std::nullopt;
  };
  const auto open = db.Query(QStringLiteral("SELECT min(Range) FROM TBL_Range WHERE NOT Flag"));
  if (!open) return failed();
  if (open->Value(0, 0).HasValue()) {
    *month = open->Value(0, 0).ToInt();
    if (reading) db.EndRead();
    return std::nullopt;
  }
  const auto last = db.Query(QStringLiteral("SELECT max(RST_Range) FROM TBL_Rest"));
  if (!last) return failed();
  const int lastRange = last->Value(0, 0).HasValue() ? last->Value(0, 0).ToInt() : 12;
  YearEnd end;
  auto accounts = ReadPeriod(db, Accounts(), lastRange);
  if (!accounts) return failed();
  end.accounts = std::move(*accounts);
  if (Database::HasTable(db, QStringLiteral("TBL_FZHSRest"))) {
    auto items = ReadPeriod(db, Items(), lastRange);
    if (!items) return failed();
    end.items = std::move(*items);
  }
  QSet<QString> codes;
  if (!db.ForEachRow(QStringLiteral("SELECT ACC_Code FROM TBL_Account"), {},
                     [&](const DbRow& row) { codes.insert(row.Text(0)); })) {
    return failed();
  }
  for (const QString& code : codes) {
    if (IsLeaf(codes, code)) end.leaves.insert(code);
  }
  const std::optional<ItemCurrency::Year> year = ItemCurrency::OfOpenSet();
  if (!year) return failed();
  auto itemCurrency = ItemCurrency::YearEnd(db, *year);
  if (!itemCurrency) return failed();
  end.itemCurrency = std::move(*itemCurrency);
  if (Database::HasTable(db, QStringLiteral("TBL_GLICharge"))) {
    end.booked = ModDepreciation::BookedBefore(db, 13);
    if (!end.booked || !ReadCardFigures(db, &end.cards)) return failed();
  }
  if (reading) db.EndRead();
  return end;
}

// What the carry found and changed in the next year, for the user.
struct Report {
  QSet<QString> changed;  // accounts whose openings changed (their own or their items')
  QSet<int> months;       // closed months worked out again
  bool cardsChanged = false;
  QStringList cardsNotThere;  // cards of the year before the next year has no card of
  QStringList cardsApart;     // cards whose figures or dates differ between the two years
  QStringList machineVouchers;  // "期末调汇（1月）" and the like, made on the openings before
};

// The account the closing cannot be placed in: one the next year's chart lacks, or one that has
// sub-accounts there but none in the year before. "" when every one can be placed.
QString Unplaced(const YearEnd& end, const QHash<QString, int>& nextChart, int year) {
  QSet<QString> next;
  for (auto it = nextChart.cbegin(); it != nextChart.cend(); ++it) next.insert(it.key());
  for (const Row& row : end.accounts) {
    const QString code = row.key.front().ToString();
    if (!AnyFigure(RoundedFigures(Accounts(), row.qm))) continue;
    if (!next.contains(code)) {
      return QStringLiteral("%1年度的科目%3在%2年度账套中没有，它的期末余额无法结转过去。请先在%2年度增设这个科目，再结转。")
          .arg(year)
          .arg(year + 1)
          .arg(code);
    }
    if (end.leaves.contains(code) && !IsLeaf(next, code)) {
      return QStringLiteral("%1年度的科目%3在%2年度账套中有下级科目，而在%1年度没有：它的期末余额应结转到哪个下级科目，"
                            "账上无从得知。请在%1年度同样增设下级科目并把余额转入，再结转。")
          .arg(year)
          .arg(year + 1)
          .arg(code);
    }
  }
  return QString();
}

// An item with a balance (base or foreign) that the next year's item tables do not hold: its rows
// would go at that year's next close while its account kept the balance. "" when every one is
// there; nothing when the tables cannot be read.
std::optional<QString> UnplacedItem(DbConnection& db, const YearEnd& end, int year) {
  std::vector<std::pair<int, QString>> held;
  for (const Row& row : end.items) {
    if (AnyFigure(RoundedFigures(Items(), row.qm))) held.emplace_back(row.key[1].ToInt(), row.key[2].ToString());
  }
  for (const ItemCurrency::ItemBalance& balance : end.itemCurrency) {
    if (!Amount::IsZero(Amount::Round(balance.currency))) held.emplace_back(balance.dimension, balance.id);
  }
  for (const auto& [number, id] : held) {
    const Auxiliary::Dimension* d = Auxiliary::DimensionByNumber(number);
    if (!d) continue;
    const auto found = db.Query(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                                    .arg(QLatin1String(d->masterTable), QLatin1String(d->idColumn)),
                                {id});
    if (!found) return std::nullopt;
    if (found->Value(0, 0).ToInt() > 0) continue;
    const QString label = QString::fromUtf16(d->label);
    return QStringLiteral("%1年度的%4【%3】在%2年度账套中没有，它的期末余额无法结转过去。请先在%2年度的%4中增加【%3】，再结转。")
        .arg(QString::number(year), QString::number(year + 1), id, label);
  }
  return QString();
}

// The cards' start of the year: each card of the next year's register the year before booked takes
// where that year's runs brought it.
bool CarryCards(DbConnection& db, const YearEnd& end, Report* report) {
  const std::map<QString, ModDepreciation::Booked>& booked = *end.booked;
  QHash<QString, ModDepreciation::Booked> was;
  QHash<QString, QString> register_;
  if (!ReadCardFigures(db, &register_) ||
      !db.ForEachRow(QStringLiteral("SELECT GLC_GDZCId, GLC_Month, GLC_Amount FROM TBL_GLICharge WHERE GLC_Range = 0"),
                     {}, [&](const DbRow& row) {
                       was.insert(row.Text(0), {static_cast<int>(row.Int64(1)), row.Double(2)});
                     })) {
    return false;
  }
  for (const auto& [code, card] : booked) {
    if (!register_.contains(code)) {
      report->cardsNotThere << code;
      continue;
    }
    if (register_.value(code) != end.cards.value(code)) report->cardsApart << code;
    const auto before = was.constFind(code);
    if (before == was.cend() || before->months != card.months ||
        Amount::Round(before->amount) != Amount::Round(card.amount)) {
      report->cardsChanged = true;
    }
    if (db.Execute(QStringLiteral("DELETE FROM TBL_GLICharge WHERE GLC_GDZCId = ? AND GLC_Range = 0"), {code}) < 0 ||
        db.Execute(QStringLiteral("INSERT INTO TBL_GLICharge(GLC_GDZCId, GLC_Range, GLC_Month, GLC_Amount) "
                                  "VALUES(?, 0, ?, ?)"),
                   {code, card.months, card.amount}) < 0) {
      return false;
    }
  }
  return true;
}

// The months of the next year holding machine vouchers of `tag`: "期末调汇（1月、2月）".
std::optional<QString> MachineMonths(DbConnection& db, const QString& tag, const QString& name) {
  QStringList months;
  if (!db.ForEachRow(QStringLiteral("SELECT DISTINCT CAST(substr(VCH_EnterDate, 6, 2) AS INTEGER) AS m "
                                    "FROM TBL_BillMaster WHERE VCH_Checked = ? ORDER BY m"),
                     {tag}, [&](const DbRow& row) { months << QString::number(row.Int64(0)) + QStringLiteral("月"); })) {
    return std::nullopt;
  }
  if (months.isEmpty()) return QString();
  return name + QStringLiteral("（") + months.join(QStringLiteral("、")) + QStringLiteral("）");
}

// The whole carry inside the caller's transaction on the next year's file. False at the first
// statement that fails (*why), or with the user's text in *refused when the chart cannot take it.
bool WriteInto(DbConnection& db, const YearEnd& end, int year, Report* report, QString* why, QString* refused) {
  const auto fail = [&] {
    *why = db.LastError();
    return false;
  };
  QHash<QString, int> chart;
  if (!db.ForEachRow(QStringLiteral("SELECT ACC_Code, ACC_JD FROM TBL_Account"), {},
                     [&](const DbRow& row) { chart.insert(row.Text(0), static_cast<int>(row.Int64(1))); })) {
    return fail();
  }
  *refused = Unplaced(end, chart, year);
  if (!refused->isEmpty()) return false;
  if (Database::HasTable(db, QStringLiteral("TBL_FZHSRest"))) {
    const std::optional<QString> item = UnplacedItem(db, end, year);
    if (!item) return fail();
    *refused = *item;
    if (!refused->isEmpty()) return false;
  }

  std::vector<Row> accounts;
  for (const Row& row : end.accounts) {
    if (chart.contains(row.key.front().ToString())) accounts.push_back(row);
  }
  if (!ReplaceOpenings(db, Accounts(), accounts, &report->changed)) return fail();
  Platform::StepDone("nextyearcarry.openings");
  if (!WorkOutClosedMonths(db, Accounts(), chart, &report->months)) return fail();
  if (Database::HasTable(db, QStringLiteral("TBL_FZHSRest"))) {
    if (!ReplaceOpenings(db, Items(), end.items, &report->changed) ||
        !WorkOutClosedMonths(db, Items(), chart, &report->months)) {
      return fail();
    }
  }
  if (!ItemCurrency::Store(db, end.itemCurrency)) return fail();
  if (end.booked && Database::HasTable(db, QStringLiteral("TBL_GLICharge")) && !CarryCards(db, end, report)) {
    return fail();
  }

  // Vouchers the program made from balances or from the cards: their figures came from the
  // openings as they were, which the carry cannot work out again; the user is told which.
  std::vector<std::pair<QString, QString>> machine;
  if (!report->changed.isEmpty()) {
    machine.emplace_back(ModBill::kExchangeAdjustTag, QStringLiteral("期末调汇"));
    machine.emplace_back(ModBill::kCarryForwardTag, QStringLiteral("结转损益"));
  }
  if (report->cardsChanged) machine.emplace_back(ModBill::kDepreciationTag, QStringLiteral("计提折旧"));
  for (const auto& [tag, name] : machine) {
    const std::optional<QString> months = MachineMonths(db, tag, name);
    if (!months) return fail();
    if (!months->isEmpty()) report->machineVouchers << *months;
  }
  return true;
}

QString Lead(int year) {
  return QStringLiteral("结转失败，没有改动%1年度账套。").arg(year + 1);
}

QStringList Told(const Report& report, int year, const QString& kept) {
  const QString next = QString::number(year + 1);
  QStringList lines;
  lines << QStringLiteral("已把%1年度现在的期末余额结转为%2年度的期初余额；%2年度的凭证、汇率、结账和其它内容都已保留。")
               .arg(year)
               .arg(next);
  lines << QStringLiteral("结转前的%1年度账套已备份为：").arg(next) + kept;
  QStringList codes(report.changed.cbegin(), report.changed.cend());
  codes.sort();
  lines << (codes.isEmpty() ? QStringLiteral("期初余额没有改变。")
                            : QStringLiteral("期初余额改变的科目：") + codes.join(QStringLiteral("、")));
  if (!report.months.isEmpty()) {
    QList<int> months(report.months.cbegin(), report.months.cend());
    std::sort(months.begin(), months.end());
    QStringList names;
    for (const int m : months) names << QString::number(m) + QStringLiteral("月");
    lines << QStringLiteral("%1年度已结账的%2的余额已按新的期初余额重新计算。").arg(next, names.join(QStringLiteral("、")));
  }
  if (report.cardsChanged) lines << QStringLiteral("固定资产卡片的年初累计折旧已按%1年度的计提结转。").arg(year);
  if (!report.cardsNotThere.isEmpty()) {
    lines << QStringLiteral("%1年度的固定资产卡片%3在%2年度没有，没有结转，请在%2年度增加。")
                 .arg(year)
                 .arg(next, report.cardsNotThere.join(QStringLiteral("、")));
  }
  if (!report.cardsApart.isEmpty()) {
    lines << QStringLiteral("固定资产卡片%3在%1年度与%2年度的原值、折旧或日期不同，%2年度的卡片没有随之改变，请核对。")
                 .arg(year)
                 .arg(next, report.cardsApart.join(QStringLiteral("、")));
  }
  if (!report.machineVouchers.isEmpty()) {
    lines << QStringLiteral("%1年度的这些机制凭证是按结转前的期初余额生成的，可能与新的期初余额不符，请检查，"
                            "需要时反结账到那个月后重新生成：")
                     .arg(next) +
                 report.machineVouchers.join(QStringLiteral("、"));
  }
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  if (wrap && QFileInfo::exists(ProgramFolder::WrapFilePath(wrap->Named, year + 2))) {
    lines << QStringLiteral("%2年度账套已经存在，它的期初余额仍是从结转前的%1年度结转的。请打开%1年度，在12期结账后使用结账时的"
                            "“生成新年度账套”功能，选择“是”，把%1年度结转到%2年度。")
                 .arg(next)
                 .arg(year + 2);
  }
  return lines;
}

// Keeps the next year as a listed backup before the carry changes it; the user's refusal when it
// cannot be kept: a damaged file or one not of the program's schema is never written to.
QString KeepNextYear(const QString& setName, const QString& target, int year, QString* kept) {
  QString why;
  QString toUser;
  QString notOwn;
  const QString named = QStringLiteral("_") + QString::number(year + 1) + QStringLiteral("结转前");
  if (ModBackup::KeepBeforeReplacing(setName, target, named, &why, &toUser, kept, &notOwn)) return QString();
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("NextYearCarry.Keep"), target + QStringLiteral("   ") + why));
  if (!notOwn.isEmpty()) return Lead(year) + QLatin1Char('\n') + Database::ForeignObjectsText(target, notOwn);
  if (!toUser.isEmpty()) return InTheWay::Under(Lead(year), toUser);
  if (!DbFiles::HasCompanions(target) && !ModBackup::IsSoundDatabase(target)) {
    return Lead(year) + QLatin1Char('\n') + Database::DamagedYearText(target);
  }
  return Lead(year) + QStringLiteral("\n无法备份%1年度账套：").arg(year + 1) + target;
}

}  // namespace

std::optional<Holding> ReadHolding(const QString& path, QString* why) {
  DbConnection db;
  // A log a killed session left is settled first (the caller holds the year's lock), never into a
  // damaged file.
  if (!db.OpenAsItStands(path) && (!DbFiles::Settle(path, why) || !db.OpenAsItStands(path))) {
    if (why && why->isEmpty()) *why = db.LastError();
    return std::nullopt;
  }
  const auto vouchers = db.Query(QStringLiteral("SELECT count(*) FROM TBL_BillMaster"));
  const auto closed =
      db.Query(QStringLiteral("SELECT ifnull(max(Range), 0) FROM TBL_Range WHERE Flag AND Range BETWEEN 1 AND 12"));
  if (!vouchers || !closed) {
    if (why) *why = db.LastError();
    return std::nullopt;
  }
  return Holding{vouchers->Value(0, 0).ToInt(), closed->Value(0, 0).ToInt()};
}

QString Question(int year, const std::optional<Holding>& holding) {
  const QString next = QString::number(year + 1);
  QString holds;
  if (!holding) {
    holds = QStringLiteral("无法读出其中的凭证和结账");
  } else {
    holds = (holding->vouchers == 0 ? QStringLiteral("其中没有凭证")
                                    : QStringLiteral("其中有凭证%1张").arg(holding->vouchers)) +
            (holding->closedThrough == 0 ? QStringLiteral("，没有结账的月份")
                                         : QStringLiteral("，已结账到%1年%2月").arg(next).arg(holding->closedThrough));
  }
  return QStringLiteral("%2年度账套已经存在，%3。\n"
                        "是：只把%1年度现在的期末余额重新结转为%2年度的期初余额，%2年度的凭证、汇率、结账和其它内容都保留，"
                        "已结账月份的余额按新的期初余额重新计算。\n"
                        "否：重新生成%2年度账套，覆盖现有的%2年度账套，它的凭证和结账都不再保留（覆盖前先备份）。\n"
                        "取消：不做任何改动。")
      .arg(year)
      .arg(next, holds);
}

Outcome Carry() {
  Outcome outcome;
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  const int year = ModNewYear::OpenYear();
  if (!ModRights::CurrentUserMay(ModRights::Operation::NewYear)) {
    outcome.refused = ModRights::kRefusal;
    return outcome;
  }
  if (!wrap || year == 0 || year >= 9998) {
    outcome.refused = QStringLiteral("结转失败：没有打开的年度账套。");
    return outcome;
  }
  const QString target = ModNewYear::NewYearFilePath();
  int openMonth = 0;
  QString why;
  const std::optional<YearEnd> end = ReadYearEnd(&openMonth, &why);
  if (!end) {
    outcome.refused = openMonth != 0 ? ModNewYear::OpenYearRefusal(openMonth)
                                     : Lead(year) + QStringLiteral("\n无法读取%1年度账套的期末余额。").arg(year);
    if (openMonth == 0) ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("NextYearCarry.Read"), why));
    return outcome;
  }
  Platform::StepDone("nextyearcarry.read");

  QString kept;
  outcome.refused = KeepNextYear(wrap->Named, target, year, &kept);
  if (!outcome.refused.isEmpty()) return outcome;
  Platform::StepDone("nextyearcarry.kept");

  DbConnection db;
  Report report;
  QString refused;
  bool ok = db.Open(target);
  // A file of an older release takes the program's tables first, as its open would bring it up.
  if (ok) ok = ProgramFolder::UpgradeYearFile(db, &why, ProgramFolder::YearFileCopy::None);
  if (ok) ok = db.Begin();
  if (ok) {
    ok = WriteInto(db, *end, year, &report, &why, &refused);
    Platform::StepDone("nextyearcarry.written");
    if (ok) ok = db.Commit();
    if (!ok) db.Rollback();
  }
  if (!ok && why.isEmpty()) why = db.LastError();
  // A file found damaged under the write keeps its log as it stands: it may hold the last work.
  const bool damaged = db.LastFailure() == DbFailure::Damaged;
  if (damaged) db.CloseKeepingLog();
  else db.Close();
  if (!ok) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("NextYearCarry.Write"), target + QStringLiteral("   ") + why));
    outcome.refused = Lead(year) + QLatin1Char('\n') +
                      (!refused.isEmpty() ? refused
                       : damaged          ? Database::DamagedYearText(target)
                                          : QStringLiteral("写入%1年度账套时出错：").arg(year + 1) + target);
    return outcome;
  }
  outcome.done = true;
  outcome.told = Told(report, year, kept);
  return outcome;
}

}  // namespace NextYearCarry
