#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class GridModel;

// The road from a report grid to a spreadsheet workbook, and from a stored workbook back to the
// user's spreadsheet program.
namespace ModExcel {

// One cell or merged block of the header block of an exported sheet (sheet rows and columns
// from 1).
struct HeaderCell {
  int row = 0;
  int col = 0;
  int rowCount = 1;
  int colCount = 1;
  QString text;

  bool operator==(const HeaderCell&) const = default;
};

// Reads the header description: string k describes sheet row 4 + k; its items, separated by
// ",", describe columns 1, 2, ... Items: "" nothing; "1:text" one cell; "Rn:text" the cell and
// the n cells below it merged; "Cn:text" the cell and the n cells to its right merged (the
// letter in either case). The text is what stands between the first and a second ":". Items of
// any other form are skipped. Nothing, with the reason in *error, when an item of the "1", "R" or
// "C" form lacks its ":" or its count.
std::optional<std::vector<HeaderCell>> ParseHeaderSpec(const QStringList& header, QString* error = nullptr);

// The file name offered when a report is exported: the title (without characters a file name
// must not carry) and today's date, "科目余额表_20090331.xlsx".
QString SuggestedFileName(const QString& title);

// Writes the report sheet to `path`:
//   row 1 the title (merged over columns 1..cols, bold, 16 points, centred), row 2 the subtitle
//   (bold, 9, centred), row 3 "企业名称：" and the open account set's name (bold, 9, left);
//   rows 4.. the header block (bold, 9, centred, thin borders; merged as the description says);
//   under the header block (and under as many rows as the grid keeps column headers, whichever
//   reaches further), `rows` grid rows from `firstRow` on,
//   columns 1..cols: number cells as numbers, everything else as the text the grid shows, size 9
//   with thin borders. A number cell keeps the decimals and thousands separator the grid shows it
//   with, negatives in red ("#,##0.0000;[Red]-#,##0.0000", "0;[Red]-0"). A column holding number
//   cells is right-aligned and formatted as its first number cell; the other columns are text
//   columns ("@"). Widths are fitted to the texts. False, with the reason in *error, when the
//   file could not be written; an existing file is then left as it was.
bool WriteReportWorkbook(const QString& path, int rows, int cols, const QString& title, const QString& subtitle,
                         const QStringList& header, const GridModel& grid, int firstRow = 1,
                         QString* error = nullptr);

struct ExportResult {
  enum class Outcome {
    Opened,     // written and handed to the desktop's spreadsheet program
    Saved,      // written; no program could open it (the user was told where it is)
    Cancelled,  // the user chose no file
    Failed,     // nothing written; the user was told why
  };
  Outcome outcome = Outcome::Failed;
  QString path;
};

// "复制数据到Excel": asks for a file name (suggested from the title and date), writes the report
// sheet there and opens it with the desktop's spreadsheet program. A name typed without ".xlsx"
// gets it; when a file of that name exists the user is asked "文件“<name>.xlsx”已存在，是否覆盖？"
// first, and No cancels. Every outcome but success and cancelling is reported to the user.
ExportResult ExportGrid(int rows, int cols, const QString& title, const QString& subtitle, const QStringList& header,
                        const GridModel& grid, int firstRow = 1);

// Copies a stored workbook to a new file in the temporary folder, named by the current time
// ("20090331102030.xlsx", with "_2", "_3" ... when that name is taken), and opens the copy, so that
// the stored file is never opened or locked. When no program can open it, the user is asked where
// to keep a copy (`suggestedName` in the documents folder is offered; a name without the suffix
// is asked about as in ExportGrid) and told where it went.
// True when the copy was opened or kept; false, after telling the user why, when the file is
// missing or cannot be copied, no program opens it, or the user chose no place.
bool OpenWorkbookCopy(const QString& path, const QString& suggestedName = QString());

// Which text cells hold a number typed as text; see SaveGridAsWorkbook.
using NumberTextCells = std::function<bool(int row, int col)>;

// The number a text cell stands for when its text is a plain decimal that a number cell would
// show the same way ("500", "1200.50"; not "007", "1e3", "-5", " 5" or "1,000"), and the decimals
// it shows.
struct NumberText {
  double value = 0;
  int decimals = 0;
};
std::optional<NumberText> ReadNumberText(const QString& text);

// Writes the whole grid as a workbook with one sheet: texts, numbers, merged spans, fonts,
// colours, borders, alignment, column widths and row heights. Number cells become numbers; so do
// the text cells `numberText` names whose text reads as a number (ReadNumberText), shown with the
// decimals they were typed with. The old file is replaced only when the new one was written
// completely.
bool SaveGridAsWorkbook(const GridModel& grid, const QString& path, const QString& sheetName = QStringLiteral("Sheet1"),
                        QString* error = nullptr, const NumberTextCells& numberText = {});

// Replaces the grid's content with a sheet of a workbook (from 0): its cells, merged ranges,
// column widths, bold and sized fonts and alignment. Numbers come in as the text their number
// format shows ("0.00": "1200.50"), or as stored under any format this reader does not apply.
// False, with the reason in *error and the grid untouched, when the file cannot be read or the
// sheet reaches past 1000 rows or 256 columns or holds more than 1000 merged ranges.
bool LoadWorkbookSheet(const QString& path, int sheetIndex, GridModel& grid, QString* error = nullptr);

// Where the company name that heads a report sheet is read: the open set's. The sets lie above
// the grid layer and hand it in when a set is first made current; until then sheets carry none.
using CompanyNameSource = std::function<QString()>;
void SetCompanyNameSource(CompanyNameSource source);

}  // namespace ModExcel
