#include "assets/AssetList.h"

#include <QDate>
#include <QHash>

#include "accounts/AccountLookups.h"
#include "accountsets/AccountWrap.h"
#include "assets/CardVoucher.h"
#include "assets/Disposal.h"
#include "auxiliary/ItemLedger.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/SharedTransaction.h"
#include "platform/StepPoints.h"
#include "report/BlankZeroCells.h"
#include "report/GridModel.h"
#include "vouchers/BillStore.h"
#include "vouchers/ReversedBills.h"

namespace ModAssetList {
namespace {

constexpr Grid::Rgb kEvenRowColor = Grid::MakeRgb(249, 244, 251);

int MonthIndex(const YearMonth& ym) { return ym.year * 12 + ym.month; }

QString CleanText(int isClean) {
  if (isClean == 0) return kNotCleaned;
  if (isClean == 1) return kCleaned;
  return QString();
}

// A card no longer stored reads as one without vouchers: there is nothing left to keep.
struct CardVouchers {
  qint32 added = 0;
  qint32 cut = 0;
  bool disposed = false;
  QString inDate;
};

// Only the card's own vouchers of this file count: a delete takes its acquisition voucher with it.
std::optional<CardVouchers> ReadCardVouchers(const QString& code) {
  const auto rows = Database::GetRecordset(QStringLiteral("SELECT %1, %2, GLI_IsClean, GLI_GDZCInDate FROM TBL_GLInfo WHERE GLI_GDZCId = ?")
                                               .arg(QLatin1String(ModCardVoucher::kOwnAddBillId),
                                                    QLatin1String(ModCardVoucher::kOwnCutBillId)),
                                           {code});
  if (!rows) return std::nullopt;
  if (rows->RecordCount() == 0) return CardVouchers{};
  return CardVouchers{qint32(rows->Value(0, 0).ToInt64()), qint32(rows->Value(0, 1).ToInt64()),
                      rows->Value(0, 2).ToInt() == 1, rows->Value(0, 3).ToString()};
}

// The acquisition voucher as stored: its number and month say which numbers close up after it.
struct StoredVoucher {
  bool found = false;
  qint32 id = 0;
  QDate date;
  qint32 no = 0;
  qint16 type = 0;
};

// The new year writes a carried row for every card it takes over, but a year file made by an
// earlier release has none. Every release starts a new year's file on 1 January: a card that
// entered the books before the file's start, in a set already started, is one the year's openings
// hold (the opening sheet, before the start, still deletes the cards it is typing in).
std::optional<bool> CarriedIn(const QString& code, const QString& inDate) {
  const std::optional<DbValue> rows = Database::GetValue(
      QStringLiteral("SELECT count(*) FROM TBL_GLICharge WHERE GLC_GDZCId = ? AND GLC_MasterId IS NULL AND "
                     "GLC_Range = 0"),
      {code});
  if (!rows) return std::nullopt;
  if (rows->ToInt64() > 0) return true;
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  const std::optional<bool> started = set.ReadStartStatus();
  if (!started) return std::nullopt;
  if (!*started) return false;
  const std::optional<QString> startDate = set.ReadStartDate();
  if (!startDate) return std::nullopt;
  const YearMonth in = ReadYearMonth(inDate);
  const YearMonth start = ReadYearMonth(*startDate);
  return in.year != 0 && start.year != 0 && MonthIndex(in) < MonthIndex(start);
}

// One reading serves both the refusal the list shows and the delete itself.
struct DeletePlan {
  QString refusal;  // "" when the delete may go ahead
  StoredVoucher voucher;
};

std::optional<DeletePlan> PlanDelete(const QString& code) {
  const std::optional<CardVouchers> card = ReadCardVouchers(code);
  if (!card) return std::nullopt;
  DeletePlan plan;
  // A disposal voucher, perhaps of a later month, would outlive its card; the card's own state is
  // judged first, whatever became of its acquisition voucher.
  if (card->disposed || card->cut != 0) {
    plan.refusal = QStringLiteral("该固定资产已清理，不能删除。");
    return plan;
  }
  // Carried in from the year before: its cost and accumulated depreciation are in the year's
  // openings of 1501 and 1502, which would keep them with no card behind them.
  const std::optional<bool> carried = CarriedIn(code, card->inDate);
  if (!carried) return std::nullopt;
  if (*carried) {
    plan.refusal = QStringLiteral("该固定资产由上年结转，其原值和累计折旧已计入年初余额，不能删除。");
    return plan;
  }
  // What the runs charged it stays in 1502 with their vouchers: gone, the card could never tie to
  // the ledger again. A run still open may be deleted first; its charges go with it.
  const std::optional<QStringList> charged = ModDisposal::ChargedPeriods(code, 0);
  if (!charged) return std::nullopt;
  if (!charged->isEmpty()) {
    const QString which = charged->join(QStringLiteral("、"));
    plan.refusal = QStringLiteral("该固定资产已在") + which + QStringLiteral("计提折旧，不能删除。请先删除") + which +
                   QStringLiteral("的计提折旧凭证。");
    return plan;
  }
  if (card->added == 0) return plan;
  const auto voucher = Database::GetRecordset(
      QStringLiteral("SELECT VCH_EnterDate, VCH_No, VCH_BillType FROM TBL_BillMaster WHERE VCH_MasterId = ?"),
      {card->added});
  if (!voucher) return std::nullopt;
  if (voucher->RecordCount() == 0) return plan;
  plan.voucher = {true, card->added, voucher->Value(0, 0).ToDate(), qint32(voucher->Value(0, 1).ToInt64()),
                  qint16(voucher->Value(0, 2).ToInt())};
  // Its month closed, the voucher is in balances already carried forward. The list offers only
  // cards of the open month; the opening sheet offers them all.
  if (plan.voucher.date.isValid()) {
    const std::optional<bool> closed = ModAccountWrap::AccountWrap().ReadRangeClosed(plan.voucher.date.month());
    if (!closed) return std::nullopt;
    if (*closed) {
      plan.refusal = QStringLiteral("该固定资产的凭证所在期间已结账，不能删除。");
      return plan;
    }
  }
  const std::optional<QString> reversed =
      ModBill::ReversedRefusal(plan.voucher.id, plan.voucher.type, plan.voucher.no);
  if (!reversed) return std::nullopt;
  plan.refusal = *reversed;
  return plan;
}

}  // namespace

YearMonth ReadYearMonth(const QString& dateText) {
  const QStringList parts = dateText.trimmed().left(10).split(QLatin1Char('-'));
  if (parts.size() < 2) return {};
  bool yearOk = false;
  bool monthOk = false;
  const int year = parts[0].toInt(&yearOk);
  const int month = parts[1].toInt(&monthOk);
  if (!yearOk || !monthOk || month < 1 || month > 12) return {};
  return {year, month};
}

bool IsListed(const QString& inDate, int fiscalYear, int currentPeriod) {
  const YearMonth in = ReadYearMonth(inDate);
  if (in.year == 0) return false;
  return in.year < fiscalYear || (in.year == fiscalYear && in.month <= currentPeriod);
}

bool IsInPeriodMonth(const QString& inDate, int fiscalYear, int period) {
  const YearMonth in = ReadYearMonth(inDate);
  return in.year != 0 && MonthIndex(in) == MonthIndex({fiscalYear, period});
}

std::optional<bool> EnteredInCurrentPeriod(const QString& inDate) {
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  const std::optional<int> year = set.ReadYear();
  // Uncapped: with every period closed the current period is 13, and no card entered in it.
  const std::optional<int> period = year ? set.ReadCurrentRange(false) : std::nullopt;
  if (!period) return std::nullopt;
  return *period <= 12 && IsInPeriodMonth(inDate, *year, *period);
}

std::optional<std::vector<Row>> BuildRows(const ModGLInfo::CardList& cards, int fiscalYear, int currentPeriod) {
  std::vector<Row> rows;
  rows.reserve(cards.size());
  // A register holds thousands of cards on a handful of depreciation accounts: each full name is
  // looked up once per reload.
  QHash<QString, QString> fullNames;
  for (const ModGLInfo::CardPtr& card : cards) {
    if (!card || !IsListed(card->GDZCInDate, fiscalYear, currentPeriod)) continue;
    Row row;
    row.code = card->GDZCId;
    row.name = card->GDZCName;
    row.inDate = card->GDZCInDate;
    row.useMonth = card->UseMonth;
    row.value = Amount::Round(card->RZYZ);
    row.residualRate = card->YJJCZL + QLatin1Char('%');
    row.clean = CleanText(card->IsClean);
    auto found = fullNames.constFind(card->LJZJAccCode);
    if (found == fullNames.constEnd()) {
      // An account the chart could not be read for is not one it lacks.
      const std::optional<QString> fullName = ModAccount::ReadAccountFullName(card->LJZJAccCode);
      if (!fullName) return std::nullopt;
      found = fullNames.insert(card->LJZJAccCode, *fullName);
    }
    if (found->isEmpty()) {
      ModCommon::ShowMsg(QStringLiteral("固定资产清单：[") + card->GDZCName + QStringLiteral("] 的折旧科目：[") +
                         card->LJZJAccCode + QStringLiteral("] 设置出错！"));
    }
    row.depAccount = card->LJZJAccCode + QStringLiteral(" - ") + *found;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<Listing> Load(const QString& caption) {
  std::optional<ModGLInfo::CardList> cards = ModGLInfo::GetGLInfoColl();
  if (!cards) {
    ModCommon::ShowInternalError(caption);
    return std::nullopt;
  }
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  // Unread, the year or the period has been told: a list cut by a year or period the failure stood
  // in for would leave out cards the books hold.
  const std::optional<int> year = set.ReadYear();
  const std::optional<int> period = year ? set.ReadCurrentRange(true) : std::nullopt;
  if (!period) return std::nullopt;
  std::optional<std::vector<Row>> rows = BuildRows(*cards, *year, *period);
  if (!rows) {
    ModCommon::ShowInternalError(caption);
    return std::nullopt;
  }
  return Listing{std::move(*cards), *year, *period, std::move(*rows)};
}

void LayOutGrid(GridModel& grid) {
  grid.SetRowCount(0);
  grid.SetColumnCount(Col::Count);
  grid.SetColumnHeaderRows(1);
  grid.SetHeaderTexts(1, {QStringLiteral("固定资产编号"), QStringLiteral("固定资产名称"), QStringLiteral("入账日期"),
                          QStringLiteral("预计使用月份"), QStringLiteral("原值"), QStringLiteral("残值率"),
                          QStringLiteral("是否清理"), QStringLiteral("累计折旧科目")});
  // The headings are Chinese, two characters' width each: narrow columns are widened to hold
  // theirs, and the name gives up some room so that the whole row fits an ordinary window.
  const double widths[Col::Count] = {12, 22, 10.5, 12, 12, 8, 8.5, 26};
  for (int col = 1; col <= Col::Count; ++col) grid.SetColumnWidth(col, widths[col - 1]);
}

void FillGrid(GridModel& grid, const std::vector<Row>& rows) {
  grid.SetRedraw(false);
  const int count = int(rows.size());
  grid.SetRowCount(count);
  if (count > 0) {
    grid.SetNumberCells({1, Col::Value, count, Col::Value}, Grid::NumberFormat{2, -99999999.99, 99999999.99, true});
    grid.SetAlignment({1, Col::InDate, count, Col::UseMonth}, Grid::HAlign::Center);
    grid.SetAlignment({1, Col::ResidualRate, count, Col::ResidualRate}, Grid::HAlign::Center);
    grid.SetAlignment({1, Col::Clean, count, Col::Clean}, Grid::HAlign::Right);
  }
  for (int r = 0; r < count; ++r) {
    const Row& row = rows[size_t(r)];
    const int at = r + 1;
    grid.SetText(at, Col::Code, row.code);
    grid.SetText(at, Col::Name, row.name);
    grid.SetText(at, Col::InDate, row.inDate);
    grid.SetText(at, Col::UseMonth, QString::number(row.useMonth));
    grid.SetNumber(at, Col::Value, row.value);
    grid.SetText(at, Col::ResidualRate, row.residualRate);
    grid.SetText(at, Col::Clean, row.clean);
    grid.SetText(at, Col::DepAccount, row.depAccount);
  }
  if (count > 0) {
    for (int r = 2; r <= count; r += 2) grid.SetBackColor({r, 1, r, Col::Count}, kEvenRowColor);
    grid.SetBorder({1, 1, count, Col::Clean}, Grid::Edge::Left | Grid::Edge::Right, {Grid::LineStyle::Solid, 0});
    grid.SetLocked({1, 1, count, Col::Count}, true);
  }
  grid.SetRedraw(true);
  ModCommon::BlankZeroCells(grid);
}

QStringList GetExportHeader() {
  return {QStringLiteral("1:固定资产编号,1:固定资产名称,1:入账日期,1:预计使用月份,1:原值,1:残值率,1:是否清理,1:累计折旧科目")};
}

qint32 GetCardBillId(const QString& code) {
  const std::optional<CardVouchers> card = ReadCardVouchers(code);
  if (!card) return 0;
  return card->added != 0 ? card->added : card->cut;
}

std::optional<QString> DeleteRefusal(const QString& code) {
  const std::optional<DeletePlan> plan = PlanDelete(code);
  if (!plan) return std::nullopt;
  return plan->refusal;
}

CardDeletion DeleteCardWithBill(const QString& code) {
  // The card, its voucher's month and whether anything reverses the voucher are read inside the
  // write: another copy of the program may close the month or change the card in between.
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return {};
  const std::optional<DeletePlan> plan = PlanDelete(code);
  if (!plan) return {};
  if (!plan->refusal.isEmpty()) return {CardDeletion::Step::Refused, plan->refusal};
  Platform::StepDone("asset card delete checked");
  std::vector<DbStatement> batch;
  // A voucher someone else has deleted meanwhile leaves only the card to go.
  if (plan->voucher.found) {
    const StoredVoucher& voucher = plan->voucher;
    // A voucher without a date has its items in the open year's.
    QDate yearOf = voucher.date;
    if (!yearOf.isValid()) {
      const std::optional<int> year = ModAccountWrap::AccountWrap().ReadYear();
      if (!year) return {CardDeletion::Step::Told, {}};
      yearOf = QDate(*year, 1, 1);
    }
    batch = ModItemLedger::RemoveVoucherItems(voucher.id, yearOf);
    batch.push_back(ModBill::DeleteBillStatement(voucher.id));
    // The month's numbers stay 1..n, as after any other voucher delete.
    if (voucher.date.isValid()) {
      batch.push_back(ModBill::ShiftBillNoStatement(voucher.no, voucher.type, voucher.date, false));
    }
  }
  batch.emplace_back(QStringLiteral("DELETE FROM TBL_GLInfo WHERE GLI_GDZCId = ?"), DbParams{code});
  if (!Database::ExecuteBatch(batch) || !transaction.Commit()) return {};
  return {CardDeletion::Step::Deleted, {}};
}

}  // namespace ModAssetList
