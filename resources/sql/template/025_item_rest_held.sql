-- The item balances that hold a figure at a period's end, with their figures, by period. Every
-- close stores a row for each item of each account kept by items, and most of them close at
-- nothing: a period of 120 accounts kept by 500 customers and suppliers is 60,000 rows of which a
-- few thousand hold anything. The readers of a period's closings (the next month's openings, the
-- provisional balances of an open month, the balance sheet's customers and suppliers) ask only
-- for those, and find them here without reading the rest; a row at nothing adds nothing to it.
CREATE INDEX IF NOT EXISTS IX_FZHSRest_HeldQM ON TBL_FZHSRest
  (CSR_Range, CSR_AccCode, CSR_HSType, CSR_HSId, CSR_DebitAmountQM, CSR_CreditAmountQM)
  WHERE CSR_DebitAmountQM <> 0 OR CSR_CreditAmountQM <> 0;
