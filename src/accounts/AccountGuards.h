#pragma once

#include <QString>
#include <optional>

class ClsAccount;

namespace ModAccount {

// The delete guard of the chart: why the account may not go while anything still refers to it
// ("科目（code - name）有发生额，不能删除该科目。" and its kin), not shown; "" when nothing refers to
// it. Nothing when a count cannot be read (the last database failure says why): a database error
// never lets an account go, nor passes for a use.
std::optional<QString> AccountUseRefusal(const QString& code);

// The condition that a TBL_FZHSRest row holds an amount. The month close writes a row for every
// item of every account kept by items, most of them holding nothing; only a row that holds
// something refers to its account and its item.
QString NonZeroItemRest();

// Whether the account carries postings: voucher lines, balance rows or item balances that hold an
// amount, or current-account items. Nothing when they could not be counted.
std::optional<bool> CarriesPostings(const QString& code);

// What the account holds, as the user is told it, the first of: "发生额" (voucher lines), "余额"
// (balance rows holding an amount, an opening among them), "往来业务" (current-account items),
// "核算项目余额" (item balances holding an amount); "" for none. Nothing when they could not be
// counted.
std::optional<QString> PostingsHeld(const QString& code);

// Whether `changed` keeps what the postings of `stored` were made under: every item flag and the
// current-account flag (flags may be added), the currency and the kind of its foreign-currency
// accounting. An empty currency reads as the base currency, no kind as none.
bool KeepsPostingSettings(const ClsAccount& stored, const ClsAccount& changed);

}  // namespace ModAccount
