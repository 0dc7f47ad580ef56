#pragma once

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "report/GridTypes.h"

struct lxw_workbook;
namespace ModCommon {
class WritingBeside;
}
struct lxw_worksheet;
struct lxw_format;

// One .xlsx file being written. The workbook goes to a temporary file beside the target and only
// replaces the target when it was written completely and is on disk, so a failed write never costs
// the old file. A new file is as private as the process's mask makes it (the start keeps it to the
// user: a workbook of the books is as confidential as they are); a file replaced keeps the
// permissions the user gave the old one.
class WorkbookWriter {
 public:
  // How a cell looks; equal descriptions share one workbook format.
  struct Look {
    QString fontName;
    double fontSize = 0;  // 0: the workbook's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    Grid::HAlign hAlign = Grid::HAlign::General;
    std::optional<Grid::VAlign> vAlign;
    bool wrap = false;
    QString numberFormat;
    std::optional<Grid::Rgb> fill;
    std::optional<Grid::Rgb> fontColor;
    Grid::LineStyle left = Grid::LineStyle::None;
    Grid::LineStyle top = Grid::LineStyle::None;
    Grid::LineStyle right = Grid::LineStyle::None;
    Grid::LineStyle bottom = Grid::LineStyle::None;

    void ThinBorders() { left = top = right = bottom = Grid::LineStyle::Solid; }
    using KeyType = std::tuple<QString, double, bool, bool, bool, bool, int, int, bool, QString, qint64, qint64, int,
                               int, int, int>;
    KeyType Key() const {
      return KeyType(fontName, fontSize, bold, italic, underline, strikeOut, int(hAlign),
                             vAlign ? int(*vAlign) : -1, wrap, numberFormat, fill ? qint64(*fill) : -1,
                             fontColor ? qint64(*fontColor) : -1, int(left), int(top), int(right), int(bottom));
    }
  };

  explicit WorkbookWriter(const QString& path);
  ~WorkbookWriter();
  WorkbookWriter(const WorkbookWriter&) = delete;
  WorkbookWriter& operator=(const WorkbookWriter&) = delete;

  // False when the temporary file could not be set up; Error() says why.
  bool IsOpen() const { return book_ != nullptr; }
  QString Error() const { return error_; }

  // The sheets are written in the order added. Rows and columns count from 1 here too.
  bool AddSheet(const QString& name);
  // A text of nothing but blanks (or none) is written as an empty cell that keeps its look.
  void WriteText(int row, int col, const QString& text, const Look& look);
  void WriteNumber(int row, int col, double value, const Look& look);
  // An empty cell with the look; nothing when the look is the plain one.
  void WriteBlank(int row, int col, const Look& look);
  // Merges a block and writes the text into it (as WriteText does); a one-cell block is written as
  // a plain cell.
  void Merge(const Grid::CellRange& range, const QString& text, const Look& look);
  void SetColumn(int col, double width, const Look& look, bool hidden = false);
  void SetRowHeight(int row, double points, bool hidden = false);

  // Writes the file and puts it in place of the target. False, with Error(), when anything went
  // wrong on the way; the target is then untouched.
  bool Close();

  // Renames a complete file over `to` and makes the rename durable. False, with the reason in
  // *error, when it could not be renamed; `to` is then untouched.
  static bool MoveIntoPlace(const QString& from, const QString& to, QString* error = nullptr);
  // Removes the temporary files that writers of `path` left when the program was stopped in the
  // middle of a write; the one a running writer holds stays.
  static void RemoveLeftovers(const QString& path);

 private:
  lxw_format* FormatFor(const Look& look);
  void Note(int code);

  QString path_;
  std::unique_ptr<ModCommon::WritingBeside> temp_;
  QString error_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  std::map<Look::KeyType, lxw_format*> formats_;
  int firstFailure_ = 0;
};
