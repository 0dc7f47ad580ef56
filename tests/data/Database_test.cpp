/*
 * Runs the data layer against real SQLite year files in a temporary program folder. OpenWrap names
 * the file of a set and year, and one shared connection serves the statements that name no
 * connection; a file named while it is open takes effect only after CloseConnection. Side
 * connections are opened by path or kind and passed to the calls that use them. The tests pin down
 * what callers rely on: how failure differs from an empty result, which failures show a box and
 * which are only logged, what a failed batch leaves behind, and when the file counts as changed.
 */
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <tuple>

#include "data/Database.h"
#include "data/DbCheck.h"
#include "data/ProgramFolder.h"
#include "support/MomentaryLock.h"
#include "support/TempProgramFolder.h"

namespace {

// Two sets with a 2009 file each let a test switch between them. No set is opened here, so a test
// names one with OpenWrap or opens a side connection before it touches data.
class DatabaseTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    MakeSetFile(QStringLiteral("甲公司"), 2009);
    MakeSetFile(QStringLiteral("乙公司"), 2009);
  }

  // A failed query is read as an empty DbValue, so this cannot tell failure from an empty result.
  // Where that matters, a test asks GetValue itself and checks has_value.
  static int Count(const QString& sql) { return Database::GetValue(sql).value_or(DbValue()).ToInt(); }
  // Writes a header and its lines as one batch, so a voucher is there whole or not at all. The
  // lines get the debit amounts 1, 2, 3 and so on, which lets tests order them by amount and know
  // their sum: three lines make 6. An id already in use makes it return false.
  static bool InsertVoucher(int id, int lines = 2) {
    QStringList batch{QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId,VCH_EnterDate) VALUES(%1,'2009-03-05')").arg(id)};
    for (int i = 0; i < lines; ++i) {
      batch << QStringLiteral("INSERT INTO TBL_BillDetail(DTL_MasterId,DTL_AccountCode,DTL_DebitAmount) VALUES(%1,'1001',%2)")
                   .arg(id)
                   .arg(i + 1);
    }
    return Database::ExecuteBatch(batch);
  }
};

TEST_F(DatabaseTest, OpenWrapOpensTheYearFileOfTheSet) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  EXPECT_EQ(Database::ConnectString(), PathOf(QStringLiteral("DB/甲公司/甲公司_2009.qzr")));
  EXPECT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId) VALUES(1)")), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), 1);
  EXPECT_TRUE(prompter.Messages().empty());
}

// The second OpenWrap succeeds and changes ConnectString at once, yet statements keep going to the
// file already open. Whoever switches sets has to close the connection in between, or writes land
// in the old set.
TEST_F(DatabaseTest, OpenWrapWhileOpenKeepsTheOldFileUntilClosed) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("乙公司"), 2009));
  EXPECT_EQ(Database::ConnectString(), ProgramFolder::WrapFilePath(QStringLiteral("乙公司"), 2009));
  ASSERT_TRUE(InsertVoucher(1));  // still reaches 甲公司

  // From here the next statement opens the file last named. A count of 0 shows that the voucher
  // above did not go to the new set.
  Database::CloseConnection();
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), 0);  // reopened on 乙公司
  Database::CloseConnection();
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), 1);
}

