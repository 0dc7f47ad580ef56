#pragma once

// How the set's opening position is entered (TBL_AccountWrapInfo.AWI_InitMode).
namespace Opening {

enum class InitMode {
  Balances = 1,  // "科目余额方式": typed per account in the opening-balance window
  Vouchers = 2,  // "初始凭证方式": the history entered as vouchers dated before the start
};

// Records the method; false, after the database's own message, when it could not be stored.
bool SetInitMode(InitMode mode);

}  // namespace Opening
