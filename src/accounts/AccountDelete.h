#pragma once

#include <QString>

// Deleting one account from the chart: asked, then refused for an account with sub-accounts, a
// built-in account or one still in use; only then its one TBL_Account row goes (balances,
// vouchers and templates are never touched here).
namespace ModAccount {

enum class DeleteResult { Deleted, Cancelled, Refused };

// `fromGrid` picks the question's wording of the grid view ("确定删除 <code> 这条记录吗 ？") or the
// tree view ("确定删除 <code> 吗 ？"). After a deletion the leaf-account cache is rebuilt shortly.
DeleteResult DeleteAccount(const QString& code, bool fromGrid);

}  // namespace ModAccount
