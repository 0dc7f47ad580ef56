-- The month close reads the item balances of the period before and writes one period's, and the
-- reopen deletes one period's: each asks for a period, and a year holds twelve of them. Keyed by
-- account first, every close wrote its rows into every page of the key, and every statement on a
-- period read the whole table, so each month closed slower than the one before. Keyed by period
-- first, a period's rows lie together and a close adds them at the end. No index by account is
-- kept beside it: every close would pay for it, and the auxiliary report looks an account up
-- period by period in this key.
--
-- The key stays unique over the same four columns. The script suits the template and year files
-- of every earlier version alike.

DROP INDEX IF EXISTS UX_FZHSRest_Key;
CREATE UNIQUE INDEX IF NOT EXISTS UX_FZHSRest_RangeKey ON TBL_FZHSRest (CSR_Range, CSR_AccCode, CSR_HSType, CSR_HSId);
