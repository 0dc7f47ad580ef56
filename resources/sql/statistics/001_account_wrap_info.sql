-- The installation's statistics: one row per account set and month, written at each month-close
-- attempt and sent to the maker's statistics service. A set's name and the year-month name a row;
-- names compare without regard to case, as the year files' names do.
CREATE TABLE tbl_accountwrapinfo (
  AWI_AccountWrapName TEXT NOT NULL COLLATE NOCASE,
  AWI_KJZD            TEXT NOT NULL DEFAULT '',
  AWI_QYGM            TEXT NOT NULL DEFAULT '',
  AWI_BillType        TEXT NOT NULL DEFAULT '',
  AWI_BWBName         TEXT NOT NULL DEFAULT '',
  AWI_KJND            INTEGER NOT NULL DEFAULT 0,
  AWI_ZTQYRQ          TEXT NOT NULL DEFAULT '',
  AWI_CreateDate      TEXT NOT NULL DEFAULT '',
  AWI_HY              TEXT NOT NULL DEFAULT '',
  AWI_YearMonth       TEXT NOT NULL,
  AWI_BillAmount      INTEGER NOT NULL DEFAULT 0,
  AWI_Passport        TEXT NOT NULL DEFAULT '',
  AWI_Version         TEXT NOT NULL DEFAULT '',
  AWI_IsSend          INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (AWI_AccountWrapName, AWI_YearMonth)
);
