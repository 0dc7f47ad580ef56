/*
 * Checks how a single field value behaves and how a row set built from such values is read. The
 * value tests keep an empty value apart from a database null, then cover comparison, conversion to
 * text, number, flag and date, and the helpers that replace nulls. The last test builds rows in
 * memory and steps through them, so no database is opened here.
 */
#include <gtest/gtest.h>

#include "data/DbValue.h"
#include "data/Recordset.h"

namespace {

TEST(DbValueTest, EmptyAndNullAreDifferentAnswers) {
  const DbValue empty;
  const DbValue null = DbValue::Null();
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_FALSE(empty.IsNull());
  EXPECT_TRUE(null.IsNull());
  EXPECT_FALSE(null.IsEmpty());
  EXPECT_NE(empty, null);
  EXPECT_FALSE(empty.HasValue());
  EXPECT_TRUE(DbValue(0).HasValue());
  EXPECT_TRUE(DbValue(QString()).HasValue());
  // An invalid date is stored as null, while the null QString in the line above still counts as a
  // value.
  EXPECT_TRUE(DbValue(QDate()).IsNull());
}

TEST(DbValueTest, NumbersCompareByValueWhateverTheirStorage) {
  EXPECT_EQ(DbValue(0), DbValue(0.0));
  EXPECT_EQ(DbValue(qint64{12}), DbValue(12.0));
  // Comparison by value stops between number and text: 0 equals 0.0 but not "0".
  EXPECT_NE(DbValue(0), DbValue("0"));
  EXPECT_NE(DbValue(0), DbValue::Null());
  EXPECT_EQ(DbValue(7u), DbValue(7));  // any integer type converts
  EXPECT_EQ(DbValue(QStringLiteral("a") + QStringLiteral("b")), DbValue("ab"));
}

TEST(DbValueTest, ConversionsReadFieldsLeniently) {
  struct Case {
    DbValue value;
    QString text;
    double number;
    bool flag;
  };
  // As a double, 0.1 + 0.2 is 0.30000000000000004; its text must read 0.3 while the number keeps
  // every digit. The flag does not simply follow the number: "true" gives 0 as a number but true
  // as a flag.
  const Case cases[] = {
      {DbValue(), QString(), 0, false},
      {DbValue::Null(), QString(), 0, false},
      {DbValue(42), QStringLiteral("42"), 42, true},
      {DbValue(0.1 + 0.2), QStringLiteral("0.3"), 0.1 + 0.2, true},
      {DbValue(1234567.89), QStringLiteral("1234567.89"), 1234567.89, true},
      {DbValue(999999999999.0), QStringLiteral("999999999999"), 999999999999.0, true},
      {DbValue(-0.5), QStringLiteral("-0.5"), -0.5, true},
      {DbValue("12.50"), QStringLiteral("12.50"), 12.5, true},
      {DbValue("abc"), QStringLiteral("abc"), 0, false},
      {DbValue("true"), QStringLiteral("true"), 0, true},
      {DbValue(true), QStringLiteral("1"), 1, true},
      {DbValue(-1), QStringLiteral("-1"), -1, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.ToString(), c.text) << c.text.toStdString();
    EXPECT_DOUBLE_EQ(c.value.ToDouble(), c.number) << c.text.toStdString();
    EXPECT_EQ(c.value.ToBool(), c.flag) << c.text.toStdString();
  }
}

TEST(DbValueTest, DatesTravelAsIsoText) {
  EXPECT_EQ(DbValue(QDate(2009, 3, 5)).ToString(), QStringLiteral("2009-03-05"));
  EXPECT_EQ(DbValue("2009-3-5").ToDate(), QDate(2009, 3, 5));
  EXPECT_EQ(DbValue("2009-03-05 12:00:00").ToDate(), QDate(2009, 3, 5));
  // A day that does not exist gives an invalid date and does not roll over into March.
  EXPECT_FALSE(DbValue("2009-02-30").ToDate().isValid());
  EXPECT_FALSE(DbValue::Null().ToDate().isValid());
}

TEST(DbValueTest, NullHelpersTouchOnlyNull) {
  EXPECT_EQ(ModCommon::NullToZero(DbValue::Null()), DbValue(0));
  EXPECT_EQ(ModCommon::NullToZero(DbValue("5")), DbValue("5"));
  EXPECT_EQ(ModCommon::NullToEmpty(DbValue::Null()), DbValue(QString()));
  EXPECT_TRUE(ModCommon::NullToEmpty(DbValue()).IsEmpty());
  EXPECT_EQ(ModCommon::NullToEmpty(DbValue(3)), DbValue(3));
}

TEST(RecordsetTest, WalksRowsAndFindsFieldsIgnoringCase) {
  Recordset rows({QStringLiteral("ACC_Code"), QStringLiteral("ACC_Name")},
                 {{DbValue("1001"), DbValue("现金")}, {DbValue("1002"), DbValue::Null()}});
  EXPECT_EQ(rows.RecordCount(), 2);
  EXPECT_FALSE(rows.Bof());
  EXPECT_EQ(rows[QStringLiteral("acc_code")].ToString(), QStringLiteral("1001"));
  rows.MoveNext();
  EXPECT_TRUE(rows.Field(QStringLiteral("ACC_NAME")).IsNull());
  // This second step passes the last of two rows. Reading a field there gives an empty value, not
  // a failure.
  rows.MoveNext();
  EXPECT_TRUE(rows.Eof());
  EXPECT_TRUE(rows.Field(0).IsEmpty());
  EXPECT_TRUE(rows.Value(0, QStringLiteral("no such field")).IsEmpty());
  EXPECT_EQ(rows.FieldIndex(QStringLiteral("acc_name")), 1);

  // Without rows, both ends are reported at once.
  const Recordset none({QStringLiteral("x")}, {});
  EXPECT_TRUE(none.Eof());
  EXPECT_TRUE(none.Bof());
}

}  // namespace
