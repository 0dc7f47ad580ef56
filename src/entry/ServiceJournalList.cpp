/*
 * Gathers one month's business records and lays them out in a grid. Load passes what Query returns
 * on to Fill. Query takes its date limits from MonthRange and has LineText compose the text of
 * each line, so Fill only places finished texts. Prepare sets the columns Fill writes into and so
 * comes first. Nothing is kept here between calls: the year and the closed months come from the
 * account set, and the list itself lives in the grid passed in.
 */
#include "entry/ServiceJournalList.h"

#include <algorithm>

#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/VbFormat.h"
#include "entry/Service.h"
#include "opening/OpeningPeriod.h"
#include "report/GridModel.h"

namespace ServiceJournalList {
namespace {

using Grid::CellRange;

const QString kAmountPattern = QStringLiteral("###,###,###,###,###.00");

// The fiscal year's month as the range of date texts [first day, first day of the next month).
std::optional<std::pair<QDate, QDate>> MonthRange(int month) {
  bool ok = false;
  const int year = ModAccountWrap::AccountWrap().GetYear().trimmed().toInt(&ok);
  const QDate first(ok ? year : 0, month, 1);
  // A month outside 1 to 12 makes an invalid QDate, so it ends here just like a year text that is
  // no number.
  if (!ok || !first.isValid()) return std::nullopt;
  // The open end needs no month length and no special case for December: year 2024, month 12 gives
  // 2024-12-01 and 2025-01-01.
  return std::make_pair(first, first.addMonths(1));
}

}  // namespace

std::vector<int> Months() {
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  const int start = Opening::FirstBookMonth();
  // A current period of 13 is cut to 12. With a start month of 3 and a period of 5 the list is 3,
  // 4, 5; a start after the last month leaves it empty.
  const int last = std::min(set.GetCurrentRange(false), 12);
  std::vector<int> months;
  for (int month = start; month <= last; ++month) months.push_back(month);
  return months;
}

std::optional<QStringList> ServiceNames() {
  const std::optional<std::vector<ModService::ServiceListRow>> services = ModService::GetServiceList();
  if (!services) return std::nullopt;
  // Put in before the loop, so a business that bears this very name is not offered a second time.
  QStringList names{kAllServices};
  // Two businesses of one name list the same records: the name is offered once.
  for (const ModService::ServiceListRow& service : *services) {
    if (!names.contains(service.content)) names << service.content;
  }
  return names;
}

QString LineText(const QString& frontDes, const QString& accountName, const QString& afterDes, int isDisplay,
                 int accJD, double debit, double credit) {
  QString text = frontDes + accountName + afterDes;
  // A balancing line (2) ends after its texts, and so does a line whose side is neither 1 nor 2.
  // With side 1, debit 100 and credit 0, the debit is the amount shown.
  if (isDisplay == 1 && (accJD == 1 || accJD == 2)) {
    text += QStringLiteral("     ") + ModFormat::FormatNumber(accJD == 1 ? debit : credit, kAmountPattern);
  }
  return text;
}

std::optional<std::vector<Record>> Query(int month, const QString& service) {
  const std::optional<std::pair<QDate, QDate>> range = MonthRange(month);
  if (!range) return std::nullopt;
  // One query for the month: records with their lines in entry order, each line with its
  // account's name (empty when the chart no longer holds the code).
  QString sql = QStringLiteral(
      "SELECT m.SVM_MasterId, m.SVM_EnterDate, m.SVM_Exp, d.ID, d.SVD_FrontDes, d.SVD_AfterDes, d.SVD_DebitAmount, "
      "d.SVD_CreditAmount, d.SVD_AccJD, d.SVD_IsDisplay, "
      "(SELECT a.ACC_Name FROM TBL_Account a WHERE a.ACC_Code = d.SVD_AccCode) "
      "FROM TBL_ServiceMaster m LEFT JOIN TBL_ServiceDetail d ON d.SVD_MasterId = m.SVM_MasterId "
      "WHERE m.SVM_EnterDate >= ? AND m.SVM_EnterDate < ? ");
  // The values are bound by position: the two dates first, then the business name if its condition
  // is added below.
  DbParams params{DbValue(range->first), DbValue(range->second)};
  if (service != kAllServices) {
    sql += QStringLiteral("AND m.SVM_Exp = ? ");
    params.push_back(service);
  }
  // The loop below compares a row only with the last record, so the rows of one record must arrive
  // together; d.ID then puts its lines in entry order.
  sql += QStringLiteral("ORDER BY m.SVM_EnterDate, m.SVM_MasterId, d.ID");
  const std::optional<Recordset> rows = Database::GetRecordset(sql, params);
  if (!rows) return std::nullopt;

  std::vector<Record> records;
  for (int r = 0; r < rows->RecordCount(); ++r) {
    const qint32 id = qint32(rows->Value(r, 0).ToInt64());
    // Rows with the numbers 7, 7, 9 become two records, the first with two lines.
    if (records.empty() || records.back().id != id) {
      records.push_back({id, rows->Value(r, 1).ToDate(), rows->Value(r, 2).ToString(), {}});
    }
    // The left join leaves d.ID null here. The record was pushed above and stays in the result
    // with no lines, which Fill relies on for its count.
    if (!rows->Value(r, 3).HasValue()) continue;  // a record without lines
    // These indexes follow the select list; a column inserted in the middle of it shifts them.
    records.back().lines << LineText(rows->Value(r, 4).ToString(), rows->Value(r, 10).ToString(),
                                     rows->Value(r, 5).ToString(), rows->Value(r, 9).ToInt(),
                                     rows->Value(r, 8).ToInt(), rows->Value(r, 6).ToDouble(),
                                     rows->Value(r, 7).ToDouble());
  }
  return records;
}

void Prepare(GridModel& grid) {
  grid.SetColumnCount(kColHideDate);
  grid.SetColumnHeaderRows(1);
  grid.SetHeaderTexts(1, {QStringLiteral("日期"), QStringLiteral("业务"), QStringLiteral("业务说明"),
                          QStringLiteral("凭证号"), QStringLiteral("凭证状态"), QStringLiteral("MasterID"),
                          QStringLiteral("HideDate")});
  grid.SetColumnWidth(kColDate, 10);
  grid.SetColumnWidth(kColService, 31.25);
  grid.SetColumnWidth(kColText, 33.75);
  grid.SetColumnWidth(kColVoucherNo, 6.87);
  // A list, not a sheet: nothing in it is typed into, whatever the selection mode.
  grid.SetLocked(CellRange::Columns(kColDate, kColHideDate), true);
  grid.SetColumnHidden(kColMasterId, true);
  grid.SetColumnHidden(kColHideDate, true);
}

void Fill(GridModel& grid, const std::vector<Record>& records) {
  grid.SetRedraw(false);
  grid.SetRowCount(0);
  int total = 0;
  // Counted ahead so that the grid gets its final size once; the row counter below ends at this
  // total.
  for (const Record& record : records) total += int(record.lines.size());
  grid.SetRowCount(total);
  int row = 0;
  int counted = 0;
  for (const Record& record : records) {
    // Raised before the skip: if the second of three records has no lines, the third still counts
    // as third and gets no band.
    ++counted;
    if (record.lines.isEmpty()) continue;
    const QString date = record.date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString id = QString::number(record.id);
    const int first = row + 1;
    for (const QString& line : record.lines) {
      ++row;
      if (row == first) {
        grid.SetText(row, kColDate, date);
        grid.SetText(row, kColService, record.exp);
      }
      grid.SetText(row, kColText, line);
      // Number and date go on every row, though the visible date and business stand only on the
      // first, so any row leads back to its record.
      grid.SetText(row, kColMasterId, id);
      grid.SetText(row, kColHideDate, date);
    }
    if (counted % 2 == 0) {
      // After a first record of two lines, a second one of three fills rows 3 to 5, and the band
      // covers exactly these.
      const CellRange band = CellRange::Block(first, kColDate, row, kColText);
      grid.SetBackColor(band, kBandColor);
      grid.SetBorder(band, Grid::Edge::Top, {Grid::LineStyle::Solid, kBandColor});
    }
  }
  // Without lines there is no row 1 for the block to start at.
  if (total > 0) {
    grid.SetBorder(CellRange::Block(1, kColDate, total, kColText), Grid::Edge::Right,
                   {Grid::LineStyle::Solid, kButtonFace});
  }
  grid.SetRedraw(true);
  grid.BlankZeroNumberCells();
}

bool Load(GridModel& grid, int month, const QString& service) {
  const std::optional<std::vector<Record>> records = Query(month, service);
  // No value means the read failed; a month without records is an empty vector and counts as
  // success. The grid is emptied before the message so that it does not go on showing the month
  // listed before.
  if (!records) {
    Fill(grid, {});
    ModCommon::ShowInternalError();
    return false;
  }
  Fill(grid, *records);
  return true;
}

bool MayChange(const QDate& date) {
  if (!date.isValid()) return false;
  // Only the month is looked up, not the year, which fits the records from Query, as they all lie
  // in the fiscal year.
  const int month = date.month();
  // An unread period is no open one: its failure has been shown, and nothing is changed.
  const std::optional<bool> closed = ModAccountWrap::AccountWrap().ReadRangeClosed(month);
  if (!closed) return false;
  if (!*closed) return true;
  const QString m = QString::number(month);
  ModCommon::ShowMsg(m + QStringLiteral("月已经结账，不能修改") + m + QStringLiteral("月的账目。"),
                     Msg::OKOnly | Msg::Exclamation);
  return false;
}

}  // namespace ServiceJournalList
