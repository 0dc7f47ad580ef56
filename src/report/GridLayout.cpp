/*
 * Turns a JSON layout into calls on a GridModel. Load reads the bytes from a file or resource and
 * hands them to LoadFromJson, which parses them and runs a Reader twice over the same object:
 * first without a grid, to check, then with the grid, to apply. The sections of a Reader share the
 * grid's size, for their bounds checks, and one fault state that keeps the first message. A layout
 * that fails the check therefore leaves the grid as it was. Separate helpers turn layout names and
 * old layout paths into resource paths.
 */
#include "report/GridLayout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "report/GridModel.h"

using Grid::CellRange;

namespace GridLayout {
namespace {

// The keys that columns and cells have in common. Style() reads them, so a key added there must be
// added here too, or OnlyKeys() rejects every layout that uses it.
const QSet<QString> kStyleKeys = {
    QStringLiteral("type"),  QStringLiteral("decimals"),  QStringLiteral("min"),       QStringLiteral("max"),
    QStringLiteral("thousands"), QStringLiteral("align"), QStringLiteral("valign"),    QStringLiteral("locked"),
    QStringLiteral("multiLine"), QStringLiteral("maxLength"), QStringLiteral("back"), QStringLiteral("fore"),
    QStringLiteral("font"),  QStringLiteral("items"),     QStringLiteral("border")};

// Reads a layout and, unless it is a dry run, applies it. Load runs it twice: once to find every
// fault before the grid is touched, once to fill the grid.
class Reader {
 public:
  // A null grid makes the dry run. The root is kept by reference and must outlive the reader.
  Reader(const QJsonObject& root, GridModel* grid) : root_(root), grid_(grid) {}

  // Both passes take the same path through here; only the calls on the grid are skipped in the dry
  // run. A new setting must follow that pattern: read and check it unconditionally, then apply it
  // behind the null test.
  bool Run() {
    // "name" and "comment" are accepted so that a layout can carry them, but nothing here reads
    // them.
    static const QSet<QString> keys = {
        QStringLiteral("rowCount"),   QStringLiteral("columnCount"), QStringLiteral("font"),
        QStringLiteral("defaultRowHeight"), QStringLiteral("headerRows"), QStringLiteral("headerRowHeight"),
        QStringLiteral("frozenRows"), QStringLiteral("headers"),     QStringLiteral("headerSpans"),
        QStringLiteral("columns"),    QStringLiteral("rowHeights"),  QStringLiteral("cells"),
        QStringLiteral("print"),      QStringLiteral("name"),        QStringLiteral("comment")};
    if (!OnlyKeys(root_, keys, QStringLiteral("layout"))) return false;
    const int rows = Int(root_, "rowCount", 0);
    const int columns = Int(root_, "columnCount", 0);
    // Int() hands back its fallback after a wrong type, so the fault flag has to be tested before
    // the sizes are used.
    if (!ok_) return false;
    if (rows < 0 || columns < 0) return Fail(QStringLiteral("rowCount and columnCount must not be negative"));
    // Set in the dry run as well, since the bounds checks of columns, row heights and cells
    // compare against them.
    rows_ = rows;
    columns_ = columns;
    if (grid_ != nullptr) Reset(rows, columns);
    if (root_.contains(QLatin1String("font"))) {
      const Grid::FontSpec font = Font(root_.value(QLatin1String("font")), QStringLiteral("font"));
      if (grid_ != nullptr) grid_->SetGridFont(font);
    }
    if (root_.contains(QLatin1String("defaultRowHeight"))) {
      const double height = Number(root_, "defaultRowHeight", GridModel::kDefaultRowHeight);
      if (grid_ != nullptr) grid_->SetDefaultRowHeight(height);
    }
    // A layout that doesn't mention headerRows gets one header row, which replaces the 0 that
    // Reset() has set.
    const int headerRows = Int(root_, "headerRows", 1);
    if (grid_ != nullptr) grid_->SetColumnHeaderRows(headerRows);
    if (root_.contains(QLatin1String("headerRowHeight"))) {
      const double height = Number(root_, "headerRowHeight", GridModel::kDefaultRowHeight);
      if (grid_ != nullptr) grid_->SetHeaderRowHeight(height);
    }
    const int frozen = Int(root_, "frozenRows", 0);
    if (grid_ != nullptr) grid_->SetFrozenRows(frozen);
    // Columns come before cells, so a cell's own style reaches the grid after the style of its
    // column. From here on a fault doesn't end the run; it only turns the final answer false.
    Headers();
    Columns();
    RowHeights();
    Cells();
    Print();
    return ok_;
  }

