#include "accountsets/CorSheet.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "accountsets/AccountWrap.h"
#include "accountsets/TemplateFiles.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/TextHelpers.h"
#include "data/WorkNames.h"
#include "platform/Clock.h"
#include "platform/StepPoints.h"
#include "report/GridModel.h"
#include "report/ModExcel.h"
#include "report/WorkbookWriter.h"

namespace ModCorSheet {
namespace {

constexpr int C = 3;
constexpr int E = 5;

// The cells saved into TBL_ConCorInfo, in the order of the update.
struct Link {
  int row;
  int col;
  const char* column;
};
constexpr Link kLinks[] = {
    {1, C, "CON_CoName"},     {3, C, "CON_CoCorporation"}, {5, C, "CON_CoRegisterMoney"}, {8, C, "CON_CoRegisterAdress"},
    {6, C, "CON_CoSetUpDate"}, {2, E, "CON_CoCode"},        {15, E, "CON_CoRegNumber"},   {5, E, "CON_CoType"},
    {11, C, "CON_CoBank"},    {11, E, "CON_CoBankAdress"}, {10, C, "CON_CoFax"},          {10, E, "CON_CoPostCode"},
    {9, C, "CON_CoGetPerson"}, {9, E, "CON_CoGetAdress"},
};

bool Is(int row, int col, int r, int c) { return row == r && col == c; }

enum class Kind { Any, Phone, Fax, PostCode, Decimal };

// What may be typed into a cell, and how long its text may grow by typing: a character is refused
// once the text is longer than `limit`.
Kind KindOf(int row, int col, int* limit) {
  if (col == C && (row == 3 || row == 9 || row == 14 || row == 19)) {
    *limit = 15;
    return Kind::Phone;
  }
  if (Is(row, col, 10, C)) {
    *limit = 14;
    return Kind::Fax;
  }
  if (Is(row, col, 10, E)) {
    *limit = 5;  // six digits: a post code
    return Kind::PostCode;
  }
  if ((col == C && (row == 5 || row == 6)) || (col == E && (row == 3 || row == 6 || row == 7 || row == 14 || row == 19))) {
    *limit = 11;
    return Kind::Decimal;
  }
  *limit = -1;
  return Kind::Any;
}

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

const QString kSheetName = QStringLiteral("Sheet1");

// The fourteen facts as the grid holds them, in the order of kLinks.
QStringList FactsOf(const GridModel& grid) {
  QStringList facts;
  for (const Link& link : kLinks) facts << grid.RawText(link.row, link.col).trimmed();
  return facts;
}

// The fourteen facts of the set's row, empty texts for a missing row; nothing when the row cannot
// be read.
std::optional<QStringList> FactsOfRow() {
  QStringList columns;
  for (const Link& link : kLinks) columns << QString::fromLatin1(link.column);
  const auto rows = Database::GetRecordset(QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
                                           QStringLiteral(" FROM TBL_ConCorInfo"));
  if (!rows) return std::nullopt;
  QStringList facts;
  for (int i = 0; i < columns.size(); ++i) facts << (rows->RecordCount() > 0 ? rows->Value(0, i).ToString() : QString());
  return facts;
}

bool IsStorableText(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n')) return false;
    if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) return false;
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
    } else if (c.isSurrogate()) {
      return false;
    }
  }
  return true;
}

}  // namespace

QString WorkbookPath() {
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  if (!wrap) return QString();
  return wrap->FullFolder() + QLatin1Char('/') + wrap->Named + QStringLiteral(".xlsx");
}

QString PendingWorkbookPath() {
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  const QString path = WorkbookPath();
  // One workbook serves every year of the set, but each year file keeps its own facts: a save is
  // settled against the row of the year it was made in, never against another year's.
  return path.isEmpty() ? QString() : WorkNames::PendingWorkbook(path, wrap->Yeared);
}

