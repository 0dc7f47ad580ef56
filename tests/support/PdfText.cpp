/*
 * Reads the text of a PDF back, page by page, without a PDF library. ReadObjects() cuts the file
 * into numbered objects and unpacks their streams; Pages() follows the references from the page
 * tree to each page's contents and fonts. PageText() then runs the drawing operators, turns glyph
 * codes into text through the fonts' ToUnicode maps, and hands the placed pieces to LayOut(),
 * which sorts them into lines. It knows the parts of PDF handled below, not the whole format.
 */
#include "support/PdfText.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>
#include <zlib.h>

namespace PdfText {
namespace {

struct Object {
  QByteArray dictionary;
  QByteArray stream;  // decompressed
};

// Unpacks zlib data in pieces of 64 KiB. On data that is cut short inflate() stops making progress
// and returns something other than Z_OK, which ends the loop; whatever does not reach Z_STREAM_END
// gives an empty result, not a partial one.
QByteArray Inflate(const QByteArray& data) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return {};
  QByteArray out;
  char buffer[65536];
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
  zs.avail_in = uInt(data.size());
  int status = Z_OK;
  while (status == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(buffer);
    zs.avail_out = sizeof buffer;
    status = inflate(&zs, Z_NO_FLUSH);
    // avail_out is the room left over, so the difference is what this round wrote.
    out.append(buffer, qsizetype(sizeof buffer - zs.avail_out));
  }
  inflateEnd(&zs);
  return status == Z_STREAM_END ? out : QByteArray();
}

// Finds objects by scanning for " 0 obj" instead of reading the cross-reference table, so only
// objects of generation 0 that stand openly in the file are seen. When a number comes twice, the
// later object replaces the earlier.
std::map<int, Object> ReadObjects(const QByteArray& pdf) {
  std::map<int, Object> objects;
  static const QRegularExpression length(QStringLiteral("/Length\\s+(\\d+)(\\s+\\d+\\s+R)?"));
  qsizetype at = 0;
  while (true) {
    const qsizetype keyword = pdf.indexOf(" 0 obj", at);
    if (keyword < 0) break;
    // Walks back over the object's number: in "\n12 0 obj" it stops at the newline and yields 12.
    qsizetype digits = keyword;
    while (digits > 0 && std::isdigit(uchar(pdf[digits - 1]))) --digits;
    const int id = pdf.mid(digits, keyword - digits).toInt();
    const qsizetype begin = keyword + 6;
    qsizetype end = pdf.indexOf("endobj", begin);
    const qsizetype streamAt = pdf.indexOf("stream", begin);
    if (end < 0) break;
    Object object;
    // A "stream" found beyond this object's "endobj" belongs to a later object.
    if (streamAt >= 0 && streamAt < end) {
      object.dictionary = pdf.mid(begin, streamAt - begin);
      qsizetype dataAt = streamAt + 6;
      // The line end after the keyword is not part of the data; left in, it would spoil the zlib
      // header.
      if (pdf.mid(dataAt, 2) == "\r\n") {
        dataAt += 2;
      } else if (dataAt < pdf.size() && pdf.at(dataAt) == '\n') {
        dataAt += 1;
      }
      const auto match = length.match(QString::fromLatin1(object.dictionary));
      qsizetype size = -1;
      // In "/Length 12 0 R" the 12 names an object holding the length and is not a size itself;
      // the second group catches this, and the search for "endstream" sets the size instead.
      if (match.hasMatch() && match.captured(2).isEmpty()) size = match.captured(1).toLongLong();
      if (size < 0) size = pdf.indexOf("endstream", dataAt) - dataAt;
      const QByteArray data = pdf.mid(dataAt, size);
      object.stream = object.dictionary.contains("/FlateDecode") ? Inflate(data) : data;
      // Sought again from behind the data, since packed bytes may happen to contain "endobj".
      end = pdf.indexOf("endobj", dataAt + size);
      if (end < 0) break;
    } else {
      object.dictionary = pdf.mid(begin, end - begin);
    }
    objects[id] = object;
    at = end + 6;
  }
  return objects;
}

// The number of the object that `key` points to, as 7 for "/Contents 7 0 R"; -1 when the key is
// missing or holds a direct value. Each key's pattern is built once and kept for later calls.
int Reference(const QByteArray& dictionary, const char* key) {
  static QHash<QByteArray, QRegularExpression> patterns;
  const QByteArray name(key);
  if (!patterns.contains(name)) {
    patterns.insert(name, QRegularExpression(QStringLiteral("/%1\\s+(\\d+)\\s+0\\s+R").arg(QLatin1String(key))));
  }
  const auto match = patterns[name].match(QString::fromLatin1(dictionary));
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString Utf16Hex(const QByteArray& hex) {
  const QByteArray bytes = QByteArray::fromHex(hex);
  QString text;
  // Two bytes make one UTF-16 unit, the high one first: "4E2D" gives U+4E2D. A surrogate pair
  // simply comes out as two units in turn, and a single byte left at the end is dropped.
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
    text += QChar(ushort((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
  }
  return text;
}

// Glyph code -> text, from bfchar and bfrange entries.
QHash<int, QString> ReadToUnicode(const QByteArray& cmap) {
  QHash<int, QString> map;
  const QString text = QString::fromLatin1(cmap);
  static const QRegularExpression chars(QStringLiteral("beginbfchar(.*?)endbfchar"),
                                        QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression ranges(QStringLiteral("beginbfrange(.*?)endbfrange"),
                                         QRegularExpression::DotMatchesEverythingOption);
  // Brackets match too, with an empty group, so that the range loop can tell a list of texts from
  // a single start text.
  static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>|\\[|\\]"));
  for (auto blocks = chars.globalMatch(text); blocks.hasNext();) {
    QStringList items;
    for (auto it = hex.globalMatch(blocks.next().captured(1)); it.hasNext();) items << it.next().captured(1);
    // The items go in pairs: "<0003> <0041>" maps code 3 to "A".
    for (int i = 0; i + 1 < items.size(); i += 2) map.insert(items[i].toInt(nullptr, 16), Utf16Hex(items[i + 1].toLatin1()));
  }
  for (auto blocks = ranges.globalMatch(text); blocks.hasNext();) {
    const QString block = blocks.next().captured(1);
    // An entry is read from a single line. "<0003> <0005> <0041>" maps 3, 4 and 5 to A, B and C,
    // while "<0003> <0005> [<0041> <0058> <005A>]" maps them to A, X and Z.
    for (const QString& line : block.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      QStringList items;
      bool list = false;
      for (auto it = hex.globalMatch(line); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == QLatin1String("[")) list = true;
        if (!m.captured(1).isEmpty()) items << m.captured(1);
      }
      if (items.size() < 3) continue;
      const int first = items[0].toInt(nullptr, 16);
      const int last = items[1].toInt(nullptr, 16);
      for (int code = first; code <= last; ++code) {
        if (list) {
          // items[0] and items[1] are the bounds, so the text for the first code is items[2].
          // Codes beyond the end of the list stay unmapped.
          if (2 + code - first < items.size()) map.insert(code, Utf16Hex(items[2 + code - first].toLatin1()));
        } else {
          QString base = Utf16Hex(items[2].toLatin1());
          // Only the last unit counts up; the units before it are the same for the whole range.
          if (!base.isEmpty()) base[base.size() - 1] = QChar(ushort(base.back().unicode() + (code - first)));
          map.insert(code, base);
        }
      }
    }
  }
  return map;
}

// The text one Tj shows, which may be several characters, with its start and font size after the
// placement is applied.
struct Glyph {
  double x;
  double y;
  double size;
  QString text;
};

QString LayOut(std::vector<Glyph> glyphs) {
  // Lines in the order they first appear, glyphs in each by position.
  std::vector<std::vector<Glyph>> lines;
  for (const Glyph& glyph : glyphs) {
    // Each line is measured by its first glyph, so that small offsets do not add up along it. At
    // size 10 a glyph joins when it is less than 3 away in height; for small type the limit stays
    // at 1.
    auto line = std::find_if(lines.begin(), lines.end(), [&](const std::vector<Glyph>& l) {
      return std::abs(l.front().y - glyph.y) < std::max(1.0, glyph.size * 0.3);
    });
    if (line == lines.end()) {
      lines.push_back({glyph});
    } else {
      line->push_back(glyph);
    }
  }
  QStringList out;
  for (auto& line : lines) {
    // Stable, so that pieces at the same x keep the order they were drawn in.
    std::stable_sort(line.begin(), line.end(), [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
    QString text;
    for (size_t i = 0; i < line.size(); ++i) {
      // The gap runs from start to start, as widths are not known: at size 10 a piece more than 16
      // to the right of the one before gets a space in front.
      if (i > 0 && line[i].x - line[i - 1].x > line[i - 1].size * 1.6) text += QLatin1Char(' ');
      text += line[i].text;
    }
    out << text;
  }
  return out.join(QLatin1Char('\n'));
}

// The placement the painter gives what it draws (a b c d e f, as PDF writes it): the writer puts
// a painter's own translation and scale into the content as "cm" within "q" ... "Q".
struct Placement {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  // This placement applied after `inner` ("cm" multiplies the new matrix in front).
  Placement After(const Placement& inner) const {
    // With an inner scale of 2 and this placement shifting by e = 10, the result has a = 2 and e =
    // 10, so x = 5 lands at 20: scaled first, then shifted.
    return {inner.a * a + inner.b * c,           inner.a * b + inner.b * d,
            inner.c * a + inner.d * c,           inner.c * b + inner.d * d,
            inner.e * a + inner.f * c + e,       inner.e * b + inner.f * d + f};
  }
  double X(double x, double y) const { return a * x + c * y + e; }
  double Y(double x, double y) const { return b * x + d * y + f; }
  // The root of the area factor, without its sign: a = 2, d = -2 gives 2, so a mirrored page keeps
  // positive type sizes.
  double Scale() const { return std::sqrt(std::abs(a * d - b * c)); }
};

// PDF writes operands before their operator, so operands pile up until an operator takes them from
// the end of the list, and the list is then emptied. Text is taken from Tj alone. `font` points
// into `fonts`, which must stay unchanged meanwhile.
QString PageText(const QByteArray& content, const QHash<QByteArray, QHash<int, QString>>& fonts) {
  std::vector<Glyph> glyphs;
  QList<QByteArray> operands;
  Placement placement;
  std::vector<Placement> saved;
  const QHash<int, QString>* font = nullptr;
  double size = 0;
  double lineX = 0;
  double lineY = 0;
  int hiddenSpans = 0;
  int markedDepth = 0;
  qsizetype i = 0;
  const qsizetype n = content.size();
  while (i < n) {
    const char c = content[i];
    if (std::isspace(uchar(c))) {
      ++i;
    } else if (c == '<' && i + 1 < n && content[i + 1] == '<') {
      // A dictionary operand (marked content): keep it whole.
      const qsizetype end = content.indexOf(">>", i + 2);
      operands << content.mid(i, end + 2 - i);
      i = end + 2;
    } else if (c == '<') {
      const qsizetype end = content.indexOf('>', i);
      operands << content.mid(i, end + 1 - i);
      i = end + 1;
    } else if (c == '[' || c == ']' || c == '(' || c == ')') {
      // Array brackets are skipped, which leaves the elements as operands of their own.
      ++i;
    } else {
      qsizetype end = i;
      while (end < n && !std::isspace(uchar(content[end])) && content[end] != '<' && content[end] != '[') ++end;
      const QByteArray token = content.mid(i, end - i);
      i = end;
      // Names begin with "/" and numbers with a digit, sign or point, so a letter or a quote marks
      // an operator.
      const bool isOperator = !token.isEmpty() && (std::isalpha(uchar(token[0])) || token[0] == '\'' || token[0] == '"');
      if (!isOperator) {
        operands << token;
        continue;
      }
      if (token == "q") {
        saved.push_back(placement);
      } else if (token == "Q") {
        if (!saved.empty()) {
          placement = saved.back();
          saved.pop_back();
        }
      } else if (token == "cm" && operands.size() >= 6) {
        Placement inner;
        double* parts[] = {&inner.a, &inner.b, &inner.c, &inner.d, &inner.e, &inner.f};
        for (int k = 0; k < 6; ++k) *parts[k] = operands[operands.size() - 6 + k].toDouble();
        // The new matrix acts on the coordinates first and the placement in force until now acts
        // on its result.
        placement = placement.After(inner);
      } else if (token == "Tf" && operands.size() >= 2) {
        const auto found = fonts.constFind(operands[operands.size() - 2]);
        // Without a ToUnicode map a font has no entry in `fonts`; Tj then passes over its text,
        // since the codes alone say nothing about characters.
        font = found == fonts.constEnd() ? nullptr : &found.value();
        size = operands.last().toDouble();
      } else if (token == "Tm" && operands.size() >= 6) {
        // Tm sets the line start outright, and only its shift is used; Td moves on from wherever
        // the line started last.
        lineX = operands[operands.size() - 2].toDouble();
        lineY = operands.last().toDouble();
      } else if (token == "Td" && operands.size() >= 2) {
        lineX += operands[operands.size() - 2].toDouble();
        lineY += operands.last().toDouble();
      } else if (token == "BDC") {
        ++markedDepth;
        // An empty ActualText says that what the span draws stands for no text, so Tj adds nothing
        // while such a span is counted.
        if (!operands.isEmpty() && operands.last().contains("/ActualText <>")) ++hiddenSpans;
      } else if (token == "EMC") {
        if (hiddenSpans > 0 && markedDepth <= hiddenSpans) --hiddenSpans;
        if (markedDepth > 0) --markedDepth;
      } else if (token == "Tj" && !operands.isEmpty() && hiddenSpans == 0 && font != nullptr) {
        // Takes off the angle brackets. Each glyph is four hex digits: "<00030004>" holds the
        // codes 3 and 4, and a code missing from the map adds nothing.
        const QByteArray hex = operands.last().mid(1, operands.last().size() - 2);
        QString text;
        for (qsizetype k = 0; k + 3 < hex.size(); k += 4) text += font->value(hex.mid(k, 4).toInt(nullptr, 16));
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        // The text matrix turns the lines downwards ("1 0 0 -1 0 0 Tm").
        glyphs.push_back({placement.X(lineX, -lineY), placement.Y(lineX, -lineY), size * placement.Scale(), text});
      }
      operands.clear();
    }
  }
  return LayOut(std::move(glyphs));
}

}  // namespace

// Counts the page objects by their type; the look-ahead keeps the "/Type /Pages" nodes of the tree
// from counting.
int PageCount(const QByteArray& pdf) {
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
  return int(QString::fromLatin1(pdf).count(page));
}

// One string per page, its lines parted by newlines. No value when the file cannot be opened or
// when a listed page, its contents or its resources cannot be found, so a damaged file is not
// mistaken for one with empty pages.
std::optional<QStringList> Pages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const std::map<int, Object> objects = ReadObjects(file.readAll());
  auto find = [&](int id) -> const Object* {
    const auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
  };
  // The pages in the order the page tree lists them.
  std::vector<int> order;
  static const QRegularExpression kids(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]"));
  static const QRegularExpression kid(QStringLiteral("(\\d+)\\s+0\\s+R"));
  for (const auto& [id, object] : objects) {
    if (!object.dictionary.contains("/Type /Pages")) continue;
    const auto list = kids.match(QString::fromLatin1(object.dictionary));
    // Each kid is taken for a page, so the tree must be flat.
    for (auto it = kid.globalMatch(list.captured(1)); it.hasNext();) order.push_back(it.next().captured(1).toInt());
  }
  QStringList pages;
  static const QRegularExpression fontEntry(QStringLiteral("/(\\w+)\\s+(\\d+)\\s+0\\s+R"));
  for (int id : order) {
    const Object* page = find(id);
    if (page == nullptr) return std::nullopt;
    const Object& object = *page;
    // Reference() gives -1 for a missing key, and since no object has that number find() then
    // returns null.
    const Object* content = find(Reference(object.dictionary, "Contents"));
    const Object* resources = find(Reference(object.dictionary, "Resources"));
    if (content == nullptr || resources == nullptr) return std::nullopt;
    QHash<QByteArray, QHash<int, QString>> fonts;
    const qsizetype fontAt = resources->dictionary.indexOf("/Font");
    if (fontAt >= 0) {
      const QByteArray fontDictionary =
          resources->dictionary.mid(fontAt, resources->dictionary.indexOf(">>", fontAt) - fontAt);
      for (auto it = fontEntry.globalMatch(QString::fromLatin1(fontDictionary)); it.hasNext();) {
        const auto match = it.next();
        const Object* font = find(match.captured(2).toInt());
        const Object* cmap = font == nullptr ? nullptr : find(Reference(font->dictionary, "ToUnicode"));
        // The slash goes back on because Tf names the font with it, as in "/F5 12 Tf", and
        // PageText() looks up that operand as it stands.
        if (cmap != nullptr) fonts.insert("/" + match.captured(1).toLatin1(), ReadToUnicode(cmap->stream));
      }
    }
    pages << PageText(content->stream, fonts);
  }
  return pages;
}

}  // namespace PdfText