TEST_F(DatabaseTest, AClosedSharedConnectionReopensSilently) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  Database::CloseConnection();
  Database::CloseConnection();  // closing twice is harmless
  // No OpenWrap comes before this: the statement itself opens the file again, and no box is shown.
  EXPECT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId) VALUES(7)")), 1);
  EXPECT_TRUE(Database::Connection().IsOpen());
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(DatabaseTest, OpeningAMissingOrBrokenFileSaysSoWithoutIcon) {
  // Two kinds of broken file: 4096 bytes without an SQLite header, and below it a file of no bytes
  // at all. SQLite would open the empty one as a new database without complaint, so it needs a
  // case of its own.
  QFile junk(ProgramFolder::WrapFilePath(QStringLiteral("乙公司"), 2010));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  QFile truncated(ProgramFolder::WrapFilePath(QStringLiteral("乙公司"), 2011));
  ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
  truncated.close();

  // A file that is there but no database names itself and the set's backups: the way back is a restore.
  const auto damaged = [](const QString& set, int year) -> QString {
    return QStringLiteral("\n年度文件已损坏，无法打开：") + ProgramFolder::WrapFilePath(set, year) +
           QStringLiteral("\n账套【") + set + QStringLiteral("】的备份文件在文件夹：") + ProgramFolder::BackFolder() +
           QLatin1Char('/') + set;
  };
  // The first set has no file at all, so its message ends after the first sentence; the other two
  // go on to name the damaged file and the backup folder.
  for (const auto& [set, year, told] :
       {std::tuple{QStringLiteral("丙公司"), 2009, QString()}, std::tuple{QStringLiteral("乙公司"), 2010, damaged(QStringLiteral("乙公司"), 2010)},
        std::tuple{QStringLiteral("乙公司"), 2011, damaged(QStringLiteral("乙公司"), 2011)}}) {
    prompter.Clear();
    Database::CloseConnection();
    EXPECT_FALSE(Database::OpenWrap(set, year));
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("数据库连接错误。") + told) << set.toStdString() << year;
    EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("Quorvane"));
    EXPECT_EQ(prompter.Messages()[0].style, Msg::OKOnly);
    // The path is remembered even though the open failed, so ConnectString names the file that was
    // asked for.
    EXPECT_EQ(Database::ConnectString(), ProgramFolder::WrapFilePath(set, year));
  }
  // This road to a set's file returns the connection itself, and null where there is no such file.
  EXPECT_EQ(Database::OpenWrapFile(QStringLiteral("丙公司"), QStringLiteral("丙公司_2009.qzr")), nullptr);
  EXPECT_NE(Database::OpenWrapFile(QStringLiteral("甲公司"), QStringLiteral("甲公司_2009.qzr")), nullptr);
}

// The return value is the number of rows changed: 0 is a success that matched nothing, and only -1
// is a failure. The box appears for the failure alone.
TEST_F(DatabaseTest, ExecuteSqlTellsAFailureFromNoRows) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  EXPECT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status=1 WHERE VCH_MasterId=99")), 0);
  EXPECT_TRUE(prompter.Messages().empty());

  EXPECT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_NoSuchTable SET x=1")), -1);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("执行数据库操作时程序发生内部错误！"));
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Information);
  EXPECT_FALSE(Database::LastError().isEmpty());
  // The log keeps the statement that failed, for whoever has to find out why.
  const QStringList log = ReadLines(QStringLiteral("Logs/20090331.log"));
  // A single line also proves that the update which matched no row was not logged.
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].contains(QStringLiteral("TBL_NoSuchTable")));
}

// Text after the first statement makes the whole call fail. The count that follows has a value
// only if the table still exists, so it shows that the second statement did not run.
TEST_F(DatabaseTest, OnlyOneStatementRunsPerCall) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  EXPECT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status=1; DROP TABLE TBL_BillDetail")), -1);
  EXPECT_TRUE(Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_BillDetail")).has_value());
  // A closing semicolon alone is no second statement; 0 is the number of rows in an empty table.
  EXPECT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status=1;")), 0);
}

TEST_F(DatabaseTest, BoundValuesKeepTheTextAsTyped) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  // A quote, a semicolon and a comment mark: pasted into the SQL this would end the literal early,
  // while as a bound value it has to come back unchanged.
  const QString remark = QStringLiteral("O'Brien'; DROP TABLE TBL_BillDetail; --");
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId,VCH_Remark) VALUES(?,?)"),
                                 {3, remark}),
            1);
  EXPECT_EQ(Database::GetValue(QStringLiteral("SELECT VCH_Remark FROM TBL_BillMaster WHERE VCH_MasterId=?"), {3})
                ->ToString(),
            remark);
}

// Three outcomes that callers must keep apart: a row holding NULL gives a value that IsNull, no
// row gives one that IsEmpty but is not null, and a failed statement gives no value at all.
TEST_F(DatabaseTest, GetValueTellsNullFromNoRowFromFailure) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  // An aggregate without GROUP BY returns one row even from an empty table, which is why this is
  // NULL and not a missing row.
  const auto maxOfNothing = Database::GetValue(QStringLiteral("SELECT max(VCH_MasterId) FROM TBL_BillMaster"));
  ASSERT_TRUE(maxOfNothing.has_value());
  EXPECT_TRUE(maxOfNothing->IsNull());

  const auto noRow = Database::GetValue(QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster"));
  ASSERT_TRUE(noRow.has_value());
  EXPECT_TRUE(noRow->IsEmpty());
  EXPECT_FALSE(noRow->IsNull());

  EXPECT_FALSE(Database::GetValue(QStringLiteral("SELECT nothing FROM nowhere")).has_value());
  EXPECT_FALSE(Database::GetRecordset(QStringLiteral("SELECT nothing FROM nowhere")).has_value());
  EXPECT_TRUE(prompter.Messages().empty());  // readers fail silently
}

