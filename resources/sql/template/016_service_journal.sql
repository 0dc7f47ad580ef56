-- The business journal: one record per use of a business definition, with its lines in the order
-- they were entered (ID), and the one voucher each record owns, found by its VCH_ServiceID. A
-- record's lines go with it (the schema cascades the delete). The journal list reads one month of
-- records by date.
--
-- The script suits the template and year files of every earlier version alike: a table or index
-- already there is left as it is.

CREATE TABLE IF NOT EXISTS TBL_ServiceMaster (
  SVM_MasterId  INTEGER PRIMARY KEY,
  SVM_BillType  INTEGER NOT NULL DEFAULT 0,
  SVM_EnterDate TEXT,
  SVM_Exp       TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_ServiceMaster_EnterDate ON TBL_ServiceMaster (SVM_EnterDate);

CREATE TABLE IF NOT EXISTS TBL_ServiceDetail (
  ID                INTEGER PRIMARY KEY AUTOINCREMENT,
  SVD_MasterId      INTEGER NOT NULL REFERENCES TBL_ServiceMaster (SVM_MasterId) ON DELETE CASCADE,
  SVD_AccCode       TEXT NOT NULL DEFAULT '',
  SVD_SelectAccCode TEXT NOT NULL DEFAULT '',
  SVD_AccJD         INTEGER NOT NULL DEFAULT 0,
  SVD_IsDisplay     INTEGER NOT NULL DEFAULT 0,
  SVD_DebitAmount   REAL NOT NULL DEFAULT 0,
  SVD_CreditAmount  REAL NOT NULL DEFAULT 0,
  SVD_FrontDes      TEXT NOT NULL DEFAULT '',
  SVD_AfterDes      TEXT NOT NULL DEFAULT '',
  SVD_AllowDelete   TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS IX_ServiceDetail_MasterId ON TBL_ServiceDetail (SVD_MasterId, ID);

CREATE INDEX IF NOT EXISTS IX_BillMaster_ServiceID ON TBL_BillMaster (VCH_ServiceID);
