#include "report/WorkbookWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <xlsxwriter.h>

#include "platform/StepPoints.h"
#include "data/FileHelpers.h"
#include "data/FileModes.h"
#include "data/WorkNames.h"

namespace {

uint8_t BorderOf(Grid::LineStyle style) {
  switch (style) {
    case Grid::LineStyle::None: return LXW_BORDER_NONE;
    case Grid::LineStyle::Solid: return LXW_BORDER_THIN;
    case Grid::LineStyle::Dash: return LXW_BORDER_DASHED;
    case Grid::LineStyle::Dot: return LXW_BORDER_DOTTED;
    case Grid::LineStyle::Double: return LXW_BORDER_DOUBLE;
    case Grid::LineStyle::Thick: return LXW_BORDER_MEDIUM;
  }
  return LXW_BORDER_NONE;
}

QByteArray Utf8(const QString& text) { return text.toUtf8(); }

// A text of nothing but blanks is how the grids show an empty cell (a zero amount is blanked to
// one blank); in a workbook it is an empty cell, not a text that formulas, filters and the
// spreadsheet's own "blank" tests would take for a value. Blanks before a word stay: they indent.
bool ShowsNothing(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

}  // namespace

WorkbookWriter::WorkbookWriter(const QString& path) : path_(path) {
  const QFileInfo target(path);
  if (!QDir(target.absolutePath()).exists()) {
    error_ = QStringLiteral("文件夹不存在：") + target.absolutePath();
    return;
  }
  // Reserve a name beside the target, so that the final rename stays on one file system.
  // Held while it is written: a start or an opening that sweeps what killed writers left passes it over.
  temp_ = std::make_unique<ModCommon::WritingBeside>(target.absoluteFilePath());
  if (temp_->Path().isEmpty()) {
    error_ = QStringLiteral("无法在文件夹中写入文件：") + target.absolutePath();
    return;
  }
  book_ = workbook_new(QFile::encodeName(temp_->Path()).constData());
  if (book_ == nullptr) error_ = QStringLiteral("无法创建工作簿：") + path;
}

WorkbookWriter::~WorkbookWriter() {
  if (book_ != nullptr) {
    // Abandoned: the library still has to free what it holds; the half-written file goes.
    workbook_close(book_);
    book_ = nullptr;
  }
}

void WorkbookWriter::Note(int code) {
  if (code != LXW_NO_ERROR && firstFailure_ == LXW_NO_ERROR) firstFailure_ = code;
}

bool WorkbookWriter::AddSheet(const QString& name) {
  if (book_ == nullptr) return false;
  sheet_ = workbook_add_worksheet(book_, name.isEmpty() ? nullptr : Utf8(name).constData());
  if (sheet_ == nullptr) Note(LXW_ERROR_PARAMETER_VALIDATION);
  return sheet_ != nullptr;
}

lxw_format* WorkbookWriter::FormatFor(const Look& look) {
  const auto key = look.Key();
  const auto found = formats_.find(key);
  if (found != formats_.end()) return found->second;
  lxw_format* format = workbook_add_format(book_);
  if (!look.fontName.isEmpty()) format_set_font_name(format, Utf8(look.fontName).constData());
  if (look.fontSize > 0) format_set_font_size(format, look.fontSize);
  if (look.bold) format_set_bold(format);
  if (look.italic) format_set_italic(format);
  if (look.underline) format_set_underline(format, LXW_UNDERLINE_SINGLE);
  if (look.strikeOut) format_set_font_strikeout(format);
  switch (look.hAlign) {
    case Grid::HAlign::Left: format_set_align(format, LXW_ALIGN_LEFT); break;
    case Grid::HAlign::Center: format_set_align(format, LXW_ALIGN_CENTER); break;
    case Grid::HAlign::Right: format_set_align(format, LXW_ALIGN_RIGHT); break;
    case Grid::HAlign::General: break;
  }
  if (look.vAlign) {
    format_set_align(format, *look.vAlign == Grid::VAlign::Top      ? LXW_ALIGN_VERTICAL_TOP
                             : *look.vAlign == Grid::VAlign::Bottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                                                    : LXW_ALIGN_VERTICAL_CENTER);
  }
  if (look.wrap) format_set_text_wrap(format);
  if (!look.numberFormat.isEmpty()) format_set_num_format(format, Utf8(look.numberFormat).constData());
  if (look.fill) {
    format_set_pattern(format, LXW_PATTERN_SOLID);
    format_set_bg_color(format, *look.fill);
  }
  if (look.fontColor) format_set_font_color(format, *look.fontColor);
  format_set_left(format, BorderOf(look.left));
  format_set_top(format, BorderOf(look.top));
  format_set_right(format, BorderOf(look.right));
  format_set_bottom(format, BorderOf(look.bottom));
  formats_.emplace(key, format);
  return format;
}

void WorkbookWriter::WriteText(int row, int col, const QString& text, const Look& look) {
  if (sheet_ == nullptr) return;
  if (ShowsNothing(text)) {
    WriteBlank(row, col, look);
    return;
  }
  Note(worksheet_write_string(sheet_, lxw_row_t(row - 1), lxw_col_t(col - 1), Utf8(text).constData(),
                              FormatFor(look)));
}

void WorkbookWriter::WriteNumber(int row, int col, double value, const Look& look) {
  if (sheet_ == nullptr) return;
  Note(worksheet_write_number(sheet_, lxw_row_t(row - 1), lxw_col_t(col - 1), value, FormatFor(look)));
}

void WorkbookWriter::WriteBlank(int row, int col, const Look& look) {
  // A cell with neither a value nor a look of its own is not stored at all.
  if (sheet_ == nullptr || look.Key() == Look{}.Key()) return;
  Note(worksheet_write_blank(sheet_, lxw_row_t(row - 1), lxw_col_t(col - 1), FormatFor(look)));
}

void WorkbookWriter::Merge(const Grid::CellRange& range, const QString& text, const Look& look) {
  if (sheet_ == nullptr) return;
  if (range.row1 == range.row2 && range.col1 == range.col2) {
    WriteText(range.row1, range.col1, text, look);
    return;
  }
  Note(worksheet_merge_range(sheet_, lxw_row_t(range.row1 - 1), lxw_col_t(range.col1 - 1),
                             lxw_row_t(range.row2 - 1), lxw_col_t(range.col2 - 1),
                             ShowsNothing(text) ? "" : Utf8(text).constData(),
                             FormatFor(look)));
}

void WorkbookWriter::SetColumn(int col, double width, const Look& look, bool hidden) {
  if (sheet_ == nullptr) return;
  lxw_row_col_options options{};
  options.hidden = hidden ? 1 : 0;
  Note(worksheet_set_column_opt(sheet_, lxw_col_t(col - 1), lxw_col_t(col - 1), width, FormatFor(look),
                                &options));
}

void WorkbookWriter::SetRowHeight(int row, double points, bool hidden) {
  if (sheet_ == nullptr) return;
  lxw_row_col_options options{};
  options.hidden = hidden ? 1 : 0;
  Note(worksheet_set_row_opt(sheet_, lxw_row_t(row - 1), points, nullptr, &options));
}

bool WorkbookWriter::Close() {
  if (book_ == nullptr) {
    if (error_.isEmpty()) error_ = QStringLiteral("工作簿没有打开");
    return false;
  }
  const lxw_error closed = workbook_close(book_);
  book_ = nullptr;
  sheet_ = nullptr;
  if (firstFailure_ != LXW_NO_ERROR) {
    error_ = QString::fromUtf8(lxw_strerror(lxw_error(firstFailure_)));
    return false;
  }
  if (closed != LXW_NO_ERROR) {
    error_ = QString::fromUtf8(lxw_strerror(closed));
    return false;
  }
  if (!ModCommon::SyncToDisk(temp_->Path(), false)) {
    error_ = QStringLiteral("无法写入文件：") + path_;
    return false;
  }
  Platform::StepDone("workbook written beside its target");
  if (!MoveIntoPlace(temp_->Path(), path_, &error_)) return false;
  temp_->Placed();
  temp_.reset();
  return true;
}

bool WorkbookWriter::MoveIntoPlace(const QString& from, const QString& to, QString* error) {
  // A file system that keeps no modes (a FAT drive) refuses; its files are what its mount makes them.
  const int kept = FileModes::ModeOf(to);
  if (kept >= 0) FileModes::SetMode(from, static_cast<mode_t>(kept) & 0777);
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
    if (error != nullptr) *error = QStringLiteral("无法写入文件：") + to;
    return false;
  }
  // The rename itself lives in the folder: without this a power cut could bring the old name back.
  ModCommon::SyncToDisk(QFileInfo(to).absolutePath(), true);
  return true;
}

void WorkbookWriter::RemoveLeftovers(const QString& path) { ModCommon::RemoveUnfinishedSave(path); }