TEST_F(DatabaseTest, RecordsetKnowsItsCountAndFieldsByName) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  ASSERT_TRUE(InsertVoucher(1, 3));
  // Field names are looked up without regard to case, by column name or alias: the loop asks for
  // dtl_accountcode and AMOUNT.
  auto rows = Database::GetRecordset(
      QStringLiteral("SELECT DTL_AccountCode, DTL_DebitAmount AS amount FROM TBL_BillDetail ORDER BY DTL_DebitAmount"));
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(rows->RecordCount(), 3);
  double total = 0;
  for (; !rows->Eof(); rows->MoveNext()) {
    EXPECT_EQ(rows->Field(QStringLiteral("dtl_accountcode")).ToString(), QStringLiteral("1001"));
    total += (*rows)[QStringLiteral("AMOUNT")].ToDouble();
  }
  EXPECT_DOUBLE_EQ(total, 6.0);
  // The loop has left the cursor after the third row, where a read gives an empty value.
  EXPECT_TRUE(rows->Field(0).IsEmpty());  // past the last row
}

// Rows read in place give what a recordset of the same statement holds, in its order; a NULL
// reads as 0 and as the empty text, and a failing statement reads nothing and says why.
TEST_F(DatabaseTest, ForEachRowHandsOverWhatARecordsetWouldHold) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  ASSERT_TRUE(InsertVoucher(1, 3));
  // Only the middle line is changed. Its text holds a character that takes two UTF-16 units and
  // four UTF-8 bytes, so a length counted in the wrong unit would show.
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillDetail SET DTL_Explanation = ?, DTL_CustomerID = NULL "
                                                "WHERE DTL_DebitAmount = 2"),
                                 {QStringLiteral("收回𠀀号货款")}),
            1);
  const QString sql = QStringLiteral(
      "SELECT DTL_AccountCode, DTL_DebitAmount, DTL_Explanation, DTL_CustomerID, DTL_MasterId FROM TBL_BillDetail "
      "WHERE DTL_MasterId = ? ORDER BY DTL_DebitAmount DESC");
  const auto recordset = Database::GetRecordset(sql, {1});
  ASSERT_TRUE(recordset);
  int row = 0;
  // A failed ASSERT leaves only the lambda, not the test, and the remaining rows still come. The
  // count after the loop is what proves that each row was handed over.
  ASSERT_TRUE(Database::ForEachRow(sql, {1}, [&](const DbRow& line) {
    ASSERT_LT(row, recordset->RecordCount());
    for (int c = 0; c < 5; ++c) EXPECT_EQ(line.Value(c), recordset->Value(row, c)) << row << ' ' << c;
    EXPECT_EQ(line.Text(0), QStringLiteral("1001"));
    // Descending order gives the amounts 3, 2, 1 for rows 0, 1, 2, which puts the changed line at
    // row 1.
    EXPECT_EQ(line.Double(1), 3.0 - row);
    EXPECT_EQ(line.Text(2), recordset->Value(row, 2).ToString());
    EXPECT_EQ(line.Utf8(2).toByteArray(), recordset->Value(row, 2).ToString().toUtf8());
    EXPECT_EQ(line.Int64(4), 1);
    if (row == 1) {
      EXPECT_EQ(line.Text(2), QStringLiteral("收回𠀀号货款"));
      EXPECT_TRUE(line.Text(3).isEmpty());
      EXPECT_EQ(line.Double(3), 0.0);
    }
    ++row;
  }));
  EXPECT_EQ(row, 3);

  EXPECT_FALSE(Database::ForEachRow(QStringLiteral("SELECT nothing FROM nowhere"), {}, [](const DbRow&) {}));
  EXPECT_FALSE(Database::LastError().isEmpty());
  // The statement has one placeholder and gets no value for it; that is refused instead of being
  // run with NULL.
  EXPECT_FALSE(Database::ForEachRow(sql, {}, [](const DbRow&) {})) << "a value missing";
  EXPECT_TRUE(prompter.Messages().empty());  // readers fail silently
}

