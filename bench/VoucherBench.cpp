// The voucher store on a generated year (QUORVANE_BENCH_YEAR names the program folder that
// quorvane_generate filled). Each benchmark works on a copy in a temporary folder and leaves the
// year as it found it; the undo is not timed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "BenchYear.h"
#include "VoucherListRun.h"
#include "accountsets/AccountWrap.h"
#include "accountsets/WrapFiles.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "data/Recordset.h"
#include "data/User.h"
#include "platform/Clock.h"
#include "report/GridModel.h"
#include "tools/YearGenerator.h"
#include "tools/YearSums.h"
#include "vouchers/BatchReview.h"
#include "vouchers/BillPrint.h"
#include "vouchers/BillQuery.h"
#include "vouchers/BillResultGrid.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/EditorSave.h"
#include "vouchers/ModBill.h"
#include "vouchers/ModBillType.h"
#include "vouchers/VoucherSheet.h"

namespace {

// The generated year copied and open as the current set; the busiest month's facts.
class Year {
 public:
  Year() {
    if (!year_.IsOpen()) return;
    const auto busiest = Database::GetRecordset(QStringLiteral(
        "SELECT substr(VCH_EnterDate, 1, 7) AS m, VCH_BillType AS t, count(*) AS n FROM TBL_BillMaster "
        "GROUP BY m, t ORDER BY n DESC, m, t LIMIT 1"));
    if (!busiest || busiest->RecordCount() == 0) return;
    month = QDate::fromString(busiest->Value(0, 0).ToString() + QStringLiteral("-15"), Qt::ISODate);
    type = static_cast<qint16>(busiest->Value(0, 1).ToInt());
    count = busiest->Value(0, 2).ToInt();
    first = IdOf(1);
    middle = IdOf(count / 2);
    ok_ = month.isValid() && first > 0 && middle > 0;
    checksum_ = YearGenerator::VoucherChecksum();
  }
  ~Year() {
    // The smoke test fails on this line: a benchmark whose undo missed something.
    if (ok_ && YearGenerator::VoucherChecksum() != checksum_) std::fprintf(stderr, "VOUCHER TABLES CHANGED\n");
  }
  bool ok() const { return ok_; }
  QString folder() const { return year_.Folder(); }

  qint32 IdOf(qint32 no) const {
    const BillMonthRange r = Range();
    const auto id = Database::GetValue(QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster WHERE VCH_BillType = ? "
                                                      "AND VCH_No = ? AND VCH_EnterDate >= ? AND VCH_EnterDate < ?"),
                                       {type, no, r.first, r.next});
    return id && id->HasValue() ? static_cast<qint32>(id->ToInt64()) : 0;
  }

  QDate month;
  qint16 type = 0;
  int count = 0;
  qint32 first = 0;
  qint32 middle = 0;

 private:
  struct BillMonthRange {
    QString first, next;
  };
  BillMonthRange Range() const {
    const QDate start(month.year(), month.month(), 1);
    return {start.toString(Qt::ISODate), start.addMonths(1).toString(Qt::ISODate)};
  }
  BenchYear year_;
  QString checksum_;
  bool ok_ = false;
};

Year& TheYear() {
  static Year year;
  return year;
}

// A balanced 10-line voucher of the busiest month, with its current-account items.
struct NewVoucher {
  ClsBillMaster bill;
  std::vector<DbStatement> items;
};

NewVoucher MakeVoucher(qint32 id, qint32 no, const Year& year) {
  NewVoucher v;
  v.bill.MasterId = id;
  v.bill.BillType = year.type;
  v.bill.no = no;
  v.bill.EnterDate = year.month;
  v.bill.Enter = QStringLiteral("制单员");
  for (int i = 0; i < 10; ++i) {
    auto line = std::make_shared<ClsBillDetail>();
    line->SetMasterId(id);
    line->SetExplanation(QStringLiteral("基准凭证"));
    line->SetAccountCode(i < 5 ? QStringLiteral("550204") : QStringLiteral("1001"));
    (i < 5 ? line->SetDebitAmount(100.0 + i) : line->SetCreditAmount(100.0 + i - 5));
    line->SetDepartmentID(i < 5 ? QStringLiteral("D01") : QString());
    v.bill.AddBillDetail(line);
    v.items.emplace_back(QStringLiteral("INSERT INTO TBL_Business (DTL_MasterId, DTL_Explanation, DTL_AccountCode, "
                                        "DTL_DebitAmount, DTL_CreditAmount, DTL_DepartmentID, DTL_Date, DTL_Status, "
                                        "DTL_BillNoType) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                         DbParams{id, line->Explanation(), line->AccountCode(), line->DebitAmount(),
                                  line->CreditAmount(), line->DepartmentID(), year.month,
                                  QString::number(year.type) + QLatin1Char(':') + QString::number(id)});
  }
  return v;
}

