#pragma once

#include <QTemporaryDir>

// The generated year (QUORVANE_BENCH_YEAR names the program folder quorvane_generate filled),
// copied into a temporary folder and opened as the current set, with its voucher types loaded, an
// enterer logged on and the clock on the year's last day. Everything is undone on destruction.
class BenchYear {
 public:
  BenchYear();
  // The year as a program folder prepared from it holds it (see SaveAs).
  explicit BenchYear(const QString& source);
  ~BenchYear();
  BenchYear(const BenchYear&) = delete;
  BenchYear& operator=(const BenchYear&) = delete;

  bool IsOpen() const { return open_; }
  // The temporary program folder the year was copied into.
  QString Folder() const { return dir_.path(); }
  // Closes the year file and copies the program folder into `folder`, which then serves as the
  // source of other copies. The year is no longer open.
  bool SaveAs(const QString& folder);

 private:
  QTemporaryDir dir_;
  bool open_ = false;
};

// The generated year opened once per benchmark program with months 1-11 closed through the month
// close, as the books and statements are timed on it. False when there is no year or a close failed.
bool ElevenMonthsClosed();
