-- The auxiliary dimensions a voucher line can name: departments, clerks, current-account parties
-- and projects. Ids are text keys compared as the older engine compared them, without regard to
-- letter case; a top-level project has the parent "0".
CREATE TABLE TBL_Department (
  Dpt_Id   TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  Dpt_Name TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  Dpt_Mome TEXT
);

CREATE TABLE TBL_Clerk (
  CLK_Id   TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  CLK_Name TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  CLK_Desc TEXT NOT NULL DEFAULT ''
);

CREATE TABLE tbl_Customer (
  CTM_Id   TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  CTM_Type TEXT,
  CTM_Name TEXT COLLATE NOCASE
);

CREATE TABLE TBL_Project (
  PRJ_Id       TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  PRJ_Name     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  PRJ_Layer    INTEGER NOT NULL DEFAULT 1,
  PRJ_ParentId TEXT NOT NULL DEFAULT '0' COLLATE NOCASE
);
CREATE INDEX IX_Project_ParentId ON TBL_Project (PRJ_ParentId);

-- Voucher lines name those items by their text ids: as whole numbers an id "001" came back as 1
-- and found no item. The table is rebuilt with its rows; ids already stored as numbers keep their
-- digits as text.
CREATE TABLE TBL_BillDetail_Text (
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
  DTL_DepartmentID   TEXT COLLATE NOCASE,
  DTL_ClerkID        TEXT COLLATE NOCASE,
  DTL_BankBillCode   TEXT,
  DTL_CheckNo        TEXT,
  DTL_ProjectID      TEXT COLLATE NOCASE,
  DTL_CustomerID     TEXT COLLATE NOCASE,
  DTL_No             TEXT COLLATE NOCASE,
  DTL_Date           TEXT,
  DTL_Rate           REAL,
  DTL_UnitPrice      REAL
);
INSERT INTO TBL_BillDetail_Text
SELECT DTL_DetailId, DTL_MasterId, DTL_Explanation, DTL_AccountCode, DTL_DebitAmount, DTL_CreditAmount,
       DTL_CurrencyDebit, DTL_CurrencyCredit, DTL_QuantityDebit, DTL_QuantityCredit,
       CAST(DTL_DepartmentID AS TEXT), CAST(DTL_ClerkID AS TEXT), DTL_BankBillCode, DTL_CheckNo,
       CAST(DTL_ProjectID AS TEXT), CAST(DTL_CustomerID AS TEXT), DTL_No, DTL_Date, DTL_Rate, DTL_UnitPrice
FROM TBL_BillDetail;
DROP TABLE TBL_BillDetail;
ALTER TABLE TBL_BillDetail_Text RENAME TO TBL_BillDetail;
CREATE INDEX IX_BillDetail_MasterId ON TBL_BillDetail (DTL_MasterId);
CREATE INDEX IX_BillDetail_AccountCode ON TBL_BillDetail (DTL_AccountCode);
CREATE INDEX IX_BillDetail_DepartmentID ON TBL_BillDetail (DTL_DepartmentID);
CREATE INDEX IX_BillDetail_ClerkID ON TBL_BillDetail (DTL_ClerkID);
CREATE INDEX IX_BillDetail_ProjectID ON TBL_BillDetail (DTL_ProjectID);
CREATE INDEX IX_BillDetail_CustomerID ON TBL_BillDetail (DTL_CustomerID);