std::vector<DbStatement> WriteStatements(const NewVoucher& v) {
  std::vector<DbStatement> all = ModBill::InsertBillStatements(v.bill);
  all.insert(all.end(), v.items.begin(), v.items.end());
  return all;
}

void RemoveVoucher(qint32 id) {
  Database::ExecuteBatch({ModBill::DeleteBillStatement(id),
                          DbStatement(QStringLiteral("DELETE FROM TBL_Business WHERE DTL_MasterId = ?"), {id})});
}

#define NEED_YEAR(state)                                                                    \
  if (!TheYear().ok()) {                                                                    \
    (state).SkipWithError("QUORVANE_BENCH_YEAR does not name a generated year");           \
    return;                                                                                 \
  }

void BM_VoucherSave(benchmark::State& state) {
  NEED_YEAR(state);
  Year& year = TheYear();
  qint64 steps = 0;
  for (auto _ : state) {
    const qint64 from = EngineSteps();
    const qint32 id = ModBill::GetNewMasterId();
    const qint32 no = ModBill::GetNewBillNo(year.type, year.month);
    if (!ModBill::CheckBillDate(year.month)) state.SkipWithError("the date rule refused the date");
    if (!Database::ExecuteBatch(WriteStatements(MakeVoucher(id, no, year)))) state.SkipWithError("save failed");
    steps += EngineSteps() - from;
    state.PauseTiming();
    RemoveVoucher(id);
    state.ResumeTiming();
  }
  ReportSteps(state, steps);
}
BENCHMARK(BM_VoucherSave)->Unit(benchmark::kMillisecond);

// The editor's save of a typed 10-line voucher in the current period under its proposed id and
// number: the sheet read, the line and voucher rules, the numbering and the writers with the
// current-account items, as one batch.
void BM_EditorSave(benchmark::State& state) {
  NEED_YEAR(state);
  const QDate date = ModAccountWrap::GetCurrentRangeEndDate();
  GridModel sheet;
  VoucherSheet::Prepare(sheet);
  for (int row = 1; row <= 10; ++row) {
    if (row > VoucherSheet::LineRows(sheet)) VoucherSheet::InsertLine(sheet, VoucherSheet::TotalsRow(sheet));
    const bool debit = row <= 5;
    sheet.SetText(row, VoucherSheet::kExplanation, QStringLiteral("基准凭证"));
    sheet.SetText(row, VoucherSheet::kAccountCode, debit ? QStringLiteral("550204") : QStringLiteral("1001"));
    sheet.SetNumber(row, debit ? VoucherSheet::kDebit : VoucherSheet::kCredit, 100.0 + (row - 1) % 5);
    if (debit) sheet.SetText(row, VoucherSheet::kDepartmentId, QStringLiteral("D01"));
  }
  VoucherSheet::UpdateTotals(sheet);
  VoucherSheet::Header header;
  header.typeName = ModBillType::GetBillTypeName(TheYear().type);
  header.enterDate = date;
  header.attachment = QStringLiteral("1");
  header.enter = QStringLiteral("制单员");
  EditorSave::Context context;
  context.mode = QStringLiteral("NEW");
  for (auto _ : state) {
    state.PauseTiming();
    header.masterId = QString::number(ModBill::GetNewMasterId());
    header.no = QString::number(ModBill::GetNewBillNo(TheYear().type, date));
    state.ResumeTiming();
    const EditorSave::Result result = EditorSave::Save(sheet, header, context);
    state.PauseTiming();
    if (result.kind != EditorSave::Result::Kind::Inserted) {
      state.SkipWithError("the editor refused or failed the voucher");
      break;
    }
    RemoveVoucher(result.masterId);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EditorSave)->Unit(benchmark::kMillisecond);

// 4 KiB written and made durable in the same folder: the floor under every durable save.
void BM_DiskFsync(benchmark::State& state) {
  NEED_YEAR(state);
  const QByteArray path = (TheYear().folder() + QStringLiteral("/fsync.bin")).toLocal8Bit();
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) {
    state.SkipWithError("cannot open a file in the temporary folder");
    return;
  }
  const std::vector<char> block(4096, 'x');
  for (auto _ : state) {
    if (::pwrite(fd, block.data(), block.size(), 0) != static_cast<ssize_t>(block.size()) || ::fsync(fd) != 0) {
      state.SkipWithError("write or fsync failed");
      break;
    }
  }
  ::close(fd);
}
BENCHMARK(BM_DiskFsync)->Unit(benchmark::kMillisecond);

