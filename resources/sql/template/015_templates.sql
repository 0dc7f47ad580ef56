-- Entry templates. A simple template is found by its content, which the editor keeps unique; its
-- numeric key only tells the edited template apart from another with the same content, and keys
-- are never used twice. A voucher template is keyed by the id the user types, and its account
-- rows, kept in the order they were stored (ID), go with it. Empty amounts are NULL.
--
-- The script suits the template and year files of every earlier version alike: a table or index
-- already there is left as it is.

CREATE TABLE IF NOT EXISTS tbl_SummaryAccountant (
  SMR_ID                 INTEGER PRIMARY KEY AUTOINCREMENT,
  SMR_Content            TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  SMR_BillTypeCode       INTEGER NOT NULL DEFAULT -1,
  SMR_DebitAccountCode   TEXT NOT NULL DEFAULT '',
  SMR_CreditAccountCode  TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS IX_SummaryAccountant_Content ON tbl_SummaryAccountant (SMR_Content);

CREATE TABLE IF NOT EXISTS tbl_Summary (
  SMR_ID       TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
  SMR_Content  TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS tbl_SummaryAccount (
  ID               INTEGER PRIMARY KEY AUTOINCREMENT,
  SMR_ID           TEXT NOT NULL COLLATE NOCASE REFERENCES tbl_Summary (SMR_ID) ON DELETE CASCADE,
  SMR_AccountCode  TEXT NOT NULL DEFAULT '',
  SMR_AccountName  TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  SMR_DebitAmount  REAL,
  SMR_CreditAmount REAL
);
CREATE INDEX IF NOT EXISTS IX_SummaryAccount_SmrId ON tbl_SummaryAccount (SMR_ID);
