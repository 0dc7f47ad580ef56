#pragma once

#include <QString>
#include <QStringList>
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
//   from row 4 + the grid's column-header row count, `rows` grid rows from `firstRow` on,
//   columns 1..cols: number cells as numbers, everything else as the text the grid shows, size 9
//   with thin borders. A column holding number cells is right-aligned and formatted
//   "#,##0.00;[Red]-#,##0.00"; the other columns are text columns ("@"). Widths are fitted to the
//   texts. False, with the reason in *error, when the file could not be written; an existing file
//   is then left as it was.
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
// sheet there and opens it with the desktop's spreadsheet program. Every outcome but success and
// cancelling is reported to the user.
ExportResult ExportGrid(int rows, int cols, const QString& title, const QString& subtitle, const QStringList& header,
                        const GridModel& grid, int firstRow = 1);

// Copies a stored workbook to a new file in the temporary folder, named by the current time
// ("20090331102030.xlsx", with "_2", "_3" ... when that name is taken), and opens the copy, so that
// the stored file is never opened or locked. False, after telling the user why, when the file is
// missing, cannot be copied or no program can open it.
bool OpenWorkbookCopy(const QString& path);

// Writes the whole grid as a workbook with one sheet: texts, numbers, merged spans, fonts,
// colours, borders, alignment, column widths and row heights. The old file is replaced only when
// the new one was written completely.
bool SaveGridAsWorkbook(const GridModel& grid, const QString& path, const QString& sheetName = QStringLiteral("Sheet1"),
                        QString* error = nullptr);

// Replaces the grid's content with a sheet of a workbook (from 0): its cells, merged ranges,
// column widths, bold and sized fonts and alignment.
bool LoadWorkbookSheet(const QString& path, int sheetIndex, GridModel& grid, QString* error = nullptr);

}  // namespace ModExcel
