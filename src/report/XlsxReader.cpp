/*
 * Turns an .xlsx package into plain structs by streaming its XML parts, without building a
 * document tree. Open must succeed first: it resets every member, lists the sheets with their part
 * paths, then loads the shared strings and cell formats that later calls look up by index.
 * ReadSheet parses one sheet per call into a Sheet the caller owns, replacing shared string
 * indexes by their text but leaving Cell::format as an index for Format. Failures come back as
 * false or nothing with a message in error_, which only Open clears.
 */
#include "report/XlsxReader.h"

#include "data/ZipReader.h"

#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

namespace {

// The number formats every workbook knows without declaring them.
QString BuiltInNumberFormat(int id) {
  // An id not listed here, such as 37, falls to General. ReadStyles uses the answer only where the
  // workbook declares no format of its own under that id.
  switch (id) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 14: return QStringLiteral("mm-dd-yy");
    case 49: return QStringLiteral("@");
    default: return QStringLiteral("General");
  }
}

// Reads the text of the current element and of all its <t> descendants, leaving out phonetic
// runs; the reader ends on the element's end tag.
QString CollectText(QXmlStreamReader& xml) {
  // depth starts at 1 because the caller has already read the element's start tag, and the loop
  // ends when the matching end tag brings it to 0. For an si element with two r runs holding the
  // texts a and b, depth goes 1, 2, 3 and back to 1 for each run, and the result is "ab".
  QString text;
  int depth = 1;
  bool inPhonetic = false;
  while (depth > 0 && !xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      ++depth;
      if (xml.name() == QLatin1String("rPh")) inPhonetic = true;
      // A t inside rPh is not read here: its characters pass by as ordinary tokens and its end tag
      // lowers depth in the branch below.
      if (xml.name() == QLatin1String("t") && !inPhonetic) text += xml.readElementText();
      if (xml.isEndElement()) --depth;  // readElementText consumed the end tag
    } else if (token == QXmlStreamReader::EndElement) {
      --depth;
      if (xml.name() == QLatin1String("rPh")) inPhonetic = false;
    }
  }
  return text;
}

// An absent attribute reads as empty text and so counts as false. Where absence means true, as for
// b and i in ReadFont, the caller has to test hasAttribute itself.
bool BoolAttribute(const QXmlStreamAttributes& attributes, const char* name) {
  const QString value = attributes.value(QLatin1String(name)).toString();
  return value == QLatin1String("1") || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Font elements carry their settings as children: <b/>, <i/>, <sz val="9"/>, <name val="..."/>.
XlsxReader::CellFormat ReadFont(QXmlStreamReader& xml) {
  // Entered on the font's start tag and left on its end tag, so the caller's loop over the fonts
  // can go on. Each pass must end with skipCurrentElement: without it the next
  // readNextStartElement would meet the child's end tag, return false and drop the remaining
  // settings.
  XlsxReader::CellFormat font;
  while (xml.readNextStartElement()) {
    const auto name = xml.name();
    const QXmlStreamAttributes attributes = xml.attributes();
    // A bare b or i switches the style on; only an explicit val other than 1 or true switches it
    // off. So b without val gives bold true, and b with val 0 gives bold false.
    const bool off = attributes.hasAttribute(QLatin1String("val")) && !BoolAttribute(attributes, "val") &&
                     (name == QLatin1String("b") || name == QLatin1String("i"));
    if (name == QLatin1String("b")) {
      font.bold = !off;
    } else if (name == QLatin1String("i")) {
      font.italic = !off;
    } else if (name == QLatin1String("sz")) {
      font.fontSize = attributes.value(QLatin1String("val")).toDouble();
    } else if (name == QLatin1String("name")) {
      font.fontName = attributes.value(QLatin1String("val")).toString();
    }
    xml.skipCurrentElement();
  }
  return font;
}

}  // namespace

XlsxReader::XlsxReader() = default;
XlsxReader::~XlsxReader() = default;

// The letters are base-26 digits that run from 1 to 26, not from 0. For AB12, A gives 1 and B
// gives 1 * 26 + 2 = 28; XFD gives 24, 630 and 16384, which is exactly kLastColumn. The pair is
// returned as row, then column, the reverse of the order in the text.
std::optional<std::pair<int, int>> XlsxReader::ParseCellRef(const QString& ref) {
  int i = 0;
  int col = 0;
  const int n = int(ref.size());
  while (i < n && ref[i].isLetter() && ref[i].unicode() < 128) {
    col = col * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    if (col > kLastColumn) return std::nullopt;  // before a longer run of letters overflows it
    ++i;
  }
  // One dollar sign may stand before the row, so A$1 reads as A1. A leading one leaves col at 0,
  // and the result is nothing.
  if (i < n && ref[i] == QLatin1Char('$')) ++i;
  bool ok = false;
  const int row = ref.mid(i).toInt(&ok);
  if (col == 0 || !ok || row <= 0 || row > kLastRow) return std::nullopt;
  return std::make_pair(row, col);
}

