/*
 * Turns a header or footer string into lines of font-tagged runs, and joins the runs of one part
 * into plain text for a given page. The parser makes a single pass: each position is first tried
 * as a code, which changes the state or adds a page field, and otherwise gives one character of
 * text. Current font and stored fonts carry over from line to line, while the part starts at the
 * left again on each.
 */
#include "report/HeaderFooterCodes.h"

#include <array>

namespace HeaderFooterCodes {
namespace {

enum class Part { Left, Center, Right };

// Good for one ParseAll, since nothing resets its state. It holds the string by reference, so the
// string must outlive it.
class Parser {
 public:
  Parser(const QString& codes, const Grid::FontSpec& defaultFont)
      : codes_(codes), font_(defaultFont) {
    // Recalling a slot that was never stored, as in "/f2" without "/fs2", thus goes back to the
    // default font.
    slots_.fill(defaultFont);
  }

  std::vector<Line> ParseAll() {
    const int n = int(codes_.size());
    int i = 0;
    while (i < n) {
      if (codes_[i] == QLatin1Char('/')) {
        const int used = Code(i + 1);
        if (used > 0) {
          i += 1 + used;
          continue;
        }
      }
      // A "/" that starts no code is taken alone and the next character is read afresh: "//p"
      // gives a "/" and then the page number.
      Append(Run::Kind::Text, QString(codes_[i]));
      ++i;
    }
    // A trailing "/n" ends the last line; it does not open an empty one.
    if (!line_.IsEmpty()) EndLine();
    return lines_;
  }

 private:
  // Reads the code after a "/" at position `at`; the number of characters it took, 0 when the
  // text there is no code.
  int Code(int at) {
    const QString rest = codes_.mid(at, 3);
    auto starts = [&](const char* prefix) { return rest.startsWith(QLatin1String(prefix)); };
    if (starts("fn") || starts("fz")) {
      const bool name = starts("fn");
      const int open = at + 2;
      if (open >= codes_.size() || codes_[open] != QLatin1Char('"')) return 0;
      const int close = int(codes_.indexOf(QLatin1Char('"'), open + 1));
      if (close < 0) return 0;
      const QString value = codes_.mid(open + 1, close - open - 1);
      if (name) {
        font_.family = value;
      } else {
        bool ok = false;
        const double size = value.trimmed().toDouble(&ok);
        if (!ok || size <= 0) return 0;
        font_.pointSize = size;
      }
      // Counts from the letter after the slash through the closing quote: for /fn"Ab" at position
      // 1 the quote is at 6, so 6.
      return close - at + 1;
    }
    if (rest.size() >= 3 && rest[0] == QLatin1Char('f') && (rest[2] == QLatin1Char('0') || rest[2] == QLatin1Char('1'))) {
      const bool on = rest[2] == QLatin1Char('1');
      switch (rest[1].unicode()) {
        case 'b': font_.bold = on; return 3;
        case 'i': font_.italic = on; return 3;
        case 'u': font_.underline = on; return 3;
        case 'k': font_.strikeOut = on; return 3;
        default: break;
      }
    }
    if (rest.size() >= 3 && starts("fs") && rest[2] >= QLatin1Char('1') && rest[2] <= QLatin1Char('3')) {
      slots_[size_t(rest[2].unicode() - '1')] = font_;
      return 3;
    }
    if (rest.size() >= 2 && rest[0] == QLatin1Char('f') && rest[1] >= QLatin1Char('1') && rest[1] <= QLatin1Char('3')) {
      font_ = slots_[size_t(rest[1].unicode() - '1')];
      return 2;
    }
    // Must be tested before the single "p" below, or "/pc" would give the page number followed by
    // a "c".
    if (starts("pc")) {
      Append(Run::Kind::PageCount, QString());
      return 2;
    }
    if (rest.isEmpty()) return 0;
    switch (rest[0].unicode()) {
      case 'l': part_ = Part::Left; return 1;
      case 'c': part_ = Part::Center; return 1;
      case 'r': part_ = Part::Right; return 1;
      case 'n': EndLine(); return 1;
      case 'p': Append(Run::Kind::PageNumber, QString()); return 1;
      default: return 0;
    }
  }

  std::vector<Run>& Current() {
    switch (part_) {
      case Part::Center: return line_.center;
      case Part::Right: return line_.right;
      case Part::Left: break;
    }
    return line_.left;
  }

  void Append(Run::Kind kind, const QString& text) {
    std::vector<Run>& runs = Current();
    // Text arrives one character at a time, so equal fonts are joined here; "a/fb1/fb0b" in a
    // regular font stays one run.
    if (kind == Run::Kind::Text && !runs.empty() && runs.back().kind == Run::Kind::Text && runs.back().font == font_) {
      runs.back().text += text;
      return;
    }
    runs.push_back(Run{kind, text, font_});
  }

  // Also keeps empty lines: "a/n/nb" gives three.
  void EndLine() {
    line_.endFont = font_;
    lines_.push_back(std::move(line_));
    line_ = Line{};
    part_ = Part::Left;
  }

  const QString& codes_;
  Grid::FontSpec font_;
  std::array<Grid::FontSpec, 3> slots_;
  Part part_ = Part::Left;
  Line line_;
  std::vector<Line> lines_;
};

}  // namespace

std::vector<Line> Parse(const QString& codes, const Grid::FontSpec& defaultFont) {
  return Parser(codes, defaultFont).ParseAll();
}

QString PartText(const std::vector<Run>& part, int page, int pageCount) {
  QString text;
  for (const Run& run : part) {
    switch (run.kind) {
      case Run::Kind::Text: text += run.text; break;
      case Run::Kind::PageNumber: text += QString::number(page); break;
      case Run::Kind::PageCount: text += QString::number(pageCount); break;
    }
  }
  return text;
}

}  // namespace HeaderFooterCodes