void FinishInterruptedSave() {
  const QString path = WorkbookPath();
  if (path.isEmpty()) return;
  const QString pending = PendingWorkbookPath();
  WorkbookWriter::RemoveLeftovers(path);
  WorkbookWriter::RemoveLeftovers(pending);
  if (!QFileInfo::exists(pending)) return;
  // The save commits the facts after the new workbook is complete, so a readable new workbook
  // whose facts are the row's belongs to a committed save; one that cannot be read, or whose facts
  // the row does not hold, was stopped before the commit and is not wanted.
  const std::optional<QStringList> row = FactsOfRow();
  if (!row) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmWrapInfo.Load"), Database::LastError()));
    return;  // without the row nothing can be decided; the file waits for the next opening
  }
  // The workbook serves every year: one saved from another year after this one was left is newer,
  // and an older save must not come back over it.
  const QFileInfo current(path);
  if (current.exists() && current.lastModified() > QFileInfo(pending).lastModified()) {
    QFile::remove(pending);
    return;
  }
  GridModel saved;
  QString why;
  if (ModExcel::LoadWorkbookSheet(pending, 0, saved, &why) && FactsOf(saved) == *row) {
    // A rename that fails now is tried again at the next opening; the file is the only copy.
    if (!WorkbookWriter::MoveIntoPlace(pending, path, &why)) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmWrapInfo.Load"), why));
    }
    return;
  }
  QFile::remove(pending);
}

bool EnsureWorkbook() {
  const QString path = WorkbookPath();
  if (path.isEmpty()) return false;
  FinishInterruptedSave();
  if (!QFileInfo::exists(path)) {
    const QString source = ModTemplateFiles::CommissionTemplatePath();
    // Whole or not at all: a half copy would be taken for the set's workbook at the next opening.
    if (!QFileInfo::exists(source) || !ModCommon::CopyWholeWritable(source, path)) return false;
  }
  ModCommon::SetFileAttr(path, ModCommon::FileAttr::Normal);
  return true;
}

bool Load(GridModel& grid, QString* error) {
  const bool ok = ModExcel::LoadWorkbookSheet(WorkbookPath(), 0, grid, error);
  grid.SetColumnCount(kColumns);
  grid.SetRowCount(kRows);
  return ok;
}

bool AcceptsChar(int row, int col, const QString& text, QChar typed, bool pasteMark) {
  const bool backspace = typed == kBackspace;
  if (!backspace && (typed == QLatin1Char('\'') || text.trimmed().size() > 29)) return false;
  if (pasteMark) return false;
  int limit = -1;
  switch (KindOf(row, col, &limit)) {
    case Kind::Any:
      return true;
    case Kind::Phone:
    case Kind::Fax:
      if (!backspace && !IsDigit(typed) && typed != QLatin1Char('-')) return false;
      break;
    case Kind::PostCode:
      if (!backspace && !IsDigit(typed)) return false;
      break;
    case Kind::Decimal: {
      // The date cell takes the dashes its own message asks for.
      const bool dash = Is(row, col, kDateRow, kDateCol) && typed == QLatin1Char('-');
      if (!backspace && !IsDigit(typed) && typed != QLatin1Char('.') && !dash) return false;
      break;
    }
  }
  return backspace || text.size() <= limit;
}

QString CutText(int row, int col, const QString& text) {
  if (Is(row, col, 1, C)) return text.left(15);
  static constexpr std::pair<int, int> kFifty[] = {{3, C},  {5, C}, {8, C},  {9, C},  {10, C}, {11, C},
                                                   {2, E},  {5, E}, {9, E},  {10, E}, {11, E}, {15, E}};
  for (const auto& [r, c] : kFifty) {
    if (Is(row, col, r, c)) return text.left(50);
  }
  return text;
}

bool IsDateAccepted(const QString& dateText, bool cursorOnDate) {
  const QString date = dateText.trimmed();
  if (date.isEmpty()) return !cursorOnDate;
  return ModCommon::IsDateText(date);
}

std::optional<SheetCell> UnstorableCell(const GridModel& grid) {
  for (int row = 1; row <= grid.RowCount(); ++row) {
    for (int col = 1; col <= grid.ColumnCount(); ++col) {
      if (!IsStorableText(grid.RawText(row, col))) return SheetCell{row, col};
    }
  }
  return std::nullopt;
}

