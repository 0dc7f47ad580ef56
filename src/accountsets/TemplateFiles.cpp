#include "accountsets/TemplateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <vector>

#include "data/ProgramFolder.h"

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
    {"A24", "填写说明：C、E 列填写内容，其余单元格请勿修改。"},
};

// A minimal workbook: one sheet, inline strings. Written with the zip library directly, so the
// template needs nothing of the spreadsheet writer.
QByteArray SheetXml() {
  QByteArray rows;
  // Cells sorted by row, then column, as the format requires.
  std::vector<std::pair<std::pair<int, int>, QByteArray>> cells;
  for (const Caption& caption : kCaptions) {
    const QByteArray cell(caption.cell);
    cells.push_back({{cell.mid(1).toInt(), cell.at(0) - 'A'}, cell});
  }
  std::sort(cells.begin(), cells.end());
  int currentRow = 0;
  for (const auto& [position, cell] : cells) {
    if (position.first != currentRow) {
      if (currentRow) rows += "</row>";
      currentRow = position.first;
      rows += "<row r=\"" + QByteArray::number(currentRow) + "\">";
    }
    QByteArray text;
    for (const Caption& caption : kCaptions) {
      if (cell == caption.cell) text = QByteArray(caption.text);
    }
    rows += "<c r=\"" + cell + "\" t=\"inlineStr\"" + (cell.at(0) == 'A' ? " s=\"1\"" : "") + "><is><t>" + text +
            "</t></is></c>";
  }
  if (currentRow) rows += "</row>";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<cols><col min=\"1\" max=\"1\" width=\"12\" customWidth=\"1\"/>"
         "<col min=\"2\" max=\"2\" width=\"16\" customWidth=\"1\"/>"
         "<col min=\"3\" max=\"3\" width=\"30\" customWidth=\"1\"/>"
         "<col min=\"4\" max=\"4\" width=\"14\" customWidth=\"1\"/>"
         "<col min=\"5\" max=\"5\" width=\"30\" customWidth=\"1\"/></cols>"
         "<sheetData>" +
         rows + "</sheetData></worksheet>";
}

bool WriteCommission(const QString& path) {
  const QString part = path + QStringLiteral(".part");
  QFile::remove(part);
  const std::pair<const char*, QByteArray> entries[] = {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/xl/workbook.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
       "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
       "<Override PartName=\"/xl/styles.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
       "Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
       "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
       "Target=\"worksheets/sheet1.xml\"/>"
       "<Relationship Id=\"rId2\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
       "Target=\"styles.xml\"/></Relationships>"},
      {"xl/styles.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
       "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
       "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"宋体\"/></font>"
       "<font><b/><sz val=\"11\"/><name val=\"宋体\"/></font></fonts>"
       "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
       "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
       "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
       "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
       "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
       "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/></cellXfs>"
       "</styleSheet>"},
      {"xl/worksheets/sheet1.xml", SheetXml()},
  };
  {
    QuaZip zip(part);
    if (!zip.open(QuaZip::mdCreate)) return false;
    for (const auto& [name, content] : entries) {
      QuaZipFile entry(&zip);
      if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromUtf8(name))) ||
          entry.write(content) != content.size()) {
        zip.close();
        QFile::remove(part);
        return false;
      }
      entry.close();
    }
    zip.close();
    if (zip.getZipError() != 0) {
      QFile::remove(part);
      return false;
    }
  }
  QFile::remove(path);
  return QFile::rename(part, path);
}

bool WriteText(const QString& path, const QString& text) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(text.toUtf8());
  return file.commit();
}

}  // namespace

QString CommissionTemplatePath() { return TemplateFolder() + QStringLiteral("/commission.xlsx"); }
QString IndustryFolder() { return TemplateFolder() + QStringLiteral("/Industry"); }
QString IndustryDocumentPath(const QString& industryValue) {
  return IndustryFolder() + QLatin1Char('/') + industryValue + QStringLiteral(".xml");
}

bool Prepare() {
  bool ok = QDir().mkpath(IndustryFolder());
  if (!QFileInfo::exists(CommissionTemplatePath())) ok = WriteCommission(CommissionTemplatePath()) && ok;
  for (int code = 1; code <= 99; ++code) {
    const QString value = QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
    const QString text = IndustryDocumentText(value);
    if (text.isEmpty()) break;
    const QString path = IndustryDocumentPath(value);
    if (!QFileInfo::exists(path)) ok = WriteText(path, text) && ok;
  }
  return ok;
}

}  // namespace ModTemplateFiles
