#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "data/StoreLookup.h"

class ClsAccount;
struct DbStatement;

// Single-account reads and writes of TBL_Account in the open set. Codes and names go in as bound
// values, so a quote in a name is just a character. A failed query answers as "not found".
namespace ModAccount {

bool AccountExists(const QString& code);
bool HasAccountCode(const QString& code);
// Exactly one code begins with the code (so also true for a non-existent code that begins
// exactly one account code).
bool IsLeafAccount(const QString& code);
// The same, telling a failed query apart: nothing when the chart could not be read.
std::optional<bool> IsLeafAccountChecked(const QString& code);
// Another code begins with the code.
bool HasChildAccounts(const QString& code);
// Fewer than two codes begin with the code; the empty code shows "科目设置发生内部错误!" and is false.
bool IsDetailAccount(const QString& code);
QString GetAccountName(const QString& code);
// The first account of that name, in code order; "" when none.
QString GetAccountCodeByName(const QString& name);
// The same, failed when the chart could not be read.
StoreLookup<QString> LookUpAccountCodeByName(const QString& name);
// 1 debit, 2 credit; 0 when there is no such account.
int GetAccountDirection(const QString& code);
// A built-in account (ACC_FixedAccount = 1); nothing when the flag could not be read.
std::optional<bool> IsFixedAccount(const QString& code);

bool IsBaseCurrencyAccount(const ClsAccount& account);
bool IsDebitAccount(const ClsAccount& account);

std::optional<ClsAccount> GetAccount(const QString& code);
// The same for a caller that must not take a failed read for "no such account": failed when the
// chart could not be read or the account's row holds a value that is none of its kind.
StoreLookup<ClsAccount> LookUpAccount(const QString& code);
// Whether an account of that code is on file; nothing when the chart could not be read.
std::optional<bool> AccountExistsChecked(const QString& code);
// The leaves whose code begins with the prefix, in code order; nothing when the query failed.
std::optional<std::vector<ClsAccount>> GetLeafAccounts(const QString& prefix);

// The statements that store a record (also run inside larger transactions).
DbStatement InsertAccountStatement(const ClsAccount& account);
DbStatement UpdateAccountStatement(const ClsAccount& account);
// Insert and update; true when a row was written. A failure has shown the database message.
bool InsertAccount(const ClsAccount& account);
bool UpdateAccount(const ClsAccount& account);

// The names of the account's levels joined by " - ", with one trailing blank; "" when the code is
// not an account. A level that is not an account gives an empty name.
QString GetAccountFullName(const QString& code);
// The same for a caller that must not take a failed read for "not an account": nothing when the
// chart or its level lengths could not be read.
std::optional<QString> ReadAccountFullName(const QString& code);
// Pure form of the same rule: `nameOf` answers the name of a code prefix ("" when none). Nothing
// when the level is beyond the level lengths.
std::optional<QString> ComposeFullName(const QString& code, int level, const std::vector<int>& lengths,
                                       const std::function<QString(const QString&)>& nameOf);
// Writes ACC_Name_Detail (the full name without its trailing blank) of one account.
bool StoreFullName(const QString& code);
// The statements that store the full name of the account and of every account below it as they
// read once the account is named `name` (a renamed parent changes its children's full names too),
// to run in the same transaction as the rename. Nothing when the chart could not be read.
std::optional<std::vector<DbStatement>> FullNameStatementsFrom(const QString& code, const QString& name);
// Fills every stored full name still missing; run when a set is opened.
void FillAccountFullNames();

}  // namespace ModAccount