// This class holds no open archive between calls; it passes the path stored by Open each time, so
// the file has to stay in place until the last sheet is read.
std::optional<QByteArray> XlsxReader::ReadPart(const QString& part) const {
  return ZipReader::Read(path_, part);
}

bool XlsxReader::Open(const QString& path) {
  path_ = path;
  error_.clear();
  sheets_.clear();
  sharedStrings_.clear();
  formats_.clear();
  if (!QFileInfo(path).isFile()) {
    error_ = QStringLiteral("找不到文件：") + path;
    return false;
  }
  // Only the workbook part is required. Without shared strings or styles their lists stay empty
  // and Open still succeeds.
  if (!ReadWorkbook()) return false;
  ReadSharedStrings();
  ReadStyles();
  // A cell without an s attribute gets format 0, so that index is given a default entry even when
  // there are no styles.
  if (formats_.empty()) formats_.emplace_back();
  return true;
}

bool XlsxReader::ReadWorkbook() {
  const std::optional<QByteArray> workbook = ReadPart(QStringLiteral("xl/workbook.xml"));
  if (!workbook) {
    error_ = QStringLiteral("不是有效的Excel工作簿：") + path_;
    return false;
  }
  QHash<QString, QString> targets;
  if (const std::optional<QByteArray> rels = ReadPart(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
    QXmlStreamReader xml(*rels);
    while (!xml.atEnd()) {
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship")) {
        QString target = xml.attributes().value(QLatin1String("Target")).toString();
        // A leading slash means the target counts from the package root, otherwise from the xl
        // folder. Both /xl/worksheets/sheet1.xml and worksheets/sheet1.xml become
        // xl/worksheets/sheet1.xml.
        target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
        targets.insert(xml.attributes().value(QLatin1String("Id")).toString(), target);
      }
    }
  }
  QXmlStreamReader xml(*workbook);
  int position = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("sheet")) continue;
    ++position;
    const QXmlStreamAttributes attributes = xml.attributes();
    SheetEntry entry;
    entry.name = attributes.value(QLatin1String("name")).toString();
    QString relation;
    // The relationship id is a namespaced attribute, usually written r:id, and the prefix is the
    // file's choice, so it is matched by its local name. The sheetId attribute has another local
    // name and is not taken for it.
    for (const QXmlStreamAttribute& attribute : attributes) {
      if (attribute.name() == QLatin1String("id")) relation = attribute.value().toString();
    }
    // Without a matching relationship the part is named by the sheet's place in the workbook: the
    // third sheet falls back to xl/worksheets/sheet3.xml.
    entry.part = targets.value(relation, QStringLiteral("xl/worksheets/sheet%1.xml").arg(position));
    sheets_.push_back(entry);
  }
  if (xml.hasError()) {
    error_ = QStringLiteral("工作簿内容有误：") + xml.errorString();
    return false;
  }
  return true;
}

void XlsxReader::ReadSharedStrings() {
  const std::optional<QByteArray> data = ReadPart(QStringLiteral("xl/sharedStrings.xml"));
  if (!data) return;
  QXmlStreamReader xml(*data);
  while (!xml.atEnd()) {
    // Cells refer to a string by its position, so every si adds one entry, even an empty one;
    // leaving one out would shift all later indexes.
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si")) {
      sharedStrings_ << CollectText(xml);
    }
  }
}

