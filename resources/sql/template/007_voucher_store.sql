-- A voucher's count of attached documents may be unknown (NULL); writers that give none leave it
-- so and readers show 0. The header table is rebuilt with its rows to drop the NOT NULL.
CREATE TABLE TBL_BillMaster_Nullable (
  VCH_MasterId     INTEGER PRIMARY KEY,
  VCH_BillType     INTEGER NOT NULL DEFAULT 4,
  VCH_No           INTEGER NOT NULL DEFAULT 0,
  VCH_Attachment   INTEGER,
  VCH_Remark       TEXT COLLATE NOCASE,
  VCH_Enter        TEXT COLLATE NOCASE,
  VCH_EnterDate    TEXT,
  VCH_Approved     TEXT COLLATE NOCASE,
  VCH_ApprovedDate TEXT,
  VCH_Checked      TEXT COLLATE NOCASE,
  VCH_CheckedDate  TEXT,
  VCH_Post         TEXT COLLATE NOCASE,
  VCH_PostDate     TEXT,
  VCH_Cashier      TEXT COLLATE NOCASE,
  VCH_CashDate     TEXT,
  VCH_Status       INTEGER NOT NULL DEFAULT 0,
  VCH_RedBlue      INTEGER NOT NULL DEFAULT 0,
  VCH_RelatedID    INTEGER,
  VCH_AutoBillID   INTEGER NOT NULL DEFAULT 0,
  VCH_ServiceID    INTEGER
);
INSERT INTO TBL_BillMaster_Nullable SELECT * FROM TBL_BillMaster;
DROP TABLE TBL_BillMaster;
ALTER TABLE TBL_BillMaster_Nullable RENAME TO TBL_BillMaster;
CREATE INDEX IX_BillMaster_EnterDate ON TBL_BillMaster (VCH_EnterDate);

-- The ledger of current-account items: one row per saved voucher line, and the initial items
-- (no voucher). "No item" is '' in every dimension column, for every writer, so that joins and
-- groups by item never meet NULL. Items of earlier years keep voucher ids of their own year's
-- file, so the voucher id refers to nothing by constraint.
CREATE TABLE TBL_Business (
  DTL_DetailId       INTEGER PRIMARY KEY AUTOINCREMENT,
  DTL_MasterId       INTEGER,
  DTL_Explanation    TEXT COLLATE NOCASE,
  DTL_AccountCode    TEXT,
  DTL_DebitAmount    REAL NOT NULL DEFAULT 0,
  DTL_CreditAmount   REAL NOT NULL DEFAULT 0,
  DTL_CurrencyDebit  REAL NOT NULL DEFAULT 0,
  DTL_CurrencyCredit REAL NOT NULL DEFAULT 0,
  DTL_Rate           REAL,
  DTL_QuantityDebit  REAL NOT NULL DEFAULT 0,
  DTL_QuantityCredit REAL NOT NULL DEFAULT 0,
  DTL_UnitPrice      REAL,
  DTL_ProjectID      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  DTL_CustomerID     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  DTL_DepartmentID   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  DTL_ClerkID        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  DTL_BankBillCode   TEXT,
  DTL_CheckNo        TEXT,
  DTL_No             TEXT COLLATE NOCASE,
  DTL_Date           TEXT,
  DTL_Status         INTEGER NOT NULL DEFAULT 0,
  DTL_BillNoType     TEXT
);
CREATE INDEX IX_Business_NoAccount ON TBL_Business (DTL_No, DTL_AccountCode);
CREATE INDEX IX_Business_MasterId ON TBL_Business (DTL_MasterId);
