#include "accountsets/CorSheet.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "accountsets/AccountWrap.h"
#include "accountsets/TemplateFiles.h"
#include "data/Database.h"
#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/TextHelpers.h"
#include "report/GridModel.h"
#include "report/ModExcel.h"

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

}  // namespace

QString WorkbookPath() {
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  if (!wrap) return QString();
  return wrap->FullFolder() + QLatin1Char('/') + wrap->Named + QStringLiteral(".xlsx");
}

bool EnsureWorkbook() {
  const QString path = WorkbookPath();
  if (path.isEmpty()) return false;
  if (!QFileInfo::exists(path)) {
    const QString source = ModTemplateFiles::CommissionTemplatePath();
    if (!QFileInfo::exists(source) || !QFile::copy(source, path)) return false;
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
  DbParams values;
  QStringList sets;
  for (const Link& link : kLinks) {
    sets << QString::fromLatin1(link.column) + QStringLiteral("=?");
    values.push_back(grid.RawText(link.row, link.col).trimmed());
  }
  LockCaptions(grid);

  auto fail = [](const QString& why) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmWrapInfo.Save"), why));
    ModCommon::MsgBox(QStringLiteral("委托信息保存失败。"), Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
    return false;
  };
  DbConnection& db = Database::Connection();
  if (!db.EnsureOpen() || !db.Begin()) return fail(db.LastError());
  // The unit's row comes with the template; a file that lost it gets it back rather than the
  // facts going nowhere.
  bool ok = Database::ExecuteOn(QStringLiteral("INSERT INTO TBL_ConCorInfo(CON_Code) SELECT '0001' WHERE NOT EXISTS "
                                               "(SELECT 1 FROM TBL_ConCorInfo)"),
                                db) >= 0 &&
            Database::ExecuteOn(QStringLiteral("UPDATE TBL_ConCorInfo SET ") + sets.join(QLatin1Char(',')), db, values) > 0;
  QString why = ok ? QString() : Database::LastError();
  if (ok && !ModExcel::SaveGridAsWorkbook(grid, WorkbookPath(), QStringLiteral("Sheet1"), &why)) ok = false;
  if (!ok) {
    db.Rollback();
    return fail(why);
  }
  if (!db.Commit()) return fail(db.LastError());
  ModCommon::MsgBox(QStringLiteral("保存成功。"), Msg::OKOnly, QStringLiteral("提示信息"));
  return true;
}

}  // namespace ModCorSheet