  QString Error() const { return error_; }

 private:
  // Only the first fault keeps its message, as later ones may merely follow from it. The constant
  // false lets a caller record a fault and return in one statement.
  bool Fail(const QString& why) {
    if (ok_) error_ = why;
    ok_ = false;
    return false;
  }

  bool OnlyKeys(const QJsonObject& object, const QSet<QString>& keys, const QString& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
      if (!keys.contains(it.key())) return Fail(QStringLiteral("unknown key \"%1\" in %2").arg(it.key(), where));
    }
    return true;
  }

  // An absent key gives the fallback without a fault, but an explicit JSON null counts as a wrong
  // type. After a fault the fallback is still returned, so the reader can carry on.
  double Number(const QJsonObject& object, const char* key, double fallback) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined()) return fallback;
    if (!value.isDouble()) Fail(QStringLiteral("\"%1\" must be a number").arg(QLatin1String(key)));
    return value.toDouble(fallback);
  }

  // The conversion drops a fraction toward zero, so 2.9 reads as 2.
  int Int(const QJsonObject& object, const char* key, int fallback) { return int(Number(object, key, fallback)); }

  bool Bool(const QJsonObject& object, const char* key, bool fallback) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined()) return fallback;
    if (!value.isBool()) Fail(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
    return value.toBool(fallback);
  }

  // Takes no fallback: an absent key gives an empty text. Callers for which absence means
  // something else test contains() first.
  QString Text(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined()) return QString();
    if (!value.isString()) Fail(QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
    return value.toString();
  }

  // Answers exactly `count` numbers even after a fault, so callers may index the result without
  // looking at its size. Unlike Int(), toInt() turns a fraction such as 2.5 into 0, not 2.
  std::vector<int> Ints(const QJsonValue& value, int count, const QString& where) {
    std::vector<int> numbers;
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != count) {
      Fail(QStringLiteral("%1 must be a list of %2 numbers").arg(where).arg(count));
      // Ones rather than zeros, because rows and columns count from 1.
      return std::vector<int>(size_t(count), 1);
    }
    for (const QJsonValue& item : array) {
      if (!item.isDouble()) Fail(QStringLiteral("%1 must hold numbers").arg(where));
      numbers.push_back(item.toInt());
    }
    return numbers;
  }

  // Red ends up in the highest of the three bytes: "#FF8000" is parsed as hexadecimal FF8000,
  // which is 16744448. An empty text fails the length test, and any fault gives a colour value
  // without stopping the reader.
  Grid::Rgb Color(const QString& text, const QString& where) {
    bool ok = text.size() == 7 && text.startsWith(QLatin1Char('#'));
    const uint value = ok ? text.mid(1).toUInt(&ok, 16) : 0;
    if (!ok) Fail(QStringLiteral("%1 must be a colour \"#RRGGBB\"").arg(where));
    return Grid::Rgb(value);
  }

  // Keys left out are sent as an empty family, size 0 and false flags; they are not taken from a
  // font set earlier on the grid or the column.
  Grid::FontSpec Font(const QJsonValue& value, const QString& where) {
    Grid::FontSpec font;
    if (!value.isObject()) {
      Fail(QStringLiteral("%1 must be an object").arg(where));
      return font;
    }
    const QJsonObject object = value.toObject();
    OnlyKeys(object,
             {QStringLiteral("family"), QStringLiteral("size"), QStringLiteral("bold"), QStringLiteral("italic"),
              QStringLiteral("underline"), QStringLiteral("strikeOut")},
             where);
    font.family = Text(object, "family");
    font.pointSize = Number(object, "size", 0);
    font.bold = Bool(object, "bold", false);
    font.italic = Bool(object, "italic", false);
    font.underline = Bool(object, "underline", false);
    font.strikeOut = Bool(object, "strikeOut", false);
    return font;
  }

  Grid::LineStyle Line(const QString& text, const QString& where) {
    static const QHash<QString, Grid::LineStyle> styles = {
        {QStringLiteral("none"), Grid::LineStyle::None},     {QStringLiteral("solid"), Grid::LineStyle::Solid},
        {QStringLiteral("dash"), Grid::LineStyle::Dash},     {QStringLiteral("dot"), Grid::LineStyle::Dot},
        {QStringLiteral("double"), Grid::LineStyle::Double}, {QStringLiteral("thick"), Grid::LineStyle::Thick}};
    // An unknown name is a fault, and value() then answers a default-constructed style. That value
    // never reaches the grid, since the applying pass runs only after a clean check.
    if (!styles.contains(text)) Fail(QStringLiteral("%1: unknown line \"%2\"").arg(where, text));
    return styles.value(text);
  }

  // Applies the style keys of an object to a range of the grid.
  void Style(const QJsonObject& object, const CellRange& range, const QString& where) {
    // Each block runs only when its key is present, so a key left out makes no call and whatever
    // an earlier column or cell entry set is not overwritten from here.
    if (object.contains(QLatin1String("type"))) {
      static const QHash<QString, Grid::CellType> types = {
          {QStringLiteral("edit"), Grid::CellType::Edit},     {QStringLiteral("static"), Grid::CellType::StaticText},
          {QStringLiteral("number"), Grid::CellType::Number}, {QStringLiteral("check"), Grid::CellType::Check},
          {QStringLiteral("combo"), Grid::CellType::Combo},   {QStringLiteral("button"), Grid::CellType::Button}};
      const QString type = Text(object, "type");
      if (!types.contains(type)) Fail(QStringLiteral("%1: unknown cell type \"%2\"").arg(where, type));
      if (grid_ != nullptr) grid_->SetCellType(range, types.value(type));
    }
    if (object.contains(QLatin1String("decimals")) || object.contains(QLatin1String("min")) ||
        object.contains(QLatin1String("max")) || object.contains(QLatin1String("thousands"))) {
      // One of the four keys is enough to send a whole format, and the others then take
      // NumberFormat's own defaults. If a column sets "thousands" and a cell in it gives only
      // "decimals", the cell's format carries the default for thousands, not the column's value.
      Grid::NumberFormat format;
      format.decimals = Int(object, "decimals", format.decimals);
      format.min = Number(object, "min", format.min);
      format.max = Number(object, "max", format.max);
      format.thousands = Bool(object, "thousands", format.thousands);
      if (grid_ != nullptr) grid_->SetNumberCells(range, format);
    }
    if (object.contains(QLatin1String("align")) || object.contains(QLatin1String("valign"))) {
      static const QHash<QString, Grid::HAlign> horizontal = {{QStringLiteral("general"), Grid::HAlign::General},
                                                              {QStringLiteral("left"), Grid::HAlign::Left},
                                                              {QStringLiteral("center"), Grid::HAlign::Center},
                                                              {QStringLiteral("right"), Grid::HAlign::Right}};
      static const QHash<QString, Grid::VAlign> vertical = {{QStringLiteral("top"), Grid::VAlign::Top},
                                                            {QStringLiteral("center"), Grid::VAlign::Center},
                                                            {QStringLiteral("bottom"), Grid::VAlign::Bottom}};
      // Both directions go to the grid in one call, so the missing one is filled in: a cell with
      // only "align": "right" is also centred vertically, even if its column asked for "top".
      const QString h = object.contains(QLatin1String("align")) ? Text(object, "align") : QStringLiteral("general");
      const QString v = object.contains(QLatin1String("valign")) ? Text(object, "valign") : QStringLiteral("center");
      if (!horizontal.contains(h) || !vertical.contains(v)) Fail(QStringLiteral("%1: unknown alignment").arg(where));
      if (grid_ != nullptr) grid_->SetAlignment(range, horizontal.value(h), vertical.value(v));
    }
    if (object.contains(QLatin1String("locked"))) {
      const bool locked = Bool(object, "locked", false);
      if (grid_ != nullptr) grid_->SetLocked(range, locked);
    }
    if (object.contains(QLatin1String("multiLine"))) {
      const bool multi = Bool(object, "multiLine", false);
      if (grid_ != nullptr) grid_->SetMultiLine(range, multi);
    }
    if (object.contains(QLatin1String("maxLength"))) {
      const int length = Int(object, "maxLength", 0);
      if (grid_ != nullptr) grid_->SetMaxLength(range, length);
    }
    if (object.contains(QLatin1String("back"))) {
      const Grid::Rgb color = Color(Text(object, "back"), where + QStringLiteral(" back"));
      if (grid_ != nullptr) grid_->SetBackColor(range, color);
    }
    if (object.contains(QLatin1String("fore"))) {
      const Grid::Rgb color = Color(Text(object, "fore"), where + QStringLiteral(" fore"));
      if (grid_ != nullptr) grid_->SetForeColor(range, color);
    }
    if (object.contains(QLatin1String("font"))) {
      const Grid::FontSpec font = Font(object.value(QLatin1String("font")), where + QStringLiteral(" font"));
      if (grid_ != nullptr) grid_->SetFont(range, font);
    }
    if (object.contains(QLatin1String("items"))) {
      QStringList items;
      for (const QJsonValue& item : object.value(QLatin1String("items")).toArray()) items << item.toString();
      if (grid_ != nullptr) grid_->SetComboItems(range, items);
    }
    if (object.contains(QLatin1String("border"))) Border(object.value(QLatin1String("border")), range, where);
  }

  void Border(const QJsonValue& value, const CellRange& range, const QString& where) {
    const QJsonObject border = value.toObject();
    const QString place = where + QStringLiteral(" border");
    OnlyKeys(border,
             {QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("right"), QStringLiteral("bottom"),
              QStringLiteral("all"), QStringLiteral("outline"), QStringLiteral("color")},
             place);
    // Without a "color" key the lines get 0, the same value that "#000000" gives.
    const Grid::Rgb color = border.contains(QLatin1String("color")) ? Color(Text(border, "color"), place) : 0;
    // The order is fixed here because a QJsonObject doesn't keep the order in which keys were
    // written. "all" goes first so that a single side can follow it: {"all": "solid", "bottom":
    // "double"} sends solid for all edges and then double for the bottom one.
    const std::pair<const char*, int> edges[] = {{"all", Grid::Edge::All},     {"left", Grid::Edge::Left},
                                                 {"top", Grid::Edge::Top},     {"right", Grid::Edge::Right},
                                                 {"bottom", Grid::Edge::Bottom}, {"outline", Grid::Edge::Outline}};
    for (const auto& [key, edge] : edges) {
      if (!border.contains(QLatin1String(key))) continue;
      const Grid::BorderLine line{Line(Text(border, key), place), color};
      if (grid_ != nullptr) grid_->SetBorder(range, edge, line);
    }
  }

  // Called only with a grid. The counts drop to zero first and take their new values last, so
  // spans, styles and print settings are put back to their defaults while the grid is empty.
  void Reset(int rows, int columns) {
    grid_->SetRowCount(0);
    grid_->SetColumnCount(0);
    grid_->ClearSpans();
    grid_->SetStyle(CellRange::All(), Grid::CellStyle{});
    grid_->SetColumnHeaderRows(0);
    grid_->SetDefaultRowHeight(GridModel::kDefaultRowHeight);
    grid_->SetHeaderRowHeight(GridModel::kDefaultRowHeight);
    grid_->Print() = Grid::PrintSettings{};
    grid_->SetColumnCount(columns);
    grid_->SetRowCount(rows);
  }

  void Headers() {
    const QJsonArray headers = root_.value(QLatin1String("headers")).toArray();
    for (int h = 0; h < headers.size(); ++h) {
      const QJsonArray texts = headers[h].toArray();
      if (!headers[h].isArray()) Fail(QStringLiteral("headers must be lists of texts"));
      for (int c = 0; c < texts.size(); ++c) {
        // JSON lists count from 0 and the grid from 1, so the third text of the first list goes to
        // header row 1, column 3.
        if (grid_ != nullptr) grid_->SetHeaderText(h + 1, c + 1, texts[c].toString());
      }
    }
    for (const QJsonValue& span : root_.value(QLatin1String("headerSpans")).toArray()) {
      const std::vector<int> v = Ints(span, 4, QStringLiteral("a header span"));
      if (grid_ != nullptr) grid_->AddHeaderSpan(v[0], v[1], v[2], v[3]);
    }
  }

  void Columns() {
    QSet<QString> keys = kStyleKeys;
    keys << QStringLiteral("col") << QStringLiteral("width") << QStringLiteral("hidden");
    for (const QJsonValue& value : root_.value(QLatin1String("columns")).toArray()) {
      const QJsonObject column = value.toObject();
      // Columns count from 1, so the fallback 0 makes an entry without "col" fail the bounds check
      // below.
      const int col = Int(column, "col", 0);
      const QString where = QStringLiteral("column %1").arg(col);
      OnlyKeys(column, keys, where);
      // Recording the fault is enough and the loop needn't skip the entry: a column outside the
      // grid can only be met in the dry run, where no grid call is made.
      if (col < 1 || col > columns_) Fail(QStringLiteral("%1 lies outside the grid").arg(where));
      if (column.contains(QLatin1String("width"))) {
        const double width = Number(column, "width", GridModel::kDefaultColumnWidth);
        if (grid_ != nullptr) grid_->SetColumnWidth(col, width);
      }
      if (column.contains(QLatin1String("hidden"))) {
        const bool hidden = Bool(column, "hidden", false);
        if (grid_ != nullptr) grid_->SetColumnHidden(col, hidden);
      }
      Style(column, CellRange::Column(col), where);
    }
  }

  void RowHeights() {
    for (const QJsonValue& value : root_.value(QLatin1String("rowHeights")).toArray()) {
      const QJsonArray pair = value.toArray();
      // The size is tested first, and a malformed pair is skipped so that its values aren't read
      // as a row. For [3, 24.5], row 3 gets a height of 24.5.
      if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble()) {
        Fail(QStringLiteral("rowHeights must hold [row, points] pairs"));
        continue;
      }
      if (pair[0].toInt() < 1 || pair[0].toInt() > rows_) Fail(QStringLiteral("row height for a row outside the grid"));
      if (grid_ != nullptr) grid_->SetRowHeight(pair[0].toInt(), pair[1].toDouble());
    }
  }

  void Cells() {
    QSet<QString> keys = kStyleKeys;
    keys << QStringLiteral("at") << QStringLiteral("range") << QStringLiteral("text") << QStringLiteral("span");
    for (const QJsonValue& value : root_.value(QLatin1String("cells")).toArray()) {
      const QJsonObject cell = value.toObject();
      CellRange range;
      // "at" names one cell and wins when both keys are present. An entry with neither fails in
      // Ints(), whose message then asks for "range".
      if (cell.contains(QLatin1String("at"))) {
        const std::vector<int> at = Ints(cell.value(QLatin1String("at")), 2, QStringLiteral("\"at\""));
        range = CellRange::Cell(at[0], at[1]);
      } else {
        const std::vector<int> r = Ints(cell.value(QLatin1String("range")), 4, QStringLiteral("\"range\""));
        range = CellRange::Block(r[0], r[1], r[2], r[3]);
      }
      const QString where = QStringLiteral("cell %1,%2").arg(range.row1).arg(range.col1);
      OnlyKeys(cell, keys, where);
      // Both corners are inclusive: in a grid of 10 rows a range may end at row 10 but not at 11.
      // A range whose corners are swapped is refused with the same message.
      if (range.row1 < 1 || range.col1 < 1 || range.row2 > rows_ || range.col2 > columns_ ||
          range.row2 < range.row1 || range.col2 < range.col1) {
        Fail(QStringLiteral("%1 lies outside the grid").arg(where));
        continue;
      }
      Style(cell, range, where);
      // The text goes into the first cell of the range only, while the style covers the whole
      // range. It is set after the style, so the cell already has its type and format when the
      // text arrives.
      if (cell.contains(QLatin1String("text"))) {
        const QString text = Text(cell, "text");
        if (grid_ != nullptr) grid_->SetText(range.row1, range.col1, text);
      }
      if (cell.contains(QLatin1String("span"))) {
        const std::vector<int> span = Ints(cell.value(QLatin1String("span")), 2, where + QStringLiteral(" span"));
        // A span counts the cell it starts from, hence the - 1. From row 9 of 10, a span of 2 rows
        // ends at 9 + 2 - 1 = 10 and fits; a span of 3 would end at 11 and is a fault.
        if (range.row1 + span[0] - 1 > rows_ || range.col1 + span[1] - 1 > columns_) {
          Fail(QStringLiteral("%1: the span reaches outside the grid").arg(where));
        }
        if (grid_ != nullptr) grid_->AddSpan(range.row1, range.col1, span[0], span[1]);
      }
    }
  }

  void Print() {
    // Without a "print" object the defaults put in place by Reset() stay.
    if (!root_.contains(QLatin1String("print"))) return;
    const QJsonObject print = root_.value(QLatin1String("print")).toObject();
    OnlyKeys(print,
             {QStringLiteral("orientation"), QStringLiteral("margins"), QStringLiteral("columnHeaders"),
              QStringLiteral("rowHeaders"), QStringLiteral("pageBorder"), QStringLiteral("gridLines"),
              QStringLiteral("colour"), QStringLiteral("header"), QStringLiteral("footer")},
             QStringLiteral("print"));
    // Filled completely and then assigned as a whole, so keys left out fall back to the defaults
    // of PrintSettings.
    Grid::PrintSettings settings;
    settings.orientation = Int(print, "orientation", settings.orientation);
    if (print.contains(QLatin1String("margins"))) {
      const QJsonArray margins = print.value(QLatin1String("margins")).toArray();
      if (margins.size() != 4) Fail(QStringLiteral("print margins must be [top, left, right, bottom]"));
      // The layout gives margins in inches and the settings hold twips, 1440 to the inch: 0.5
      // becomes 720. Reading past the end of a short list is harmless in the check, since at()
      // then gives an undefined value that converts to 0.
      settings.marginTop = margins.at(0).toDouble() * Grid::PrintSettings::kTwipsPerInch;
      settings.marginLeft = margins.at(1).toDouble() * Grid::PrintSettings::kTwipsPerInch;
      settings.marginRight = margins.at(2).toDouble() * Grid::PrintSettings::kTwipsPerInch;
      settings.marginBottom = margins.at(3).toDouble() * Grid::PrintSettings::kTwipsPerInch;
    }
    settings.columnHeaders = Bool(print, "columnHeaders", settings.columnHeaders);
    settings.rowHeaders = Bool(print, "rowHeaders", settings.rowHeaders);
    settings.pageBorder = Bool(print, "pageBorder", settings.pageBorder);
    settings.gridLines = Bool(print, "gridLines", settings.gridLines);
    settings.colour = Bool(print, "colour", settings.colour);
    // Unlike the flags above, a missing header or footer becomes an empty text, whatever the
    // default is.
    settings.header = Text(print, "header");
    settings.footer = Text(print, "footer");
    if (grid_ != nullptr) grid_->Print() = settings;
  }

  const QJsonObject& root_;
  GridModel* grid_;
  int rows_ = 0;
  int columns_ = 0;
  // Once false it stays false for the life of the reader, so each pass needs a reader of its own.
  bool ok_ = true;
  QString error_;
};

}  // namespace

