#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <optional>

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
// Where a save puts the complete new workbook until the facts are committed:
// <set>.xlsx.<year>.new, by the open year, whose row the facts go to.
QString PendingWorkbookPath();
// Finishes a save that was stopped (killed, power cut) part way, so that the workbook and the
// set's row agree again: a new workbook the open year's save left beside the set that carries the facts the row holds
// was committed and takes the old one's place; any other one (unreadable, or its save never
// reached the commit) is removed, as are half-written files of the workbook writer.
void FinishInterruptedSave();
// Finishes an interrupted save, then copies the template workbook to the set's workbook when the
// set has none (never over an existing one) and makes it writable. False when there is neither.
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
// The date a picker on the date cell starts on: the cell's date, or today when it holds none.
QDate PickerStartDate(const QString& dateText);
// What a picked date puts into the date cell: "2009-03-01".
QString DateCellText(const QDate& date);

struct SheetCell {
  int row = 0;
  int col = 0;
};
// The first cell (row by row) whose text holds a character that a workbook cannot keep: a control
// character other than tab and line feed, or no character at all (an unpaired surrogate, U+FFFE,
// U+FFFF).
std::optional<SheetCell> UnstorableCell(const GridModel& grid);
// "第N行第M列含有不能保存的控制字符。"
QString UnstorableMessage(const SheetCell& cell);

// Whether a cell of the sheet holds a number when its text reads as one: the cells that take only
// digits and a point, the date apart.
bool IsNumberCell(int row, int col);

// Locks the caption cells (columns A, B and D of rows 2 to 23, A1 and A24) and unlocks the rest.
void LockCaptions(GridModel& grid);

// Saves the sheet: the fourteen facts into the set's TBL_ConCorInfo row and the whole grid into
// the workbook, both or neither. The complete new workbook is written beside the set first, the
// row is committed next and the new workbook renamed into place last; a save stopped in between is
// finished or undone by FinishInterruptedSave. A grid holding a character the workbook cannot keep
// is refused with UnstorableMessage and nothing is written. Shows "保存成功。" or why it failed;
// true on success.
bool Save(GridModel& grid);

}  // namespace ModCorSheet
