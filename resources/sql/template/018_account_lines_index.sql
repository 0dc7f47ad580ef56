-- An account's lines, in voucher order, with everything a ledger shows of them. The ledgers read
-- one account's lines with their vouchers' dates: found in this index, the lines need no visit of
-- the table, and walked in voucher order the look-ups of their vouchers fall on neighbouring pages
-- instead of all over the file. The amounts lead the rest, so the year's sums per account are
-- still answered from the index alone, and the older index by account and amounts goes.
--
-- The script suits the template and year files of every earlier version alike.
DROP INDEX IF EXISTS IX_BillDetail_AccountSums;
CREATE INDEX IF NOT EXISTS IX_BillDetail_AccountLines
  ON TBL_BillDetail (DTL_AccountCode, DTL_MasterId, DTL_DebitAmount, DTL_CreditAmount, DTL_CurrencyDebit,
                     DTL_CurrencyCredit, DTL_QuantityDebit, DTL_QuantityCredit, DTL_Explanation);
