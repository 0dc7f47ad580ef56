#pragma once

#include <QString>
#include <QStringList>

#include "opening/OpeningSheets.h"

// What the opening-balance window hands the workbook export and the print preview for the sheet
// it shows: titles, the header line, the period line and the page settings.
namespace Opening {

// "科目初始余额表（人民币）" for the first currency whatever its name, "科目初始余额表（<sheet>）"
// for another currency, and the fixed names of the other sheets.
QString OutputTitle(SheetKind kind, const QString& sheetName);

// The export's one header line: one "1:" cell per exported column; a January start leaves the
// cumulative columns out.
QStringList ExportHeader(SheetKind kind, bool januaryStart);

// "会计期间：2009年5期": the fiscal year and the start month without a leading zero.
QString PeriodLine(const QString& year, int startMonth);

// The print header codes: the title centred in a large font, the period line, and the set's name
// at the left with "单位：元" at the right.
QString PrintHeader(const QString& title, const QString& year, int startMonth, const QString& setName);

// Margins in inches and the orientation (0 the printer's default, 1 portrait, 2 landscape).
struct PrintPage {
  double top = 0.4;
  double left = 0.25;
  double right = 0.2;
  double bottom = 0.8;
  int orientation = 0;
};
PrintPage PrintPageOf(SheetKind kind);

}  // namespace Opening