TEST_F(DatabaseTest, BatchIsAllOrNothingAndSilent) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  // The first insert succeeds and the second breaks the key, so a count of 0 shows that the first
  // was taken back. The batch must also close its own transaction, or the next Begin would meet
  // one still open.
  EXPECT_FALSE(Database::ExecuteBatch(QStringList{
      QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId) VALUES(1)"),
      QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId) VALUES(1)"),  // duplicate key
      QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId) VALUES(2)")}));
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), 0);
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_FALSE(Database::Connection().InTransaction());

  // Nothing to do counts as success, so callers need not check for an empty list.
  EXPECT_TRUE(Database::ExecuteBatch(QStringList{}));
  EXPECT_TRUE(InsertVoucher(5));
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_BillDetail")), 2);
}

// A batch may run while the caller holds a transaction. Its success is then not final: the rows
// last only if the caller commits, and here they go with the rollback.
TEST_F(DatabaseTest, BatchInsideACallersTransactionGoesWithIt) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  DbConnection& connection = Database::Connection();
  ASSERT_TRUE(connection.Begin());
  ASSERT_TRUE(InsertVoucher(1));
  ASSERT_TRUE(connection.Rollback());
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_BillDetail")), 0);
  EXPECT_FALSE(connection.InTransaction());
}

// The batch writes voucher 2 and then fails on the existing key 1. Only its own part is undone:
// the caller's transaction stays open, its voucher 1 remains, and Commit still works.
TEST_F(DatabaseTest, AFailedBatchInsideACallersTransactionLeavesTheCallersWork) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  DbConnection& connection = Database::Connection();
  ASSERT_TRUE(connection.Begin());
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId) VALUES(1)")), 1);
  // A batch can mix plain statements with ones that carry bound values.
  EXPECT_FALSE(Database::ExecuteBatch({QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId) VALUES(2)"),
                                       {QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId) VALUES(?)"), {1}}}));
  ASSERT_TRUE(connection.Commit());
  EXPECT_EQ(Database::GetValue(QStringLiteral("SELECT group_concat(VCH_MasterId) FROM TBL_BillMaster"))->ToString(),
            QStringLiteral("1"));
}

// Many rows go in a few statements of many rows each: every row in its order whatever the count
// against the rows a statement holds; a failing row takes back every row of the call and nothing
// of the caller's own work.
TEST_F(DatabaseTest, InsertRowsWritesEveryRowInItsOrderOrNone) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  const QStringList columns{QStringLiteral("CSR_AccCode"), QStringLiteral("CSR_HSType"), QStringLiteral("CSR_HSId"),
                            QStringLiteral("CSR_Range"), QStringLiteral("CSR_DebitAmountQM")};
  // The callback adds the values of row i in the order of the columns. The range is written to
  // each row, so one call's rows can be found apart from another's.
  const auto insert = [&columns](int range, int count) {
    return Database::InsertRows(QStringLiteral("TBL_FZHSRest"), columns, count, [range](int i, DbRowValues& values) {
      values.Add(QStringLiteral("1131"));
      values.Add(1);
      values.Add(QStringLiteral("客%1").arg(i));
      values.Add(range);
      values.Add(i * 0.01);
    });
  };
  // Each pass uses its count as the range as well, so the query below sees only the rows of that
  // pass. A count of 0 succeeds and writes nothing.
  for (const int count : {0, 1, 100, 101, 250}) {
    SCOPED_TRACE(count);
    ASSERT_TRUE(insert(count, count));
    const auto rows = Database::GetRecordset(
        QStringLiteral("SELECT CSR_HSId, CSR_DebitAmountQM, typeof(CSR_HSType) FROM TBL_FZHSRest "
                       "WHERE CSR_Range = ? ORDER BY CSR_Serial"),
        {count});
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->RecordCount(), count);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(rows->Value(i, 0).ToString(), QStringLiteral("客%1").arg(i));
      EXPECT_EQ(rows->Value(i, 1).ToDouble(), i * 0.01);
      // typeof tells how SQLite stored the value, so a number bound as text and kept that way
      // would be caught here.
      EXPECT_EQ(rows->Value(i, 2).ToString(), QStringLiteral("integer"));
    }
  }

  DbConnection& connection = Database::Connection();
  ASSERT_TRUE(connection.Begin());
  // This row clashes with i = 150 of the next call. The 150 rows before it are new, so a correct
  // undo has to remove the ones already written, while this row, the caller's own, must stay.
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, "
                                                "CSR_Range) VALUES ('1131', 1, '客150', 9)")),
            1);
  EXPECT_FALSE(insert(9, 250)) << "row 150 is there already";
  EXPECT_FALSE(Database::LastError().isEmpty());
  // One value for five columns is refused; the call does not fill the gap with NULL.
  EXPECT_FALSE(Database::InsertRows(QStringLiteral("TBL_FZHSRest"), columns, 2,
                                    [](int, DbRowValues& values) { values.Add(QStringLiteral("1131")); }))
      << "fewer values than columns";
  // After two failed calls the caller's transaction is still whole and can be committed, leaving
  // just the row written by hand.
  ASSERT_TRUE(connection.Commit());
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest WHERE CSR_Range = 9")), 1);
  EXPECT_FALSE(insert(9, 250)) << "the same, in a transaction of its own";
  EXPECT_FALSE(connection.InTransaction());
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest WHERE CSR_Range = 9")), 1);
  EXPECT_TRUE(prompter.Messages().empty());
}

