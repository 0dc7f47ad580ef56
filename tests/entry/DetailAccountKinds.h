#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "data/Database.h"

// Leaf accounts of every kind that needs details on its voucher lines (an item dimension, a foreign
// currency, quantities, a current account), and one plain leaf that needs none, for the entry
// windows that keep no line details.
struct DetailAccountKind {
  const char* what;
  const char* code;
  const char* name;
  int rateType;      // ACC_WBHS: 1 daily rate, 2 monthly rate, 3 none
  const char* currency;
  int quantity;      // ACC_Quantity
  const char* items;  // ACC_FZHS: customer, department, clerk, project
  int currentAccount;  // DTL_No
  bool needsDetails;
};

inline constexpr DetailAccountKind kDetailAccountKinds[] = {
    {"customer", "1981", "应收货款", 3, "RMB", 0, "1000", 0, true},
    {"department", "1982", "部门费用", 3, "RMB", 0, "0100", 0, true},
    {"clerk", "1983", "职员借款", 3, "RMB", 0, "0010", 0, true},
    {"project", "1984", "在建工程", 3, "RMB", 0, "0001", 0, true},
    {"currency, daily rate", "1985", "美元存款", 1, "USD", 0, "0000", 0, true},
    {"currency, monthly rate", "1986", "港币存款", 2, "HKD", 0, "0000", 0, true},
    {"quantity", "1987", "库存商品", 3, "RMB", 1, "0000", 0, true},
    {"current account", "1988", "往来款", 3, "RMB", 0, "0000", 1, true},
    {"plain", "1989", "杂项", 3, "RMB", 0, "0000", 0, false},
};

inline const QString kDetailAccountRefusal = QStringLiteral("当前科目有辅助核算，请到一般凭证输入中输入！");

// Adds the accounts of the table to the open set's chart.
inline void AddDetailAccounts() {
  for (const DetailAccountKind& a : kDetailAccountKinds) {
    ASSERT_GE(Database::ExecuteSql(
                  QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD, ACC_WBHS, ACC_BZ, ACC_Quantity, "
                                 "ACC_FZHS, DTL_No) VALUES (?, ?, 1, ?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(a.code), QString::fromUtf8(a.name), a.rateType, QString::fromLatin1(a.currency),
                   a.quantity, QString::fromLatin1(a.items), a.currentAccount}),
              0)
        << Database::LastError().toStdString();
  }
}
