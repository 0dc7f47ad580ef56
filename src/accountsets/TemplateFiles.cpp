/*
 * Fills gaps in the template folder at the path level: a file that exists is left as it is,
 * whatever its content. The folder is derived from the template database's path, so the workbook
 * and the industry documents follow that database. Prepare makes the folders first, then the
 * workbook from the caption table, then the documents in code order, and carries on after a
 * failure to report it at the end.
 */
#include "accountsets/TemplateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "data/FileHelpers.h"
#include "data/ProgramFolder.h"
#include "report/WorkbookWriter.h"

namespace ModTemplateFiles {
namespace {

QString TemplateFolder() { return QFileInfo(ProgramFolder::TemplateDbPath()).path(); }

// The entrusting-unit sheet: captions in columns B and D, values beside them in C and E.
struct Caption {
  const char* cell;
  const char* text;
};
constexpr Caption kCaptions[] = {
    {"A1", "基本信息"},   {"B1", "单位名称："},   {"D2", "机构代码："},     {"B3", "法人、电话："},
    {"D3", "从业人数："}, {"B5", "注册资金："},   {"D5", "企业类型："},     {"B6", "成立日期："},
    {"D6", "注册资本："}, {"D7", "实收资本："},   {"A8", "联系信息"},       {"B8", "注册地址："},
    {"B9", "取票人、电话："}, {"D9", "取票地址："}, {"B10", "传    真："},  {"D10", "邮    编："},
    {"B11", "银行、帐号："}, {"D11", "银行地址："}, {"A13", "税务信息"},     {"B14", "办税人、电话："},
    {"D14", "月均收入："}, {"D15", "税    号："},   {"B19", "联系人、电话："}, {"D19", "月均凭证数："},
};
// The note under the sheet reads across all five columns.
constexpr const char* kNote = "填写说明：C、E 列填写内容，其余单元格请勿修改。";
constexpr int kNoteRow = 24;

bool WriteCommission(const QString& path) {
  WorkbookWriter book(path);
  if (!book.IsOpen() || !book.AddSheet(QStringLiteral("Sheet1"))) return false;
  const WorkbookWriter::Look plain;
  WorkbookWriter::Look heading;
  heading.bold = true;
  const double widths[] = {12, 16, 30, 14, 30};
  for (int col = 1; col <= 5; ++col) book.SetColumn(col, widths[col - 1], plain);
  for (const Caption& caption : kCaptions) {
    const QByteArray cell(caption.cell);
    // Splits a cell name into numbers counted from 1: "B10" gives column 2, row 10. Just one
    // column letter is read, so a caption beyond column Z would go wrong.
    const int col = cell.at(0) - 'A' + 1;
    book.WriteText(cell.mid(1).toInt(), col, QString::fromUtf8(caption.text), col == 1 ? heading : plain);
  }
  book.Merge(Grid::CellRange::Block(kNoteRow, 1, kNoteRow, 5), QString::fromUtf8(kNote), heading);
  return book.Close();
}

// QSaveFile writes to a temporary file, so a failed open or write leaves no half document under
// the final name, which Prepare would take as present.
bool WriteText(const QString& path, const QString& text) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(text.toUtf8());
  return ModCommon::CommitWhole(file);
}

}  // namespace

QString CommissionTemplatePath() { return TemplateFolder() + QStringLiteral("/commission.xlsx"); }
QString IndustryFolder() { return TemplateFolder() + QStringLiteral("/Industry"); }
QString IndustryDocumentPath(const QString& industryValue) {
  return IndustryFolder() + QLatin1Char('/') + industryValue + QStringLiteral(".xml");
}

bool Prepare() {
  bool ok = QDir().mkpath(IndustryFolder());
  // A first start killed while writing the template leaves the writer's temporary file behind.
  WorkbookWriter::RemoveLeftovers(CommissionTemplatePath());
  // The write stands before "&& ok" so that an earlier failure does not skip it.
  if (!QFileInfo::exists(CommissionTemplatePath())) ok = WriteCommission(CommissionTemplatePath()) && ok;
  for (int code = 1; code <= 99; ++code) {
    // Two digits, zero-padded: 7 becomes "07", which also names the file 07.xml.
    const QString value = QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
    const QString text = IndustryDocumentText(value);
    // The first code without text ends the loop, so codes must run from 01 without gaps.
    if (text.isEmpty()) break;
    const QString path = IndustryDocumentPath(value);
    if (!QFileInfo::exists(path)) ok = WriteText(path, text) && ok;
  }
  return ok;
}

}  // namespace ModTemplateFiles
