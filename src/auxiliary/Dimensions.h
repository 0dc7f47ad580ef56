#pragma once

#include <QString>
#include <array>

// The four auxiliary dimensions an account can be kept by, one place for every table, column and
// label that names them, so that no query spells a dimension's columns on its own.
namespace Auxiliary {

struct Dimension {
  int number;                 // 1-4 as stored in TBL_FZHSRest.CSR_HSType and ACC_FZHS's positions
  const char* code;           // "WL", "BM", "ZY", "XM"
  const char* masterTable;    // the dimension's item table
  const char* idColumn;       // its key
  const char* nameColumn;     // its name
  const char* lineColumn;     // the item id column of TBL_BillDetail and TBL_Business
  const char16_t* label;      // "往来", "部门", "职员", "项目"
  const char16_t* codeHeading;
  const char16_t* nameHeading;
  const char16_t* subtotalLabel;  // the dimension's subtotal row among an account's items
};

inline constexpr std::array<Dimension, 4> kDimensions{{
    {1, "WL", "tbl_Customer", "CTM_Id", "CTM_Name", "DTL_CustomerID", u"往来", u"往来编号", u"往来名称", u"往来单位小计"},
    {2, "BM", "TBL_Department", "Dpt_Id", "Dpt_Name", "DTL_DepartmentID", u"部门", u"部门编号", u"部门名称", u"部门小计"},
    {3, "ZY", "TBL_Clerk", "CLK_Id", "CLK_Name", "DTL_ClerkID", u"职员", u"职员编号", u"职员名称", u"人员小计"},
    {4, "XM", "TBL_Project", "PRJ_Id", "PRJ_Name", "DTL_ProjectID", u"项目", u"项目编号", u"项目名称", u"项目小计"},
}};

// The dimension of a code ("WL" .. "XM", exact), or nullptr.
inline const Dimension* DimensionByCode(const QString& code) {
  for (const auto& d : kDimensions)
    if (code == QLatin1String(d.code)) return &d;
  return nullptr;
}

// The dimension of a number 1-4, or nullptr.
inline const Dimension* DimensionByNumber(int number) {
  for (const auto& d : kDimensions)
    if (d.number == number) return &d;
  return nullptr;
}

}  // namespace Auxiliary