QString UnstorableMessage(const SheetCell& cell) {
  return QStringLiteral("第%1行第%2列含有不能保存的控制字符。").arg(cell.row).arg(cell.col);
}

bool IsNumberCell(int row, int col) {
  int limit = -1;
  return KindOf(row, col, &limit) == Kind::Decimal && !Is(row, col, kDateRow, kDateCol);
}

QDate PickerStartDate(const QString& dateText) {
  return DateText::ParseDate(dateText.trimmed()).value_or(Platform::Today());
}

QString DateCellText(const QDate& date) { return DateText::Iso(date); }

void LockCaptions(GridModel& grid) {
  const int rows = grid.RowCount();
  const int cols = grid.ColumnCount();
  if (rows < 1 || cols < 1) return;
  grid.SetLocked({1, 1, rows, cols}, false);
  for (int col : {1, 2, 4}) {
    if (col <= cols && rows >= 3) grid.SetLocked({2, col, std::min(23, rows - 1), col}, true);
  }
  grid.SetLocked(Grid::CellRange::Cell(1, 1), true);
  if (rows >= kRows) grid.SetLocked(Grid::CellRange::Cell(kRows, 1), true);
}

bool Save(GridModel& grid) {
  if (const std::optional<SheetCell> cell = UnstorableCell(grid)) {
    ModCommon::MsgBox(UnstorableMessage(*cell), Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
    return false;
  }
  DbParams values;
  QStringList sets;
  for (const Link& link : kLinks) sets << QString::fromLatin1(link.column) + QStringLiteral("=?");
  for (const QString& fact : FactsOf(grid)) values.push_back(fact);
  LockCaptions(grid);

  auto fail = [](const QString& why) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmWrapInfo.Save"), why));
    ModCommon::MsgBox(QStringLiteral("委托信息保存失败。"), Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
    return false;
  };
  // A new workbook left over from an earlier stopped save must not be taken for this one's.
  FinishInterruptedSave();
  const QString pending = PendingWorkbookPath();
  QString why;
  if (!ModExcel::SaveGridAsWorkbook(grid, pending, kSheetName, &why, IsNumberCell)) return fail(why);
  Platform::StepDone("unit sheet: new workbook beside the set");

  DbConnection& db = Database::Connection();
  if (!db.EnsureOpen() || !db.Begin()) {
    why = db.LastError();
    QFile::remove(pending);
    return fail(why);
  }
  // The unit's row comes with the template; a file that lost it gets it back rather than the
  // facts going nowhere.
  const bool written =
      Database::ExecuteOn(QStringLiteral("INSERT INTO TBL_ConCorInfo(CON_Code) SELECT '0001' WHERE NOT EXISTS "
                                         "(SELECT 1 FROM TBL_ConCorInfo)"),
                          db) >= 0 &&
      Database::ExecuteOn(QStringLiteral("UPDATE TBL_ConCorInfo SET ") + sets.join(QLatin1Char(',')), db, values) > 0;
  if (!written) {
    why = Database::LastError();
    db.Rollback();
    QFile::remove(pending);
    return fail(why);
  }
  if (!db.Commit()) {
    why = db.LastError();
    // Whether the commit took effect is for the row to say, once nothing of it is left open: the
    // new workbook follows it or goes.
    db.Rollback();
    FinishInterruptedSave();
    return fail(why);
  }
  Platform::StepDone("unit sheet: facts committed");

  // Should the rename fail, the next opening of the sheet puts the new workbook in place.
  if (!WorkbookWriter::MoveIntoPlace(pending, WorkbookPath(), &why)) return fail(why);
  Platform::StepDone("unit sheet: new workbook in place");
  ModCommon::MsgBox(QStringLiteral("保存成功。"), Msg::OKOnly, QStringLiteral("提示信息"));
  return true;
}

}  // namespace ModCorSheet
