-- The year's sums per account (trial balance, ledgers, the journal check) read every line of an
-- account: an index that holds the amounts answers them without visiting the table. It serves
-- the lookups by account code as well, so the narrower index goes.
DROP INDEX IF EXISTS IX_BillDetail_AccountCode;
CREATE INDEX IX_BillDetail_AccountSums ON TBL_BillDetail (DTL_AccountCode, DTL_DebitAmount, DTL_CreditAmount);
