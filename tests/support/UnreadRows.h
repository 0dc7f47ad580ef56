#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "data/Database.h"

// While it lives, the rows of a table of the open year file that meet `condition` cannot be read
// through `column`: a temporary view of the table's name stands before the table and raises an
// error ("integer overflow") when such a row's column is read; every other row and column reads as
// stored. A read that does not take the column (a count of the rows) is not touched. The program's
// writes to the table would meet the view: use it where the road under test reads the table only.
class UnreadRows {
 public:
  UnreadRows(const QString& table, const QString& column, const QString& condition) : table_(table) {
    const std::optional<Recordset> info =
        Database::GetRecordset(QStringLiteral("PRAGMA main.table_info(") + table + QLatin1Char(')'));
    EXPECT_TRUE(info && info->RecordCount() > 0) << table.toStdString();
    QStringList columns;
    for (int r = 0; info && r < info->RecordCount(); ++r) {
      const QString name = info->Value(r, 1).ToString();
      columns << (name.compare(column, Qt::CaseInsensitive) == 0
                      ? QStringLiteral("CASE WHEN %1 THEN abs(-9223372036854775807 - 1) ELSE %2 END AS %2")
                            .arg(condition, name)
                      : name);
    }
    EXPECT_GE(Database::ExecuteSql(QStringLiteral("CREATE TEMP VIEW %1 AS SELECT %2 FROM main.%1")
                                       .arg(table, columns.join(QStringLiteral(", ")))),
              0);
  }
  ~UnreadRows() { Database::ExecuteSql(QStringLiteral("DROP VIEW IF EXISTS temp.") + table_); }
  UnreadRows(const UnreadRows&) = delete;
  UnreadRows& operator=(const UnreadRows&) = delete;

  // What a road that says a failed read shows after its own text: the file and the engine's words.
  static QString Said(const QString& own) {
    return own + QStringLiteral("\r\n读取账套数据文件") + QDir::toNativeSeparators(Database::ConnectString()) +
           QStringLiteral("失败：integer overflow。");
  }

 private:
  QString table_;
};
