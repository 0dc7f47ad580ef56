-- Voucher headers and their lines. Deleting a header removes its lines: no statement of the
-- program deletes lines on their own.
CREATE TABLE TBL_BillMaster (
  VCH_MasterId     INTEGER PRIMARY KEY,
  VCH_BillType     INTEGER NOT NULL DEFAULT 4,
  VCH_No           INTEGER NOT NULL DEFAULT 0,
  VCH_Attachment   INTEGER NOT NULL DEFAULT 0,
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
CREATE INDEX IX_BillMaster_EnterDate ON TBL_BillMaster (VCH_EnterDate);

CREATE TABLE TBL_BillDetail (
  DTL_DetailId       INTEGER PRIMARY KEY AUTOINCREMENT,
  DTL_MasterId       INTEGER NOT NULL REFERENCES TBL_BillMaster (VCH_MasterId) ON DELETE CASCADE,
  DTL_Explanation    TEXT COLLATE NOCASE,
  DTL_AccountCode    TEXT,
  DTL_DebitAmount    REAL NOT NULL DEFAULT 0,
  DTL_CreditAmount   REAL NOT NULL DEFAULT 0,
  DTL_CurrencyDebit  REAL NOT NULL DEFAULT 0,
  DTL_CurrencyCredit REAL NOT NULL DEFAULT 0,
  DTL_QuantityDebit  REAL NOT NULL DEFAULT 0,
  DTL_QuantityCredit REAL NOT NULL DEFAULT 0,
  DTL_DepartmentID   INTEGER,
  DTL_ClerkID        INTEGER,
  DTL_BankBillCode   TEXT,
  DTL_CheckNo        TEXT,
  DTL_ProjectID      INTEGER,
  DTL_CustomerID     INTEGER,
  DTL_No             TEXT COLLATE NOCASE,
  DTL_Date           TEXT,
  DTL_Rate           REAL,
  DTL_UnitPrice      REAL
);
CREATE INDEX IX_BillDetail_MasterId ON TBL_BillDetail (DTL_MasterId);
CREATE INDEX IX_BillDetail_AccountCode ON TBL_BillDetail (DTL_AccountCode);