// The texts of one statement's rows stay as given however long the later ones are: a long text
// in the last rows must not move the ones bound before it.
TEST_F(DatabaseTest, InsertRowsKeepsEveryTextOfAStatementAsGiven) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  const QStringList columns{QStringLiteral("CSR_AccCode"), QStringLiteral("CSR_HSType"), QStringLiteral("CSR_HSId"),
                            QStringLiteral("CSR_Range")};
  // Row numbers cycle through four shapes: an empty text, one with a character outside the basic
  // plane, a long one and one with quotes. The long ones grow with i, from 100 characters at row 2
  // to 7300 at row 146, so a buffer that grows while a statement is being filled has to keep the
  // earlier texts valid.
  const auto id = [](int i) {
    switch (i % 4) {
      case 0: return QString();
      case 1: return QStringLiteral("客户𠀀%1").arg(i);
      case 2: return QString(i * 50, QChar(u'长'));
      default: return QStringLiteral("O'Brien\"%1").arg(i);
    }
  };
  ASSERT_TRUE(Database::InsertRows(QStringLiteral("TBL_FZHSRest"), columns, 150, [&](int i, DbRowValues& values) {
    values.Add(QStringLiteral("1131"));
    values.Add(1);
    values.Add(id(i));
    values.Add(i);
  }));
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT CSR_HSId, typeof(CSR_HSId), CSR_AccCode FROM TBL_FZHSRest ORDER BY CSR_Serial"));
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->RecordCount(), 150);
  for (int i = 0; i < 150; ++i) {
    EXPECT_EQ(rows->Value(i, 0).ToString(), id(i)) << i;
    // A default QString counts as null in Qt, yet it has to be stored as empty text and not as
    // NULL.
    EXPECT_EQ(rows->Value(i, 1).ToString(), QStringLiteral("text")) << i;
    EXPECT_EQ(rows->Value(i, 2).ToString(), QStringLiteral("1131")) << i;
  }
}

// Transaction control is refused whatever its case or leading blanks. Sent as plain SQL it would
// change the engine's state without going through Begin, Commit and Rollback of the connection.
TEST_F(DatabaseTest, TransactionsGoThroughTheConnectionOnly) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  for (const char* sql : {"COMMIT", "rollback", "BEGIN TRANSACTION", "  savepoint x", "RELEASE x", "END"}) {
    prompter.Clear();
    EXPECT_EQ(Database::ExecuteSql(QString::fromUtf8(sql)), -1) << sql;
  }
  // A comment after the semicolon is not taken for a second statement.
  EXPECT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status=1; -- after the statement")), 0);
}

TEST_F(DatabaseTest, ATransactionEndedBehindTheCallersBackIsNoticed) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  DbConnection& connection = Database::Connection();
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId) VALUES(1)")), 1);
  ASSERT_TRUE(connection.Begin());
  // A conflict resolved by ROLLBACK ends the whole transaction inside the engine.
  EXPECT_EQ(Database::ExecuteOn(QStringLiteral("INSERT OR ROLLBACK INTO TBL_BillMaster(VCH_MasterId) VALUES(1)"), connection), -1);
  EXPECT_FALSE(connection.InTransaction());
  // Commit must fail here: the work it should have made lasting is gone, and reporting success
  // would hide that loss.
  EXPECT_FALSE(connection.Commit());
  // The connection is usable again straight away, and a new transaction can be begun and rolled
  // back. What remains is voucher 1, written before either transaction.
  ASSERT_TRUE(connection.Begin());
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId) VALUES(2)")), 1);
  ASSERT_TRUE(connection.Rollback());
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), 1);
}