// On failure the grid is unchanged and the reason goes to `error`, which may be null. On success
// `error` isn't written, so callers should go by the returned value.
bool LoadFromJson(const QByteArray& json, GridModel& grid, QString* error) {
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
  auto fail = [&](const QString& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  if (document.isNull()) return fail(QStringLiteral("layout is not valid JSON: ") + parseError.errorString());
  if (!document.isObject()) return fail(QStringLiteral("layout must be a JSON object"));
  const QJsonObject root = document.object();
  Reader check(root, nullptr);
  if (!check.Run()) return fail(check.Error());
  // Redrawing is held back while the grid is rebuilt and turned on again only if it was on before.
  // A caller that had already switched it off for a longer job keeps it off.
  const bool redraw = grid.Redraw();
  grid.SetRedraw(false);
  // The answer can be ignored: the same object has just passed the same checks.
  Reader(root, &grid).Run();
  if (redraw) grid.SetRedraw(true);
  return true;
}

// QFile also opens Qt resources, so a path from Builtin() works like one on disk.
bool Load(const QString& pathOrResource, GridModel& grid, QString* error) {
  QFile file(pathOrResource);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error != nullptr) *error = QStringLiteral("cannot read the layout ") + pathOrResource;
    return false;
  }
  // The reason is collected locally so that the path can be put in front of it, which tells the
  // reader of the message which layout is at fault.
  QString reason;
  if (!LoadFromJson(file.readAll(), grid, &reason)) {
    if (error != nullptr) *error = pathOrResource + QStringLiteral(": ") + reason;
    return false;
  }
  return true;
}

// "ledger_print" becomes ":/layouts/ledger_print.json". Whether such a resource exists shows only
// when it is opened.
QString Builtin(const QString& name) { return QStringLiteral(":/layouts/") + name + QStringLiteral(".json"); }

// Only the end of the path counts, after lower-casing and turning backslashes into slashes:
// "D:\App\Bill\Test2.ss6" ends in "bill/test2.ss6" and gives the voucher_page layout. The patterns
// must therefore be written in lower case with forward slashes. A path that matches none gives an
// empty string.
QString ForSavedLayout(const QString& legacyPath) {
  QString key = legacyPath.toLower();
  key.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (key.endsWith(QLatin1String("bill/test2.ss6"))) return Builtin(QStringLiteral("voucher_page"));
  if (key.endsWith(QLatin1String("dat/number.ss6"))) return Builtin(QStringLiteral("ledger_print"));
  if (key.endsWith(QLatin1String("bill/new.ss6"))) return Builtin(QStringLiteral("open_items_print"));
  return QString();
}

}  // namespace GridLayout