// A single forward pass, which relies on the element order of styles.xml: number formats, then
// fonts, then cellXfs. Both lookup tables are therefore filled before an xf refers to them.
void XlsxReader::ReadStyles() {
  const std::optional<QByteArray> data = ReadPart(QStringLiteral("xl/styles.xml"));
  if (!data) return;
  QHash<int, QString> numberFormats;
  std::vector<CellFormat> fonts;
  QXmlStreamReader xml(*data);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto name = xml.name();
    if (name == QLatin1String("numFmt")) {
      numberFormats.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                           xml.attributes().value(QLatin1String("formatCode")).toString());
    } else if (name == QLatin1String("fonts")) {
      while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("font")) {
          fonts.push_back(ReadFont(xml));
        } else {
          xml.skipCurrentElement();
        }
      }
    } else if (name == QLatin1String("cellXfs")) {
      // A cell's s attribute counts the xf elements of this list alone, so those under
      // cellStyleXfs are passed by. Each xf here must add exactly one entry to formats_ to keep
      // the indexes true.
      while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("xf")) {
          xml.skipCurrentElement();
          continue;
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        const int numberFormat = attributes.value(QLatin1String("numFmtId")).toInt();
        const int font = attributes.value(QLatin1String("fontId")).toInt();
        // The font's settings are the starting copy, and the number format and alignment are added
        // to it. A fontId outside the list starts from the defaults.
        CellFormat format = font >= 0 && size_t(font) < fonts.size() ? fonts[size_t(font)] : CellFormat{};
        format.numberFormat = numberFormats.value(numberFormat, BuiltInNumberFormat(numberFormat));
        while (xml.readNextStartElement()) {
          if (xml.name() == QLatin1String("alignment")) {
            format.hAlign = xml.attributes().value(QLatin1String("horizontal")).toString();
            format.wrap = BoolAttribute(xml.attributes(), "wrapText");
          }
          xml.skipCurrentElement();
        }
        formats_.push_back(format);
      }
    }
  }
}

QStringList XlsxReader::SheetNames() const {
  QStringList names;
  for (const SheetEntry& entry : sheets_) names << entry.name;
  return names;
}

// The reference points into formats_ and is good only until the next Open or the end of the
// reader. An index outside the list gets the shared default format.
const XlsxReader::CellFormat& XlsxReader::Format(int index) const {
  static const CellFormat general;
  return index >= 0 && size_t(index) < formats_.size() ? formats_[size_t(index)] : general;
}

// Names are compared exactly, case included, and the first match is read.
std::optional<XlsxReader::Sheet> XlsxReader::ReadSheet(const QString& name) const {
  for (size_t i = 0; i < sheets_.size(); ++i) {
    if (sheets_[i].name == name) return ReadSheet(int(i));
  }
  error_ = QStringLiteral("工作簿中没有工作表：") + name;
  return std::nullopt;
}

