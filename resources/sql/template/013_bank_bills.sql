-- Bank statement lines: one row per line of a bank account's statement, identified by its
-- settlement number together with the account. Dates are 'yyyy-MM-dd' text or null.
--
-- The script suits the template and year files of every earlier version alike: a table or index
-- already there is left as it is.

CREATE TABLE IF NOT EXISTS TBL_BankBill (
  AccountCode   TEXT NOT NULL COLLATE NOCASE,
  BankBillCode  TEXT NOT NULL COLLATE NOCASE,
  Method        TEXT,
  BankBillDate  TEXT,
  AmountDebit   REAL NOT NULL DEFAULT 0,
  AmountCredit  REAL NOT NULL DEFAULT 0,
  BillMemo      TEXT,
  Status        INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_BankBill_CodeAccount ON TBL_BankBill (BankBillCode, AccountCode);