// Another program writing for a moment: a transaction that reads before it writes waits for the
// lock as a single statement does, instead of failing at its first write.
TEST_F(DatabaseTest, ATransactionThatReadsFirstWaitsForAMomentaryLock) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  DbConnection& connection = Database::Connection();
  const MomentaryLock lock(Database::ConnectString(), std::chrono::milliseconds(300));
  // Without this check the test could pass with no lock to wait for.
  ASSERT_TRUE(lock.Held());
  ASSERT_TRUE(connection.Begin()) << connection.LastError().toStdString();
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), 0);
  EXPECT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId) VALUES(1)")), 1)
      << Database::LastError().toStdString();
  EXPECT_TRUE(connection.Commit());
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), 1);
}

// Closing does not commit: the insert is lost, and the log says that a transaction was open.
TEST_F(DatabaseTest, ClosingWithAnOpenTransactionRollsItBackAndSaysSo) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  ASSERT_TRUE(Database::Connection().Begin());
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId) VALUES(1)")), 1);
  Database::CloseConnection();
  // The transaction ended with the close, so a Commit that comes later fails instead of passing
  // for one that saved something.
  EXPECT_FALSE(Database::Connection().Commit());
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), 0);
  const QStringList log = ReadLines(QStringLiteral("Logs/20090331.log"));
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].contains(QStringLiteral("open transaction")));
}

TEST_F(DatabaseTest, ATransactionAfterSwitchingSetsWritesToTheNewSet) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("乙公司"), 2009));
  // The close is what lets the second OpenWrap take effect; without it Begin would run on the file
  // opened first.
  Database::CloseConnection();
  ASSERT_TRUE(Database::Connection().Begin());  // reopens on 乙公司, the set last named
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId) VALUES(9)")), 1);
  ASSERT_TRUE(Database::Connection().Commit());
  Database::CloseConnection();
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  // The first set is opened again to show that voucher 9 did not reach it.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), 0);
}

// Unlike a batch, a list is not undone: it stops at the failing statement, keeps what ran before
// it and skips the rest. Voucher 1 stays and voucher 3 is not written.
TEST_F(DatabaseTest, ListKeepsWhatRanBeforeTheFailure) {
  QString path = ProgramFolder::WrapFilePath(QStringLiteral("甲公司"), 2009);
  auto side = Database::GetTemplateConnect(path, Database::TemplateKind);
  ASSERT_TRUE(side);
  EXPECT_FALSE(Database::ExecuteListOn(
      QStringList{QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId) VALUES(1)"),
                  QStringLiteral("INSERT INTO TBL_Nothing VALUES(1)"),
                  QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId) VALUES(3)")},
      *side));
  EXPECT_EQ(Database::GetTemplateValue(QStringLiteral("SELECT group_concat(VCH_MasterId) FROM TBL_BillMaster"), *side)
                .ToString(),
            QStringLiteral("1"));
  EXPECT_TRUE(prompter.Messages().empty());
}

// The number returned counts headers only: 1 here, although three lines go with it. The same is
// then checked on a side connection, since the removal must not depend on which connection
// deletes.
TEST_F(DatabaseTest, DeletingAVoucherHeaderRemovesItsLinesOnEveryConnection) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  ASSERT_TRUE(InsertVoucher(1, 3));
  ASSERT_TRUE(InsertVoucher(2, 2));
  EXPECT_EQ(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_BillMaster WHERE VCH_MasterId=1")), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_BillDetail")), 2);

  QString path = ProgramFolder::WrapFilePath(QStringLiteral("甲公司"), 2009);
  auto side = Database::GetTemplateConnect(path, 0);
  ASSERT_TRUE(side);
  EXPECT_EQ(Database::ExecuteTemplate(QStringLiteral("DELETE FROM TBL_BillMaster"), *side), 1);
  EXPECT_EQ(Database::GetTemplateValue(QStringLiteral("SELECT count(*) FROM TBL_BillDetail"), *side).ToInt(), 0);
}

