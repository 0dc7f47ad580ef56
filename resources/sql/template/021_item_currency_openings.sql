-- The foreign balance each auxiliary item of a foreign-currency account opens the year with, beside
-- its base balance in TBL_FZHSRest (which keeps no foreign amount). The new year writes it from the
-- year before, so that the exchange adjustment can bring each item's base balance to its own foreign
-- balance at the rate. One row per account, dimension and item; an item without a row has no known
-- foreign opening, and the adjustment works it out where the openings allow.
--
-- A new table only: year files of every earlier version take it as they are.

CREATE TABLE IF NOT EXISTS TBL_FZHSCurrency (
  CSC_AccCode         TEXT NOT NULL,
  CSC_HSType          INTEGER NOT NULL,
  CSC_HSId            TEXT NOT NULL COLLATE NOCASE,
  CSC_CurrencyDebit   REAL NOT NULL DEFAULT 0,
  CSC_CurrencyCredit  REAL NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS UX_FZHSCurrency_Key ON TBL_FZHSCurrency (CSC_AccCode, CSC_HSType, CSC_HSId);
