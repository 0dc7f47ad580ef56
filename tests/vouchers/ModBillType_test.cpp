// Voucher types: names and codes within the set's scheme, the type list, the cache an opened set
// fills, and the printed titles.

#include <gtest/gtest.h>

#include "accountsets/WrapOpen.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "support/OpenSet.h"
#include "support/TempProgramFolder.h"
#include "vouchers/ModBillType.h"

namespace {

// The demo set holds both schemes: scheme 0 has 记账 with code 4, scheme 1 has 收, 付 and 转 with codes
// 1 to 3. UseScheme() switches which of them the set uses.
class BillTypeTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(OpenDemoSet());
  }
  // The set keeps its scheme in a single row, so exactly one changed row is expected.
  static void UseScheme(int scheme) {
    ASSERT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_BillType=?"), {scheme}), 1);
  }
};

// A name that is not found gives -1. The same name can go either way: under scheme 0, 收 gives -1
// with flag 0 but 1 with flag 1.
TEST_F(BillTypeTest, ACodeIsFoundByNameInTheSetsSchemeOrInSchemeOneWhenAsked) {
  struct Case {
    int setScheme;
    const char* name;
    qint16 flag;
    qint16 code;
  };
  const Case cases[] = {
      {0, "记账", 0, 4},
      {0, "收", 0, -1},     // not a type of the set's scheme
      {0, "收", 1, 1},      // the flag asks scheme 1 whatever the set uses
      {0, "记账", 1, -1},
      {1, "转", 0, 3},
      {1, "付", 2, 2},      // any flag but 1 means the set's scheme
      {1, "记账", 0, -1},
      {1, "", 0, -1},
      {1, "   ", 1, -1},
      {1, " 收", 1, -1},    // the name is compared as given
      {1, "收'", 1, -1},    // a quote is part of the name, not of the statement
      {1, "收' OR '1'='1", 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in scheme " + std::to_string(c.setScheme));
    UseScheme(c.setScheme);
    EXPECT_EQ(ModBillType::GetBillTypeCode(QString::fromUtf8(c.name), c.flag), c.code);
  }
  // An unknown or odd name is an ordinary answer, not an error, so the user is told nothing.
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

// Unlike a name, a code is trimmed before the lookup, so " 3 " finds 转. Text that is not a number
// gives an empty name, and so does a code of the other scheme.
TEST_F(BillTypeTest, ANameIsFoundByCodeInTheSetsSchemeOnly) {
  struct Case {
    int setScheme;
    const char* code;
    const char* name;
  };
  const Case cases[] = {
      {0, "4", "记账"}, {0, "1", ""},     // 收 belongs to the other scheme
      {1, "1", "收"},   {1, " 3 ", "转"}, {1, "4", ""}, {1, "9", ""},
      {1, "", ""},      {1, "  ", ""},    {1, "x", ""},  {1, "1 OR 1=1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("code '") + c.code + "' in scheme " + std::to_string(c.setScheme));
    UseScheme(c.setScheme);
    EXPECT_EQ(ModBillType::GetBillTypeName(QString::fromUtf8(c.code)), QString::fromUtf8(c.name));
  }
  // The overload taking a number follows the same scheme rule; the last case left the set on
  // scheme 1, where 2 is 付.
  EXPECT_EQ(ModBillType::GetBillTypeName(qint16(2)), QStringLiteral("付"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

// With the table gone, asking for the scheme brings up a message. The blank code brings up none,
// so it was answered without that question, while code 1 brings up exactly one.
TEST_F(BillTypeTest, ABlankCodeAsksNothingOfTheSet) {
  // Without the set's information a question about the scheme is an internal error.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("DROP TABLE TBL_AccountWrapInfo")), 0);
  EXPECT_EQ(ModBillType::GetBillTypeName(QStringLiteral(" ")), QString());
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(ModBillType::GetBillTypeName(QStringLiteral("1")), QString());
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
}

TEST_F(BillTypeTest, TheTypeListHoldsTheSetsSchemeInCodeOrder) {
  struct Case {
    int scheme;
    QStringList rows;
    QStringList names;
  };
  const Case cases[] = {
      {1,
       {QStringLiteral("1 收 1"), QStringLiteral("2 付 1"), QStringLiteral("3 转 1")},
       {QStringLiteral("收"), QStringLiteral("付"), QStringLiteral("转")}},
      {0, {QStringLiteral("4 记账 0")}, {QStringLiteral("记账")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme);
    UseScheme(c.scheme);
    std::optional<Recordset> types = ModBillType::GetBillTypes();
    ASSERT_TRUE(types.has_value());
    EXPECT_EQ(types->FieldNames(),
              (QStringList{QStringLiteral("BillTypeCode"), QStringLiteral("BillType"), QStringLiteral("BillTypeWrap")}));
    QStringList rows;
    // Joins each row as code, name and scheme, so one comparison checks the values together with
    // their order.
    for (; !types->Eof(); types->MoveNext())
      rows << types->Field(0).ToString() + QLatin1Char(' ') + types->Field(1).ToString() + QLatin1Char(' ') +
                  types->Field(2).ToString();
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(ModBillType::GetBillTypeNames(), std::optional<QStringList>(c.names));
  }
}

// The handler runs inside PrepareOpenedWrap(), so the cache is filled by opening a set and not by
// installing the handler. Installing it twice must not double the rows.
TEST_F(BillTypeTest, OpeningASetRefillsTheTypeCacheWithBothSchemes) {
  ModBillType::InstallOpenedHandler();
  ModBillType::InstallOpenedHandler();  // once is enough
  ModAccountWrap::PrepareOpenedWrap();
  auto cached = [] {
    QStringList rows;
    for (const ModBillType::BillTypeRow& row : ModBillType::LoadedBillTypes())
      rows << row.code + QLatin1Char(' ') + row.name + QLatin1Char(' ') + row.scheme;
    // Sorted because the cache promises no order here; only its contents are compared.
    rows.sort();
    return rows;
  };
  EXPECT_EQ(cached(), (QStringList{QStringLiteral("1 收 1"), QStringLiteral("2 付 1"), QStringLiteral("3 转 1"),
                                   QStringLiteral("4 记账 0")}));

  // Another set's file brings its own types.
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_BillType WHERE BillTypeWrap=1")), 3);
  // The second opening has to replace the cache, not add to it: after the three rows of scheme 1
  // are deleted, only 记账 may remain.
  ModAccountWrap::PrepareOpenedWrap();
  EXPECT_EQ(cached(), QStringList{QStringLiteral("4 记账 0")});
}

// Needs no open set, since the title is derived from the name alone. A name without a title of its
// own, such as 记, comes back unchanged.
TEST(BillTitleTest, EachTypeHasItsPrintedTitle) {
  EXPECT_EQ(ModBillType::GetBillTitle(QStringLiteral("记账")), QStringLiteral("记  账  凭  证"));
  EXPECT_EQ(ModBillType::GetBillTitle(QStringLiteral("收")), QStringLiteral("收  款  凭  证"));
  EXPECT_EQ(ModBillType::GetBillTitle(QStringLiteral("付")), QStringLiteral("付  款  凭  证"));
  EXPECT_EQ(ModBillType::GetBillTitle(QStringLiteral("转")), QStringLiteral("转  账  凭  证"));
  EXPECT_EQ(ModBillType::GetBillTitle(QStringLiteral("记")), QStringLiteral("记"));
}

}  // namespace