void BM_VoucherLoad(benchmark::State& state) {
  NEED_YEAR(state);
  for (auto _ : state) benchmark::DoNotOptimize(ModBill::GetBill(TheYear().middle));
}
BENCHMARK(BM_VoucherLoad)->Unit(benchmark::kMillisecond);

// One step back and one forward from a mid-month voucher.
void BM_VoucherPrevNext(benchmark::State& state) {
  NEED_YEAR(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ModBill::GetPreviousBill(TheYear().middle));
    benchmark::DoNotOptimize(ModBill::GetNextBill(TheYear().middle));
  }
}
BENCHMARK(BM_VoucherPrevNext)->Unit(benchmark::kMillisecond);

void BM_VoucherInsertAtOne(benchmark::State& state) {
  NEED_YEAR(state);
  Year& year = TheYear();
  for (auto _ : state) {
    const qint32 id = ModBill::GetNewMasterId();
    std::vector<DbStatement> all{ModBill::ShiftBillNoStatement(1, year.type, year.month, true)};
    const std::vector<DbStatement> write = WriteStatements(MakeVoucher(id, 1, year));
    all.insert(all.end(), write.begin(), write.end());
    if (!Database::ExecuteBatch(all)) state.SkipWithError("insert failed");
    state.PauseTiming();
    RemoveVoucher(id);
    ModBill::ShiftBillNo(1, year.type, year.month, false);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_VoucherInsertAtOne)->Unit(benchmark::kMillisecond);

// Deletes a stored voucher with its items and closes its gap, timed; puts every row back as it was.
void DeleteAndRestore(benchmark::State& state, qint32 id) {
  Year& year = TheYear();
  const std::optional<DbValue> no = Database::GetValue(QStringLiteral("SELECT VCH_No FROM TBL_BillMaster WHERE "
                                                                      "VCH_MasterId = ?"), {id});
  if (!no || !no->HasValue()) {
    state.SkipWithError("the voucher is missing");
    return;
  }
  const qint32 number = static_cast<qint32>(no->ToInt64());
  const QString where = QStringLiteral(" WHERE %1 = ") + QString::number(id);
  const QStringList save{
      QStringLiteral("CREATE TEMP TABLE kept_master AS SELECT * FROM TBL_BillMaster") + where.arg("VCH_MasterId"),
      QStringLiteral("CREATE TEMP TABLE kept_lines AS SELECT * FROM TBL_BillDetail") + where.arg("DTL_MasterId"),
      QStringLiteral("CREATE TEMP TABLE kept_items AS SELECT * FROM TBL_Business") + where.arg("DTL_MasterId")};
  const QStringList restore{QStringLiteral("INSERT INTO TBL_BillMaster SELECT * FROM kept_master"),
                            QStringLiteral("INSERT INTO TBL_BillDetail SELECT * FROM kept_lines"),
                            QStringLiteral("INSERT INTO TBL_Business SELECT * FROM kept_items"),
                            QStringLiteral("DROP TABLE kept_master"), QStringLiteral("DROP TABLE kept_lines"),
                            QStringLiteral("DROP TABLE kept_items")};
  for (auto _ : state) {
    state.PauseTiming();
    Database::ExecuteBatch(save);
    state.ResumeTiming();
    if (!Database::ExecuteBatch({ModBill::DeleteBillStatement(id),
                                 DbStatement(QStringLiteral("DELETE FROM TBL_Business WHERE DTL_MasterId = ?"), {id}),
                                 ModBill::ShiftBillNoStatement(number, year.type, year.month, false)})) {
      state.SkipWithError("delete failed");
    }
    state.PauseTiming();
    ModBill::ShiftBillNo(number, year.type, year.month, true);
    if (!Database::ExecuteBatch(restore)) state.SkipWithError("restore failed");
    state.ResumeTiming();
  }
}

void BM_VoucherDeleteAtOne(benchmark::State& state) {
  NEED_YEAR(state);
  DeleteAndRestore(state, TheYear().first);
}
BENCHMARK(BM_VoucherDeleteAtOne)->Unit(benchmark::kMillisecond);

void BM_VoucherDeleteMid(benchmark::State& state) {
  NEED_YEAR(state);
  DeleteAndRestore(state, TheYear().middle);
}
BENCHMARK(BM_VoucherDeleteMid)->Unit(benchmark::kMillisecond);

void BM_AccountSums(benchmark::State& state) {
  NEED_YEAR(state);
  for (auto _ : state) {
    const auto rows = YearSums::AccountSums();
    if (!rows) state.SkipWithError("the sums failed");
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_AccountSums)->Unit(benchmark::kMillisecond);

// A stored 12-line voucher laid out for printing: loaded, three pages filled with level names and
// each line's item names.
void BM_VoucherPrintFill(benchmark::State& state) {
  NEED_YEAR(state);
  Year& year = TheYear();
  const qint32 id = ModBill::GetNewMasterId();
  NewVoucher v = MakeVoucher(id, ModBill::GetNewBillNo(year.type, year.month), year);
  for (const size_t i : {size_t(0), size_t(5)}) {  // one more debit and credit keep it balanced
    v.bill.AddBillDetail(std::make_shared<ClsBillDetail>(*v.bill.BillDetail()[i]));
  }
  if (!Database::ExecuteBatch(WriteStatements(v))) {
    state.SkipWithError("the voucher could not be stored");
    return;
  }
  GridModel sheet;
  for (auto _ : state) {
    if (!ModBill::SetBillPrintData(sheet, id, QStringLiteral("记  账  凭  证"))) state.SkipWithError("fill failed");
    benchmark::DoNotOptimize(sheet.RowCount());
  }
  RemoveVoucher(id);
}
BENCHMARK(BM_VoucherPrintFill)->Unit(benchmark::kMillisecond);

// The query list. The generated year is wholly posted; the state and review benchmarks first put
// the busiest month back to entered (untimed) and restore every voucher of it afterwards.
class EnteredMonth {
 public:
  explicit EnteredMonth(const Year& year) {
    const QDate start(year.month.year(), year.month.month(), 1);
    first_ = start.toString(Qt::ISODate);
    next_ = start.addMonths(1).toString(Qt::ISODate);
    ok_ = Database::ExecuteBatch(
        {DbStatement(QStringLiteral("CREATE TEMP TABLE kept_states AS SELECT VCH_MasterId, VCH_Status, VCH_Checked, "
                                    "VCH_Post FROM TBL_BillMaster WHERE VCH_EnterDate >= ? AND VCH_EnterDate < ?"),
                     {first_, next_}),
         DbStatement(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 0, VCH_Checked = NULL, VCH_Post = NULL "
                                    "WHERE VCH_EnterDate >= ? AND VCH_EnterDate < ?"),
                     {first_, next_})});
  }
  ~EnteredMonth() {
    Database::ExecuteBatch(
        {DbStatement(QStringLiteral("UPDATE TBL_BillMaster SET (VCH_Status, VCH_Checked, VCH_Post) = (SELECT "
                                    "k.VCH_Status, k.VCH_Checked, k.VCH_Post FROM kept_states k WHERE k.VCH_MasterId = "
                                    "TBL_BillMaster.VCH_MasterId) WHERE VCH_MasterId IN (SELECT VCH_MasterId FROM "
                                    "kept_states)")),
         DbStatement(QStringLiteral("DROP TABLE kept_states"))});
  }
  // Back to entered after a timed review.
  void Reset() const {
    Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 0, VCH_Checked = NULL "
                                        "WHERE VCH_EnterDate >= ? AND VCH_EnterDate < ?"),
                         {first_, next_});
  }
  bool ok() const { return ok_; }
  QString first() const { return first_; }
  QString last() const { return QDate::fromString(next_, Qt::ISODate).addDays(-1).toString(Qt::ISODate); }

 private:
  QString first_, next_;
  bool ok_ = false;
};

