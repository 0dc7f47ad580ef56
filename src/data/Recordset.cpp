/*
 * Answers lookups in rows held in memory: the Field forms supply the current position, the name
 * forms turn the name into an index, and every path ends in the bounds check of Value(int, int).
 */
#include "data/Recordset.h"

Recordset::Recordset(QStringList fieldNames, std::vector<std::vector<DbValue>> rows)
    : fieldNames_(std::move(fieldNames)), rows_(std::move(rows)) {}

int Recordset::FieldIndex(const QString& name) const {
  for (int i = 0; i < fieldNames_.size(); ++i) {
    if (fieldNames_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

DbValue Recordset::Value(int row, int index) const {
  // The check also covers FieldIndex's -1, and a position_ of -1 or RecordCount() left by walking
  // off either end.
  if (row < 0 || row >= RecordCount() || index < 0 || index >= FieldCount()) return DbValue();
  return rows_[static_cast<size_t>(row)][static_cast<size_t>(index)];
}

DbValue Recordset::Value(int row, const QString& name) const {
  const int index = FieldIndex(name);
  // A misspelt column would otherwise read as an empty value and go unnoticed.
  if (index < 0) qWarning("Recordset: the query has no field named %s", qUtf8Printable(name));
  return Value(row, index);
}

DbValue Recordset::Field(int index) const { return Value(position_, index); }

DbValue Recordset::Field(const QString& name) const { return Value(position_, name); }