std::optional<XlsxReader::Sheet> XlsxReader::ReadSheet(int index) const {
  if (index < 0 || size_t(index) >= sheets_.size()) {
    error_ = QStringLiteral("工作簿中没有第%1张工作表").arg(index + 1);
    return std::nullopt;
  }
  const std::optional<QByteArray> data = ReadPart(sheets_[size_t(index)].part);
  if (!data) {
    error_ = QStringLiteral("无法读取工作表：") + sheets_[size_t(index)].name;
    return std::nullopt;
  }
  Sheet sheet;
  sheet.name = sheets_[size_t(index)].name;
  // A place past the sheet's limits is no place in a sheet: whoever sizes a grid by it would ask
  // for millions of rows.
  auto refuse = [this](const QString& place) {
    // One bad place gives up the whole sheet, not just the cell or range concerned; nothing read
    // so far is returned.
    error_ = QStringLiteral("工作表内容有误：单元格位置“%1”无效").arg(place);
    return std::nullopt;
  };
  QXmlStreamReader xml(*data);
  // These two supply the place of rows and cells that state none. After row 5, a row without r is
  // row 6; in it, a cell without r that follows C6 lands in column 4.
  int row = 0;
  int nextCol = 1;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto name = xml.name();
    const QXmlStreamAttributes attributes = xml.attributes();
    if (name == QLatin1String("row")) {
      const QString stated = attributes.value(QLatin1String("r")).toString();
      bool ok = true;
      row = stated.isEmpty() ? row + 1 : stated.toInt(&ok);
      if (!ok || row <= 0 || row > kLastRow) return refuse(stated.isEmpty() ? QString::number(row) : stated);
      nextCol = 1;
    } else if (name == QLatin1String("col")) {
      Column column;
      column.first = attributes.value(QLatin1String("min")).toInt();
      column.last = attributes.value(QLatin1String("max")).toInt();
      column.width = attributes.value(QLatin1String("width")).toDouble();
      column.format = attributes.value(QLatin1String("style")).toInt();
      column.hidden = BoolAttribute(attributes, "hidden");
      sheet.columns.push_back(column);
    } else if (name == QLatin1String("mergeCell")) {
      const QString range = attributes.value(QLatin1String("ref")).toString();
      const QStringList corners = range.split(QLatin1Char(':'));
      const auto first = ParseCellRef(corners.value(0));
      // A range of one reference, such as B2, serves as both corners. B2:D5 becomes rows 2 to 5
      // and columns 2 to 4.
      const auto last = ParseCellRef(corners.value(1, corners.value(0)));
      if (!first || !last) return refuse(range);
      sheet.merges.push_back({first->first, first->second, last->first, last->second});
    } else if (name == QLatin1String("c")) {
      Cell cell;
      const QString stated = attributes.value(QLatin1String("r")).toString();
      // ParseCellRef gives nothing for a missing reference as well as for a bad one, so the next
      // branch looks at the text: a bad one is refused, a missing one takes the counted place.
      if (const auto ref = ParseCellRef(stated)) {
        cell.row = ref->first;
        cell.col = ref->second;
      } else if (!stated.isEmpty()) {
        return refuse(stated);
      } else if (nextCol > kLastColumn) {
        return refuse(QStringLiteral("R%1C%2").arg(row).arg(nextCol));
      } else {
        cell.row = row;
        cell.col = nextCol;
      }
      // Advanced before blanks are dropped below, so that a blank still takes up its column for
      // the cell after it.
      nextCol = cell.col + 1;
      cell.format = attributes.value(QLatin1String("s")).toInt();
      const QString type = attributes.value(QLatin1String("t")).toString();
      bool hasValue = false;
      while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("v")) {
          cell.value = xml.readElementText();
          hasValue = true;
        } else if (xml.name() == QLatin1String("is")) {
          cell.value = CollectText(xml);
          hasValue = true;
        } else {
          xml.skipCurrentElement();
        }
      }
      // For type s the value read is an index into sharedStrings_, and one past its end gives
      // empty text. Types without a branch here, such as str and inlineStr, keep the default
      // String type and the text as read.
      if (type == QLatin1String("s")) {
        cell.value = sharedStrings_.value(cell.value.toInt());
      } else if (type == QLatin1String("b")) {
        cell.type = Cell::Type::Boolean;
      } else if (type == QLatin1String("e")) {
        cell.type = Cell::Type::Error;
      } else if (type.isEmpty() || type == QLatin1String("n")) {
        cell.type = Cell::Type::Number;
      }
      // Cells of the other types are kept even without a value and count towards the sheet's
      // extent.
      if (!hasValue && cell.type == Cell::Type::Number) continue;  // a formatted blank
      sheet.maxRow = std::max(sheet.maxRow, cell.row);
      sheet.maxColumn = std::max(sheet.maxColumn, cell.col);
      sheet.cells.push_back(cell);
    }
  }
  // atEnd is true after a parse error too, so the loop above ends alike for a complete and a
  // broken document; only this test tells them apart.
  if (xml.hasError()) {
    error_ = QStringLiteral("工作表内容有误：") + xml.errorString();
    return std::nullopt;
  }
  // A merge can reach past the last stored cell: with A1:F1 merged and only A1 filled, maxColumn
  // becomes 6.
  for (const Grid::CellRange& merge : sheet.merges) {
    sheet.maxRow = std::max(sheet.maxRow, merge.row2);
    sheet.maxColumn = std::max(sheet.maxColumn, merge.col2);
  }
  // A column given a width of its own belongs to the sheet even while it is empty (a template's
  // value columns); a declaration running to the last column of the format does not widen it.
  constexpr int kLaidOutColumns = 256;
  // A declared width over columns 3 to 8 raises maxColumn to at least 8, while one over columns 3
  // to 16384 leaves it alone.
  for (const Column& column : sheet.columns) {
    if (column.width > 0 && column.last <= kLaidOutColumns) sheet.maxColumn = std::max(sheet.maxColumn, column.last);
  }
  return sheet;
}

// Each call scans the cells from the start, so code that visits a whole sheet does better to walk
// cells itself. If a place is stored twice, the first wins. The pointer is good only while cells
// is unchanged.
const XlsxReader::Cell* XlsxReader::Sheet::CellAt(int row, int col) const {
  for (const Cell& cell : cells) {
    if (cell.row == row && cell.col == col) return &cell;
  }
  return nullptr;
}

QString XlsxReader::Sheet::Value(int row, int col) const {
  const Cell* cell = CellAt(row, col);
  return cell == nullptr ? QString() : cell->value;
}

// Both ends of an entry are inclusive, and the first entry that covers the column wins.
const XlsxReader::Column* XlsxReader::Sheet::ColumnAt(int col) const {
  for (const Column& column : columns) {
    if (col >= column.first && col <= column.last) return &column;
  }
  return nullptr;
}
