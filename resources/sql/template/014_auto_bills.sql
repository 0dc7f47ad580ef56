-- Automatic transfer schemes: one header per scheme and its lines, in the order they were saved
-- (ABD_ID). Keys are never used twice: a voucher keeps the id of the scheme that made it in
-- VCH_AutoBillID after the scheme is deleted, and a later scheme must not take that voucher for
-- its own. A scheme's lines go with it. "No item" is '' in the four item columns.
--
-- The script suits the template and year files of every earlier version alike: a table or index
-- already there is left as it is.

CREATE TABLE IF NOT EXISTS TBL_AutoBillMaster (
  ABM_ID          INTEGER PRIMARY KEY AUTOINCREMENT,
  ABM_BillName    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  ABM_BillRanges  TEXT NOT NULL DEFAULT '',
  ABM_BillType    INTEGER NOT NULL DEFAULT 0
);

-- ABD_Present is a percentage; the editor writes whole numbers, a fraction is kept as written.
CREATE TABLE IF NOT EXISTS TBL_AutoBillDetail (
  ABD_ID                INTEGER PRIMARY KEY AUTOINCREMENT,
  ABD_MasterId          INTEGER NOT NULL REFERENCES TBL_AutoBillMaster (ABM_ID) ON DELETE CASCADE,
  ABD_Explanation       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  ABD_AccountCode       TEXT NOT NULL DEFAULT '',
  ABD_Direct            INTEGER NOT NULL DEFAULT 1,
  ABD_Kind              INTEGER NOT NULL DEFAULT 1,
  ABD_Include           INTEGER NOT NULL DEFAULT 1,
  ABD_Present           REAL NOT NULL DEFAULT 0,
  ABD_RateID            INTEGER NOT NULL DEFAULT 0,
  ABD_BaseStatment      TEXT NOT NULL DEFAULT '',
  ABD_DefaultStatment   TEXT NOT NULL DEFAULT '',
  ABD_QuantityStatment  TEXT NOT NULL DEFAULT '',
  ABD_ProjectID         TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  ABD_CustomerID        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  ABD_ClerkID           TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  ABD_DepartID          TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_AutoBillDetail_MasterId ON TBL_AutoBillDetail (ABD_MasterId);
