#pragma once

#include <QStringList>
#include <algorithm>
#include <vector>

#include "data/DbValue.h"

// The rows of one query, read in full when it ran, so that RecordCount is exact before walking.
// It owns no connection: it can be kept, copied and walked after the statement has finished.
class Recordset {
 public:
  Recordset(QStringList fieldNames, std::vector<std::vector<DbValue>> rows);

  int RecordCount() const { return static_cast<int>(rows_.size()); }
  bool Eof() const { return position_ >= RecordCount(); }
  bool Bof() const { return position_ < 0 || RecordCount() == 0; }
  void MoveFirst() { position_ = 0; }
  void MoveLast() { position_ = RecordCount() > 0 ? RecordCount() - 1 : 0; }
  void MoveNext() { if (position_ < RecordCount()) ++position_; }
  void MovePrevious() { if (position_ >= 0) --position_; }
  int AbsolutePosition() const { return position_; }  // 0-based here: the current row
  void Move(int row) { position_ = std::clamp(row, 0, RecordCount()); }

  int FieldCount() const { return static_cast<int>(fieldNames_.size()); }
  const QStringList& FieldNames() const { return fieldNames_; }
  // Index of a field by name, ignoring case; -1 when the query has no such field.
  int FieldIndex(const QString& name) const;

  // The current row's field, by index or by name ignoring case. Asking outside the rows or for a
  // field the query does not have gives the Empty value. Values, not references: a recordset is
  // often a temporary.
  DbValue Field(int index) const;
  DbValue Field(const QString& name) const;
  DbValue operator[](const QString& name) const { return Field(name); }

  // Any row, without moving.
  DbValue Value(int row, int index) const;
  DbValue Value(int row, const QString& name) const;

 private:
  QStringList fieldNames_;
  std::vector<std::vector<DbValue>> rows_;
  int position_ = 0;
};
