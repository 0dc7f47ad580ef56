#pragma once

#include <QString>

// A year file the opening finds is no sound database (DbFailure::Damaged), told by whoever can
// offer the user its remedy.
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
  // The damaged year file an opening met; empty when none.
  const QString& Path() const { return path_; }
  void Caught(const QString& path) { path_ = path; }

 private:
  DamagedYearCatch* outer_;
  QString path_;
};

// "数据库连接错误。", the damaged file named, and where the set's backups lie.
QString DamagedYearText(const QString& path);
// The line that says a folder stands where the year file `path` should be.
QString YearFolderLine(const QString& path);

}  // namespace Database
