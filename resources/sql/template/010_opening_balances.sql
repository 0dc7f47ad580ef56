-- Opening balances are kept one row per account and period, and per-item opening balances one row
-- per account, dimension, item and period. Both keys are made unique so that a save can insert or
-- update that one row, and rows of other periods are never touched by it.
--
-- The script suits the template and year files of every earlier version alike: a table or index
-- already there is left as it is. Older files may hold two rows under one key (an earlier program
-- inserted without looking); before the unique index is built, the row written last (the highest
-- rowid) stays and the others are moved, unchanged, into a table of their own beside it
-- (TBL_RestDuplicate, TBL_FZHSRestDuplicate), so nothing is lost and they can still be looked at.

CREATE TABLE IF NOT EXISTS TBL_FZHSRest (
  CSR_Serial          INTEGER PRIMARY KEY AUTOINCREMENT,
  CSR_AccCode         TEXT NOT NULL,
  CSR_HSType          INTEGER NOT NULL,
  CSR_HSId            TEXT NOT NULL,
  CSR_Range           INTEGER NOT NULL,
  CSR_DebitAmountQC   REAL NOT NULL DEFAULT 0,
  CSR_CreditAmountQC  REAL NOT NULL DEFAULT 0,
  CSR_DebitAmountBQ   REAL NOT NULL DEFAULT 0,
  CSR_CreditAmountBQ  REAL NOT NULL DEFAULT 0,
  CSR_DebitAmountQM   REAL NOT NULL DEFAULT 0,
  CSR_CreditAmountQM  REAL NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS TBL_RestDuplicate AS SELECT * FROM TBL_Rest WHERE 0;
INSERT INTO TBL_RestDuplicate
  SELECT * FROM TBL_Rest
  WHERE rowid NOT IN (SELECT max(rowid) FROM TBL_Rest GROUP BY RST_AccId, RST_Range);
DELETE FROM TBL_Rest
  WHERE rowid NOT IN (SELECT max(rowid) FROM TBL_Rest GROUP BY RST_AccId, RST_Range);
DROP INDEX IF EXISTS IX_Rest_AccRange;
CREATE UNIQUE INDEX IF NOT EXISTS UX_Rest_AccRange ON TBL_Rest (RST_AccId, RST_Range);

CREATE TABLE IF NOT EXISTS TBL_FZHSRestDuplicate AS SELECT * FROM TBL_FZHSRest WHERE 0;
INSERT INTO TBL_FZHSRestDuplicate
  SELECT * FROM TBL_FZHSRest
  WHERE rowid NOT IN (SELECT max(rowid) FROM TBL_FZHSRest GROUP BY CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range);
DELETE FROM TBL_FZHSRest
  WHERE rowid NOT IN (SELECT max(rowid) FROM TBL_FZHSRest GROUP BY CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range);
CREATE UNIQUE INDEX IF NOT EXISTS UX_FZHSRest_Key ON TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range);