// A year's vouchers of one account (cash), whole vouchers with all their lines.
void BM_VoucherQuery(benchmark::State& state) {
  NEED_YEAR(state);
  RunVoucherQuery(state, {.accountCode = QStringLiteral("1001")});
}
BENCHMARK(BM_VoucherQuery)->Unit(benchmark::kMillisecond);

// The entered vouchers (one month's worth) of the year.
void BM_VoucherQueryState(benchmark::State& state) {
  NEED_YEAR(state);
  const EnteredMonth entered(TheYear());
  if (!entered.ok()) {
    state.SkipWithError("the month could not be set back to entered");
    return;
  }
  RunVoucherQuery(state, {.status = BillQuery::kStatusEntered});
}
BENCHMARK(BM_VoucherQueryState)->Unit(benchmark::kMillisecond);

// Every voucher of the busiest month.
void BM_VoucherQueryMonth(benchmark::State& state) {
  NEED_YEAR(state);
  const QDate start(TheYear().month.year(), TheYear().month.month(), 1);
  RunVoucherQuery(state, {.dateFrom = start.toString(Qt::ISODate),
                   .dateTo = start.addMonths(1).addDays(-1).toString(Qt::ISODate)});
}
BENCHMARK(BM_VoucherQueryMonth)->Unit(benchmark::kMillisecond);

