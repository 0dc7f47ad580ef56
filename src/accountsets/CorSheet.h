#pragma once

#include <QChar>
#include <QString>

class GridModel;

// The entrusting unit's sheet: the open set's workbook <set>.xlsx shown in a 5 x 24 grid, whose
// value cells in columns C and E carry the unit's facts. The rules of typing into it and of saving
// it live here; the window only routes the grid's events.
namespace ModCorSheet {

inline constexpr int kColumns = 5;
inline constexpr int kRows = 24;
// The date cell, C6.
inline constexpr int kDateRow = 6;
inline constexpr int kDateCol = 3;

// <p>/DB/<set>/<set>.xlsx of the open set.
QString WorkbookPath();
// Copies the template workbook to the set's workbook when the set has none (never over an existing
// one) and makes it writable. False when there is neither.
bool EnsureWorkbook();
// Reads the workbook's first sheet into the grid, sized 5 x 24. False when it cannot be read.
bool Load(GridModel& grid, QString* error = nullptr);

// The Backspace character as the grid reports it.
inline constexpr QChar kBackspace = QChar(0x08);
// Whether a typed character may go into the cell (row, col) that holds `text`. While the paste
// mark is set (Ctrl+V went down) nothing is typed.
bool AcceptsChar(int row, int col, const QString& text, QChar typed, bool pasteMark);
// The text a cell keeps when the cursor leaves it (the longest texts its column takes).
QString CutText(int row, int col, const QString& text);

// The date check of a save on the trimmed text of C6: an empty date passes unless the cursor is on
// it; anything else must read as a date.
bool IsDateAccepted(const QString& dateText, bool cursorOnDate);
inline const QString kDateMessage = QStringLiteral("日期输入格式请参照YYYY-MM-DD或双击左键选取");

// Locks the caption cells (columns A, B and D of rows 2 to 23, A1 and A24) and unlocks the rest.
void LockCaptions(GridModel& grid);

// Saves the sheet: the fourteen facts into the set's TBL_ConCorInfo row and the whole grid into
// the workbook, both or neither (the old workbook stays whole until the new one is complete).
// Shows "保存成功。" or why it failed; true on success.
bool Save(GridModel& grid);

}  // namespace ModCorSheet
