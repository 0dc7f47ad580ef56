#pragma once

#include <QString>

// A year file the opening finds is no sound database (DbFailure::Damaged), or one holding objects
// the program never made, told by whoever can offer the user its remedy.
namespace Database {

// While one lives, a year file that OpenWrap finds damaged is not told by the opening: its path is
// kept for the caller, who tells it (DamagedYearText) together with the remedy the user may take.
// One at a time; the innermost catches.
class DamagedYearCatch {
 public:
  DamagedYearCatch();
  ~DamagedYearCatch();
  DamagedYearCatch(const DamagedYearCatch&) = delete;
  DamagedYearCatch& operator=(const DamagedYearCatch&) = delete;
  // The catch that lives innermost; nullptr when none does.
  static DamagedYearCatch* Innermost();
  // The year file an opening refused; empty when none.
  const QString& Path() const { return path_; }
  // What the opening would have said of it: damaged (DamagedYearText), or holding objects the
  // program never made (ForeignObjectsText).
  const QString& Text() const { return text_; }
  void Caught(const QString& path, const QString& text) {
    path_ = path;
    text_ = text;
  }

 private:
  DamagedYearCatch* outer_;
  QString path_;
  QString text_;
};

// "\n它旁边留有未写入它的日志，其中可能有最后所做的工作，已原样保留：<logs>" for a damaged year file with a
// log or journal beside it, which may be all that is left of the last work in it; "" without one.
QString KeptLogLine(const QString& path);
// "数据库连接错误。", the damaged file named, the log left beside it, and where the set's backups lie.
QString DamagedYearText(const QString& path);
// "数据库连接错误。", that the year file was not opened for its schema differs from the program's,
// how (`told`, from YearSchema::IsOwn), the remedies, and where the set's backups lie.
QString ForeignObjectsText(const QString& path, const QString& told);
// The line that says a folder stands where the year file `path` should be.
QString YearFolderLine(const QString& path);

}  // namespace Database