// The whole year queried and its list opened (VoucherListRun).
void BM_VoucherList(benchmark::State& state) {
  NEED_YEAR(state);
  RunVoucherList(state);
}
BENCHMARK(BM_VoucherList)->Unit(benchmark::kMillisecond);

// The same lines read by the engine in one scan, a row for each voucher: the least the list's
// statement can cost. The list's statement (BM_VoucherListStatement) is held to five times this;
// its query_ms adds reading every row's values into the list's rows.
void BM_VoucherLineScan(benchmark::State& state) {
  NEED_YEAR(state);
  int vouchers = 0;
  for (auto _ : state) {
    vouchers = 0;
    if (!Database::ForEachRow(QStringLiteral("SELECT DTL_MasterId, count(*), sum(DTL_DebitAmount) FROM TBL_BillDetail "
                                             "GROUP BY DTL_MasterId"),
                              {}, [&vouchers](const DbRow&) { ++vouchers; })) {
      state.SkipWithError("the scan failed");
      break;
    }
  }
  state.counters["vouchers"] = vouchers;
}
BENCHMARK(BM_VoucherLineScan)->Unit(benchmark::kMillisecond);

// The list's own statement for the whole year, stepped through by the engine as the list reads
// it (vouchers in list order, each voucher's lines by its id) with no value taken out: what the
// engine spends on the query, beside the scan above.
void BM_VoucherListStatement(benchmark::State& state) {
  NEED_YEAR(state);
  const DbStatement statement = BillQuery::BuildStatement({});
  int lines = 0;
  for (auto _ : state) {
    lines = 0;
    if (!Database::ForEachRow(statement.sql, statement.params, [&lines](const DbRow&) { ++lines; })) {
      state.SkipWithError("the statement failed");
      break;
    }
  }
  state.counters["lines"] = lines;
}
BENCHMARK(BM_VoucherListStatement)->Unit(benchmark::kMillisecond);

// The busiest month's entered vouchers reviewed from the list by a supervisor.
void BM_BatchReview(benchmark::State& state) {
  NEED_YEAR(state);
  const EnteredMonth entered(TheYear());
  if (!entered.ok()) {
    state.SkipWithError("the month could not be set back to entered");
    return;
  }
  const BillQuery::QueryResult result = BillQuery::Run({.dateFrom = entered.first(), .dateTo = entered.last()});
  if (result.Failed()) {
    state.SkipWithError("the query failed");
    return;
  }
  GridModel grid;
  BillResultGrid::Fill(grid, *result.rows);
  const std::vector<BillResultGrid::ListedVoucher> listed = BillResultGrid::TickedVouchers(grid);
  ClsUser supervisor;
  supervisor.UserName = QStringLiteral("主管");
  supervisor.UserAuth = ClsUser::Supervisor;
  int changed = 0;
  for (auto _ : state) {
    const BatchReview::Result review = BatchReview::Review(listed, supervisor);
    changed = review.changed;
    if (review.outcome != BatchReview::Result::Outcome::Done || !review.errorText.isEmpty()) {
      state.SkipWithError("the review failed");
      break;
    }
    state.PauseTiming();
    entered.Reset();
    state.ResumeTiming();
  }
  state.counters["vouchers"] = changed;
}
BENCHMARK(BM_BatchReview)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
