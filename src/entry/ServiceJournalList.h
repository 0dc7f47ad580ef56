#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "report/GridTypes.h"

class GridModel;

// The business journal list (流水帐) without its window: the months and businesses it offers, the
// records of one month of the fiscal year with their lines, and the grid that shows them, one row
// per line, every second record banded.
namespace ServiceJournalList {

// The entry of the business box that lists every business.
inline const QString kAllServices = QStringLiteral("所有业务");

// Columns of the grid, from 1.
inline constexpr int kColDate = 1;
inline constexpr int kColService = 2;
inline constexpr int kColText = 3;
inline constexpr int kColVoucherNo = 4;
inline constexpr int kColVoucherStatus = 5;
inline constexpr int kColMasterId = 6;  // hidden: the record's number on every line
inline constexpr int kColHideDate = 7;  // hidden: the record's date on every line

inline constexpr Grid::Rgb kBandColor = Grid::MakeRgb(192, 255, 192);
inline constexpr Grid::Rgb kButtonFace = Grid::MakeRgb(240, 240, 240);

// One record of the list with the texts of its lines in the order they were entered.
struct Record {
  qint32 id = 0;
  QDate date;
  QString exp;
  QStringList lines;
};

// The periods the month box offers: from the month of the set's start date up to the current
// period, never past 12.
std::vector<int> Months();
// The business box: kAllServices first, then every business definition's name once, by number.
// Nothing when the definitions cannot be read.
std::optional<QStringList> ServiceNames();

// A line's text: the text before the account, the account's name, the text after it and, for a
// line whose amount was typed, five blanks and the amount on its side.
QString LineText(const QString& frontDes, const QString& accountName, const QString& afterDes, int isDisplay,
                 int accJD, double debit, double credit);

// The records of the month of the fiscal year, all of them or those of one business (its name as
// the box shows it; kAllServices for all), by date and number. Nothing when they cannot be read.
std::optional<std::vector<Record>> Query(int month, const QString& service);

// The grid's columns: headers, widths, nothing editable, the two hidden columns.
void Prepare(GridModel& grid);
// One row per line; a record without lines takes no row but counts for the banding.
void Fill(GridModel& grid, const std::vector<Record>& records);
// Query and Fill. On a failure "程序发生内部错误！" is shown, the grid keeps no rows, and false.
bool Load(GridModel& grid, int month, const QString& service);

// Whether a record of this date may be opened for a change: not when its month is closed, which
// is said ("3月已经结账，不能修改3月的账目。").
bool MayChange(const QDate& date);

}  // namespace ServiceJournalList
