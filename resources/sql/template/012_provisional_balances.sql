-- Provisional balances: the rows of a period that is not closed yet, worked out on demand for the
-- books and statements with the columns of the closed balances. Rebuilt per period, so one row
-- per account and period is all it ever holds.
--
-- The script suits the template and year files of every earlier version alike: a table or index
-- already there is left as it is.

CREATE TABLE IF NOT EXISTS TBL_RestTemp (
  RST_Serial             INTEGER PRIMARY KEY AUTOINCREMENT,
  RST_AccId              TEXT NOT NULL,
  RST_Range              INTEGER NOT NULL,
  RST_DebitAmountQC      REAL NOT NULL DEFAULT 0,
  RST_CreditAmountQC     REAL NOT NULL DEFAULT 0,
  RST_DebitAmountBQ      REAL NOT NULL DEFAULT 0,
  RST_CreditAmountBQ     REAL NOT NULL DEFAULT 0,
  RST_DebitAmountQM      REAL NOT NULL DEFAULT 0,
  RST_CreditAmountQM     REAL NOT NULL DEFAULT 0,
  RST_CurrencyDebitQC    REAL NOT NULL DEFAULT 0,
  RST_CurrencyCreditQC   REAL NOT NULL DEFAULT 0,
  RST_CurrencyDebitBQ    REAL NOT NULL DEFAULT 0,
  RST_CurrencyCreditBQ   REAL NOT NULL DEFAULT 0,
  RST_CurrencyDebitQM    REAL NOT NULL DEFAULT 0,
  RST_CurrencyCreditQM   REAL NOT NULL DEFAULT 0,
  RST_QuantityDebitQC    REAL NOT NULL DEFAULT 0,
  RST_QuantityCreditQC   REAL NOT NULL DEFAULT 0,
  RST_QuantityDebitBQ    REAL NOT NULL DEFAULT 0,
  RST_QuantityCreditBQ   REAL NOT NULL DEFAULT 0,
  RST_QuantityDebitQM    REAL NOT NULL DEFAULT 0,
  RST_QuantityCreditQM   REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_RestTemp_RangeAcc ON TBL_RestTemp (RST_Range, RST_AccId);