// A stamp stays the same only while nothing is written to the file: a read leaves it, every write
// moves it, this connection's own (even one taken back), another connection's, one made while the
// connection was closed, and a change of the schema.
TEST_F(DatabaseTest, TheStampMovesWithEveryWriteToTheFileAndOnlyThen) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  const QString path = ProgramFolder::WrapFilePath(QStringLiteral("甲公司"), 2009);
  // Opens a second connection to the same file for one statement and drops it on return. The path
  // is copied because GetTemplateConnect takes a variable it can write to.
  const auto elsewhere = [path](const QString& sql) {
    QString file = path;
    auto other = Database::GetTemplateConnect(file, 0);
    ASSERT_TRUE(other);
    ASSERT_GE(Database::ExecuteTemplate(sql, *other), 0);
  };
  const struct {
    const char* what;
    std::function<void()> act;
    bool moves;
  } cases[] = {
      {"a read", [] { Count(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")); }, false},
      {"a write here", [] { ASSERT_TRUE(InsertVoucher(1)); }, true},
      {"a write here taken back",
       [] {
         ASSERT_TRUE(Database::Connection().Begin());
         ASSERT_TRUE(InsertVoucher(2));
         ASSERT_TRUE(Database::Connection().Rollback());
       },
       true},
      {"another connection's write",
       [&] { elsewhere(QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId) VALUES(3)")); }, true},
      {"another connection's write while this one was closed",
       [&] {
         // The write happens while this connection is not there to see it, so the stamp taken
         // after reopening must still differ from the earlier one.
         Database::CloseConnection();
         elsewhere(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Attachment = 1"));
         ASSERT_TRUE(Database::Connection().EnsureOpen());
       },
       true},
      {"the connection opened again", [] {
         // Nothing is written here, yet the stamp differs. Equal stamps therefore prove that the
         // file is unchanged, but a different one does not prove a write, only that earlier
         // results can no longer be relied on.
         Database::CloseConnection();
         ASSERT_TRUE(Database::Connection().EnsureOpen());
       }, true},
      {"a change of the schema", [&] { elsewhere(QStringLiteral("CREATE INDEX IX_Stamp ON TBL_BillMaster (VCH_Attachment)")); },
       true},
  };
  // The cases share one file and run in order; each compares only the stamps just before and just
  // after its own step.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = Database::Connection().Stamp();
    ASSERT_TRUE(before);
    c.act();
    const auto after = Database::Connection().Stamp();
    ASSERT_TRUE(after);
    EXPECT_EQ(*after == *before, !c.moves);
  }
  Database::CloseConnection();
  EXPECT_FALSE(Database::Connection().Stamp()) << "a closed connection tells nothing";
}

// An empty path means that the kind picks the file, and the variable then holds the path chosen. A
// path already filled in is used as it is.
TEST_F(DatabaseTest, SideConnectionByKindWritesItsPathBack) {
  QString path;
  auto config = Database::GetTemplateConnect(path, Database::ConfigKind);
  ASSERT_TRUE(config);
  EXPECT_EQ(path, ProgramFolder::ConfigDbPath());

  QString templatePath;
  auto templ = Database::GetTemplateConnect(templatePath, Database::TemplateKind);
  ASSERT_TRUE(templ);
  EXPECT_EQ(templatePath, ProgramFolder::TemplateDbPath());

  QString given = ProgramFolder::WrapFilePath(QStringLiteral("甲公司"), 2009);
  auto set = Database::GetTemplateConnect(given, Database::ConfigKind);
  ASSERT_TRUE(set);
  EXPECT_EQ(given, ProgramFolder::WrapFilePath(QStringLiteral("甲公司"), 2009));  // a path wins over the kind

  Database::ReleaseConnection(config);
  // Releasing also empties the caller's variable, so a released connection cannot be used by
  // mistake.
  EXPECT_EQ(config, nullptr);
  Database::ReleaseConnection(config);  // an empty variable is released without complaint
}

TEST_F(DatabaseTest, AFailingSideConnectionIsOnlyLogged) {
  QString path;
  // 2 is a kind that names no file: the result is null and the path stays empty, so a caller has
  // to test the connection before using it.
  EXPECT_EQ(Database::GetTemplateConnect(path, 2), nullptr);
  EXPECT_TRUE(path.isEmpty());
  const QStringList log = ReadLines(QStringLiteral("Logs/20090331.log"));
  ASSERT_EQ(log.size(), 1);
  // The whole prefix can be compared because the tests run under a fixed time, which also names
  // the log file.
  EXPECT_TRUE(log[0].startsWith(QStringLiteral("20090331 10:20:30       2009-03-31 10:20:30   GetTemplateConnect    ")));
  EXPECT_TRUE(log[0].endsWith(QStringLiteral("    数据库连接错误！")));
  EXPECT_TRUE(prompter.Messages().empty());
}

// NULL and a failed query both come back as a Text value, and only a missing row is empty. The
// caller cannot see the failure in the result; the log line with the statement is where it shows.
TEST_F(DatabaseTest, TemplateValueReadsNullAsEmptyText) {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  ASSERT_TRUE(config);
  const DbValue null = Database::GetTemplateValue(QStringLiteral("SELECT NULL"), *config);
  EXPECT_EQ(null.kind(), DbValue::Kind::Text);
  EXPECT_EQ(null.ToString(), QString());
  EXPECT_TRUE(Database::GetTemplateValue(QStringLiteral("SELECT 1 WHERE 0"), *config).IsEmpty());

  const DbValue failed = Database::GetTemplateValue(QStringLiteral("SELECT x FROM TBL_Missing"), *config);
  EXPECT_EQ(failed.kind(), DbValue::Kind::Text);
  const QStringList log = ReadLines(QStringLiteral("Logs/20090331.log"));
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].contains(QStringLiteral("   GetTemplateRecordSet    ")));
  EXPECT_TRUE(log[0].endsWith(QStringLiteral("   SELECT x FROM TBL_Missing")));
}

TEST_F(DatabaseTest, NewKeyIsReadBackOnTheSameConnection) {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  ASSERT_TRUE(config);
  ASSERT_EQ(Database::ExecuteTemplate(QStringLiteral("INSERT INTO TBL_User(USR_Name) VALUES('新用户')"), *config), 1);
  // SQLite keeps the last key for each connection separately, so it has to be asked of the one
  // that did the insert; another would answer with its own. 5 follows the users a new
  // configuration file starts with.
  EXPECT_EQ(Database::GetTemplateValue(QStringLiteral("SELECT last_insert_rowid()"), *config).ToInt(), 5);
  EXPECT_EQ(config->LastInsertRowId(), 5);
}

TEST_F(DatabaseTest, CopyToMakesAConsistentCopyOfAnOpenFile) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  ASSERT_TRUE(InsertVoucher(1));
  const QString copy = ProgramFolder::WrapFilePath(QStringLiteral("甲公司"), 2010);
  ASSERT_TRUE(Database::Connection().CopyTo(copy));
  // A second copy to the same name is refused, and neither call leaves a .new file beside the
  // target.
  EXPECT_FALSE(Database::Connection().CopyTo(copy));  // never over an existing file
  EXPECT_FALSE(QFile::exists(copy + QStringLiteral(".new")));
  QString path = copy;
  auto side = Database::GetTemplateConnect(path, 0);
  ASSERT_TRUE(side);
  EXPECT_EQ(Database::GetTemplateValue(QStringLiteral("SELECT count(*) FROM TBL_BillDetail"), *side).ToInt(), 2);
}

// A copy of the open year file is the file's own bytes, its log's commits taken into the file
// first; it stands complete under its name while its bytes go to the disk, for a check to read.
TEST_F(DatabaseTest, CopyToIsByteForByteTheOpenFileAndReadableWhileItSyncs) {
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  ASSERT_TRUE(InsertVoucher(1));
  const QString year = Database::Connection().Path();
  const QString copy = ProgramFolder::WrapFilePath(QStringLiteral("甲公司"), 2010);
  // The starting text tells a callback that was never called from a check that passed: only a
  // sound copy leaves it empty.
  QString checked = QStringLiteral("not run");
  // The callback opens the copy under its final name while CopyTo is still running, so the copy
  // must be complete and readable by then.
  ASSERT_TRUE(Database::Connection().CopyTo(copy, [&] {
    DbConnection reader;
    if (DbCheck::IsSound(reader, copy, &checked)) checked.clear();
  }));
  EXPECT_EQ(checked, QString());
  QFile original(year);
  QFile copied(copy);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copied.open(QIODevice::ReadOnly));
  // Compared as one condition, so that a mismatch does not print both files in full.
  EXPECT_TRUE(original.readAll() == copied.readAll());
  // QFileInfo gives 0 for an empty log and also for one that is gone; either way no commit is left
  // outside the file.
  EXPECT_EQ(QFileInfo(year + QStringLiteral("-wal")).size(), 0);
}

}  // namespace
