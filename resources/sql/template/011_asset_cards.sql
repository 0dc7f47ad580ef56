-- The asset register: one card per fixed asset, keyed by its code. Every amount and every number
-- the card loader reads has a value (0 by default); only the disposal date may be empty. Dates are
-- 'yyyy-MM-dd' text so that they read back exactly as written and compare as text.
--
-- The script suits the template and year files of every earlier version alike: files made before
-- it have no register, and one already there is left as it is. Codes are compared as written
-- (letter case counts), so the key is unique in binary order.

CREATE TABLE IF NOT EXISTS TBL_GLInfo (
  GLI_GDZCId          TEXT NOT NULL COLLATE BINARY,
  GLI_GDZCName        TEXT NOT NULL DEFAULT '',
  GLI_GDZCType        INTEGER NOT NULL DEFAULT 0,
  GLI_GDZCAddType     INTEGER NOT NULL DEFAULT 0,
  GLI_GDZCUseType     INTEGER NOT NULL DEFAULT 0,
  GLI_GDZCInDate      TEXT NOT NULL DEFAULT '',
  GLI_GDZCEndDate     TEXT NOT NULL DEFAULT '',
  GLI_GDZCAccCode     TEXT NOT NULL DEFAULT '',
  GLI_LJZJAccCode     TEXT NOT NULL DEFAULT '',
  GLI_RZYZ            REAL NOT NULL DEFAULT 0,
  GLI_LJZJ            REAL NOT NULL DEFAULT 0,
  GLI_JZ              REAL NOT NULL DEFAULT 0,
  GLI_YJJCZL          TEXT NOT NULL DEFAULT '',
  GLI_YJJCZ           REAL NOT NULL DEFAULT 0,
  GLI_UseMonth        INTEGER NOT NULL DEFAULT 0,
  GLI_UsedMonth       INTEGER NOT NULL DEFAULT 0,
  GLI_MonthZJL        TEXT NOT NULL DEFAULT '',
  GLI_MonthZJE        REAL NOT NULL DEFAULT 0,
  GLI_LastMonthZJE    REAL NOT NULL DEFAULT 0,
  GLI_ZJFYAccCode     TEXT NOT NULL DEFAULT '',
  GLI_GDZCAmountNC    REAL NOT NULL DEFAULT 0,
  GLI_GDZCAmountAdd   REAL NOT NULL DEFAULT 0,
  GLI_GDZCAmountCut   REAL NOT NULL DEFAULT 0,
  GLI_GDZCAmountQC    REAL NOT NULL DEFAULT 0,
  GLI_LJZJAmountNC    REAL NOT NULL DEFAULT 0,
  GLI_LJZJAmountAdd   REAL NOT NULL DEFAULT 0,
  GLI_LJZJAmountCut   REAL NOT NULL DEFAULT 0,
  GLI_LJZJAmountQC    REAL NOT NULL DEFAULT 0,
  GLI_GDZCCutType     INTEGER NOT NULL DEFAULT 0,
  GLI_IsClean         INTEGER NOT NULL DEFAULT 0,
  GLI_GDZCCutDate     TEXT,
  GLI_GDZCAddBillId   INTEGER NOT NULL DEFAULT 0,
  GLI_GDZCCutBillId   INTEGER NOT NULL DEFAULT 0
);

CREATE UNIQUE INDEX IF NOT EXISTS UX_GLInfo_Id ON TBL_GLInfo (GLI_GDZCId);
