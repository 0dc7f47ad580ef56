// The month close's depreciation warning: a card due in the period and no depreciation voucher of
// the period's month warns; a voucher of that month (of this year) or no due card does not.

#include <gtest/gtest.h>
#include <functional>

#include "data/Database.h"
#include "periodend/DepreciationWarning.h"
#include "support/AccountSetFolder.h"

namespace {

// Checks the text ModClose::DepreciationWarning returns for May 2009 against a table of cases. The
// fixture opens a new set for 2009, and its helpers insert asset cards and vouchers straight into
// the tables by SQL. The cases share that one set, so both tables are emptied before a case
// arranges its own rows and the returned text is compared.
class DepreciationWarningTest : public AccountSetFolder {
 protected:
  void SetUp() override {
    AccountSetFolder::SetUp();
    OpenNewSet(QStringLiteral("华达"), 2009);
  }
  // A failed ASSERT returns from this helper alone: the test is marked failed, but the calling
  // case runs on.
  static void Exec(const QString& sql, const DbParams& params = {}) {
    ASSERT_GE(Database::ExecuteSql(sql, params), 0) << Database::LastError().toStdString();
  }
  // Without a cut date the column gets SQL NULL, not an empty text.
  static void Card(const char* id, const char* in, const char* end, int clean = 0, const char* cut = nullptr) {
    Exec(QStringLiteral("INSERT INTO TBL_GLInfo (GLI_GDZCId, GLI_GDZCInDate, GLI_GDZCEndDate, GLI_IsClean, "
                        "GLI_GDZCCutDate) VALUES (?,?,?,?,?)"),
         {DbValue(id), DbValue(in), DbValue(end), DbValue(clean), cut ? DbValue(cut) : DbValue::Null()});
  }
  static void DepreciationVoucher(const char* date) {
    Exec(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_No, VCH_EnterDate, VCH_Checked, VCH_Status) "
                        "VALUES (1, ?, '机制 计提折旧', 1)"),
         {DbValue(date)});
  }
};

const QString kWarning = QStringLiteral("本月未计提折旧");

TEST_F(DepreciationWarningTest, ADueCardWithoutTheMonthsVoucherWarns) {
  const struct {
    const char* name;
    std::function<void()> arrange;
    // An empty string means no warning; Qt compares null and empty strings as equal.
    QString warning;
  } cases[] = {
      {"no card", [] {}, QString()},
      {"a card in use", [] { Card("A", "2008-06-15", "2012-06-15"); }, kWarning},
      {"acquired within the period", [] { Card("A", "2009-05-03", "2012-06-15"); }, QString()},
      {"acquired on the period's first day", [] { Card("A", "2009-05-01", "2012-06-15"); }, QString()},
      {"its life ended before", [] { Card("A", "2005-01-01", "2009-04-30"); }, QString()},
      {"disposed in the period", [] { Card("A", "2008-06-15", "2012-06-15", 1, "2009-05-20"); }, kWarning},
      {"disposed in another month", [] { Card("A", "2008-06-15", "2012-06-15", 1, "2009-04-20"); }, QString()},
      {"disposed in that month of another year", [] { Card("A", "2008-06-15", "2012-06-15", 1, "2008-05-20"); },
       QString()},
      {"the month's voucher",
       [] {
         Card("A", "2008-06-15", "2012-06-15");
         DepreciationVoucher("2009-05-31");
       },
       QString()},
      {"a voucher of that month in another year",
       [] {
         // Month 5 again, but of 2008: matching on the month number alone would wrongly silence
         // the warning.
         Card("A", "2008-06-15", "2012-06-15");
         DepreciationVoucher("2008-05-31");
       },
       kWarning},
      {"a voucher of another month",
       [] {
         Card("A", "2008-06-15", "2012-06-15");
         DepreciationVoucher("2009-04-30");
       },
       kWarning},
  };
  for (const auto& c : cases) {
    // Left in place, the voucher of 2009-05-31 would silence the warning the next case expects.
    Exec(QStringLiteral("DELETE FROM TBL_GLInfo"));
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
    c.arrange();
    EXPECT_EQ(ModClose::DepreciationWarning(2009, 5), c.warning) << c.name;
  }
  // The warning comes back as a return value; no case may show a message itself.
  EXPECT_TRUE(prompter.Messages().empty());
}

}  // namespace
