/*
 * Pins the contract of three plain records, ClsClerk, clsCustomer and clsDepartment, with no
 * database fixture behind them. A setter takes a DbValue and returns whether it took the value;
 * the getter hands the value back as text, even when a number went in.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "masterdata/ClsClerk.h"
#include "masterdata/clsCustomer.h"
#include "masterdata/clsDepartment.h"

namespace {

TEST(ItemRecords, NewRecordsAreEmptyAndNumbersReadBackAsText) {
  ClsClerk clerk;
  EXPECT_TRUE(clerk.ClerkID().isEmpty());
  EXPECT_TRUE(clerk.ClerkName().isEmpty());
  EXPECT_TRUE(clerk.ClerkDesc().isEmpty());
  EXPECT_TRUE(clerk.SetClerkID(12));
  EXPECT_EQ(clerk.ClerkID(), QStringLiteral("12"));
  clsCustomer customer;
  EXPECT_TRUE(customer.SetCustomerType(3));
  EXPECT_EQ(customer.CustomerType(), QStringLiteral("3"));
}

// Every setter refuses a null (a NULL column) and keeps what the record held.
TEST(ItemRecords, NullIsRefusedAndTheOldValueStays) {
  // The records are declared ahead of the table because its lambdas hold them by reference and
  // must not outlive them.
  ClsClerk clerk;
  clsCustomer customer;
  clsDepartment department;
  struct Case {
    const char* field;
    std::function<bool(const DbValue&)> set;
    std::function<QString()> get;
  };
  const std::vector<Case> cases{
      {"ClerkID", [&](const DbValue& v) { return clerk.SetClerkID(v); }, [&] { return clerk.ClerkID(); }},
      {"ClerkName", [&](const DbValue& v) { return clerk.SetClerkName(v); }, [&] { return clerk.ClerkName(); }},
      {"ClerkDesc", [&](const DbValue& v) { return clerk.SetClerkDesc(v); }, [&] { return clerk.ClerkDesc(); }},
      {"CustomerID", [&](const DbValue& v) { return customer.SetCustomerID(v); }, [&] { return customer.CustomerID(); }},
      {"CustomerName", [&](const DbValue& v) { return customer.SetCustomerName(v); },
       [&] { return customer.CustomerName(); }},
      {"CustomerType", [&](const DbValue& v) { return customer.SetCustomerType(v); },
       [&] { return customer.CustomerType(); }},
      {"DepartmentID", [&](const DbValue& v) { return department.SetDepartmentID(v); },
       [&] { return department.DepartmentID(); }},
      {"DepartmentName", [&](const DbValue& v) { return department.SetDepartmentName(v); },
       [&] { return department.DepartmentName(); }},
      {"DepartmentMome", [&](const DbValue& v) { return department.SetDepartmentMome(v); },
       [&] { return department.DepartmentMome(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // The known text set first lets the last read tell a kept value from a cleared one; its quote
    // and its non-ASCII characters must come back unchanged.
    EXPECT_TRUE(c.set(QStringLiteral("甲'乙")));
    EXPECT_FALSE(c.set(DbValue::Null()));
    // A default-constructed DbValue has to be refused just as the explicit null is.
    EXPECT_FALSE(c.set(DbValue()));
    EXPECT_EQ(c.get(), QStringLiteral("甲'乙"));
  }
}

}  // namespace
