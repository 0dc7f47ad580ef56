-- What each depreciation run charged each card: one row per card and run, written in the run's own
-- transaction beside its voucher and gone with it, whatever deletes the voucher (a run of the
-- month again, the voucher's delete, another copy of the program). A card's accumulated
-- depreciation is where it stood when the year began plus these rows, so a month closed without
-- its run is a month the card was not charged, as the ledger was not. A row without a voucher is
-- carried from the year before: the new year writes one per card, where the runs had brought it.
--   GLC_Range   the period charged, 1 to 12; 0 for a row carried from the year before
--   GLC_Month   the month of the card's life the charge brought it to
--   GLC_Amount  the period's charge (carried: the accumulated depreciation at the year's start)
CREATE TABLE IF NOT EXISTS TBL_GLICharge (
  GLC_Serial   INTEGER PRIMARY KEY,
  GLC_GDZCId   TEXT NOT NULL COLLATE BINARY,
  GLC_MasterId INTEGER REFERENCES TBL_BillMaster (VCH_MasterId) ON DELETE CASCADE,
  GLC_Range    INTEGER NOT NULL,
  GLC_Month    INTEGER NOT NULL,
  GLC_Amount   REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_GLICharge_Card ON TBL_GLICharge (GLC_GDZCId, GLC_Range);
CREATE INDEX IF NOT EXISTS IX_GLICharge_Master ON TBL_GLICharge (GLC_MasterId);

-- A card deleted takes its charges with it: a card of the same code made later starts afresh.
CREATE TRIGGER IF NOT EXISTS TR_GLInfo_Charges AFTER DELETE ON TBL_GLInfo
BEGIN
  DELETE FROM TBL_GLICharge WHERE GLC_GDZCId = old.GLI_GDZCId;
END;

-- The runs already in the file charged by the rule of their release: each card due in the run's
-- month by its dates (in use then, month k of its life, 1 <= k <= its life) what its depreciation
-- grew by in month k. The last run of a month is the one that stands. What the file cannot tell:
-- a card added or corrected after its month's run counts as that run would charge it now.
INSERT INTO TBL_GLICharge (GLC_GDZCId, GLC_MasterId, GLC_Range, GLC_Month, GLC_Amount)
SELECT c.GLI_GDZCId, c.master, c.period, c.k,
       ((CASE WHEN c.k >= c.GLI_UseMonth THEN max(c.cap, 0) ELSE max(0, min(c.k * c.mc + c.dc, max(c.cap, 0))) END) -
        (CASE WHEN c.k - 1 >= c.GLI_UseMonth THEN max(c.cap, 0)
              ELSE max(0, min((c.k - 1) * c.mc + c.dc, max(c.cap, 0))) END)) / 100.0
FROM (SELECT g.GLI_GDZCId, g.GLI_UseMonth, r.master, r.period,
             r.month - (CAST(substr(g.GLI_GDZCInDate, 1, 4) AS INTEGER) * 12 +
                        CAST(substr(g.GLI_GDZCInDate, 6, 2) AS INTEGER)) AS k,
             round(g.GLI_MonthZJE * 100) AS mc, round(g.GLI_LJZJOffset * 100) AS dc,
             max(round(g.GLI_RZYZ * 100) - round(g.GLI_YJJCZ * 100), round(g.GLI_LJZJOffset * 100)) AS cap
      FROM (SELECT max(VCH_MasterId) AS master, CAST(substr(VCH_EnterDate, 6, 2) AS INTEGER) AS period,
                   CAST(substr(VCH_EnterDate, 1, 4) AS INTEGER) * 12 + CAST(substr(VCH_EnterDate, 6, 2) AS INTEGER)
                     AS month,
                   substr(VCH_EnterDate, 1, 7) || '-01' AS first
            FROM TBL_BillMaster
            WHERE VCH_Checked = '机制 计提折旧'
              AND substr(VCH_EnterDate, 1, 4) = (SELECT CAST(AWI_KJND AS TEXT) FROM TBL_AccountWrapInfo LIMIT 1)
            GROUP BY substr(VCH_EnterDate, 1, 7)) AS r
      JOIN TBL_GLInfo AS g
        ON g.GLI_GDZCInDate < r.first AND g.GLI_GDZCEndDate > r.first
       AND (g.GLI_IsClean = 0 OR (g.GLI_IsClean = 1 AND g.GLI_GDZCCutDate >= r.first))) AS c
WHERE c.k BETWEEN 1 AND c.GLI_UseMonth;
