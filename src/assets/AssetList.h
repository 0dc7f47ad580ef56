#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "assets/GLInfo.h"

class GridModel;

// The asset list: the cards on the books by the current period as the list's eight columns, the
// rules its buttons apply to a row's entry date, and the delete of a card entered in the current
// period together with its voucher.
namespace ModAssetList {

namespace Col {
inline constexpr int Code = 1, Name = 2, InDate = 3, UseMonth = 4, Value = 5, ResidualRate = 6, Clean = 7,
                     DepAccount = 8, Count = 8;
}

inline const QString kCleaned = QStringLiteral("已清理");
inline const QString kNotCleaned = QStringLiteral("未清理");

// One listed card as the row shows it.
struct Row {
  QString code;
  QString name;
  QString inDate;
  int useMonth = 0;
  double value = 0;
  QString residualRate;  // the stored rate followed by "%"
  QString clean;         // 未清理, 已清理, or empty for any other flag
  QString depAccount;    // "<code> - <full name>"
};

// A date text's year and month ("2009-03-15", also unpadded "2009-3-5"); 0 and 0 when it has none.
struct YearMonth {
  int year = 0;
  int month = 0;
};
YearMonth ReadYearMonth(const QString& dateText);

// A card is listed when it entered the books in an earlier year, or in this year's current period
// or before.
bool IsListed(const QString& inDate, int fiscalYear, int currentPeriod);
// The entry date lies in the calendar month of the period's first day (the dispose refusal).
bool IsInPeriodMonth(const QString& inDate, int fiscalYear, int period);
// Whether a card that entered the books on `inDate` did so in the open year's current period (with
// every period closed, in none): such a card may be deleted and may not be disposed of. Nothing
// after a failed read of the year or the period was shown.
std::optional<bool> EnteredInCurrentPeriod(const QString& inDate);

// The rows of the cards listed, in the cards' order. A card whose depreciation account the chart
// lacks is listed with "<code> - " and reported, one "固定资产清单：[<name>] 的折旧科目：[<code>]
// 设置出错！" per card. Nothing, untold, when the chart could not be read: an account the damage
// hides is not one the chart lacks.
std::optional<std::vector<Row>> BuildRows(const ModGLInfo::CardList& cards, int fiscalYear, int currentPeriod);

// What the list shows: the register, the open year and its current period, and the rows built on
// them. Nothing when any of them could not be read, which has been told (the year's damage with
// its remedy; any other failure as the internal error under `caption`).
struct Listing {
  ModGLInfo::CardList cards;
  int fiscalYear = 0;
  int currentPeriod = 12;
  std::vector<Row> rows;
};
std::optional<Listing> Load(const QString& caption);

// The eight column headings and widths; no rows.
void LayOutGrid(GridModel& grid);
// Writes the rows below the headings: alignments, the even rows' colour, the column lines, every
// cell locked, and zero amounts blank.
void FillGrid(GridModel& grid, const std::vector<Row>& rows);

// The export's one header row: eight single cells.
QStringList GetExportHeader();

// The card's acquisition voucher id, else its disposal voucher id; 0 when it has neither, or
// when the card cannot be read.
qint32 GetCardBillId(const QString& code);

// Why the card may not be deleted: "" when it may; "该固定资产已清理，不能删除。" once it has been
// disposed of (its disposal voucher would outlive it); "该固定资产由上年结转，其原值和累计折旧已计入年初
// 余额，不能删除。" for a card carried in from the year before, or in a started set on file from before
// the start (the openings keep it);
// "该固定资产已在2009年4期计提折旧，不能删除。请先删除2009年4期的计提折旧凭证。" while runs of the year
// have charged it (their vouchers keep the charges in 1502), each such period named; the reversal refusal ("凭证[记账-005]已被冲销，
// 请先删除冲销凭证。") while a reversing voucher negates its acquisition voucher;
// "该固定资产的凭证所在期间已结账，不能删除。" once that voucher's month is closed. Nothing when the card
// or its voucher cannot be read.
std::optional<QString> DeleteRefusal(const QString& code);

// Deletes the card and its acquisition voucher (header, lines, current-account item rows, the
// number gap closed) in one transaction: all of it or nothing. The card is judged as DeleteRefusal
// judges it inside that transaction, where no other copy of the program can dispose of it, reverse
// its voucher or close its month before the delete: a card the books came to need since the
// window asked is Refused, with the refusal (not shown); Failed when a read or a write failed (the
// last database failure says why); Told when a question about the open set failed, which has shown
// the internal-error message. Nothing is written unless Deleted; nothing else is shown.
struct CardDeletion {
  enum class Step { Deleted, Refused, Failed, Told };
  Step step = Step::Failed;
  QString refusal;
  bool Deleted() const { return step == Step::Deleted; }
};
CardDeletion DeleteCardWithBill(const QString& code);

}  // namespace ModAssetList
