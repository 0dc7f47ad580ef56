-- The voucher query list shows whole vouchers in book order: month, type, number, voucher. With
-- this index the list reads the vouchers in that order and sorts only the lines within each
-- voucher, instead of sorting every line of the year at once.
--
-- The script suits the template and year files of every earlier version alike: an index already
-- there is left as it is.

CREATE INDEX IF NOT EXISTS IX_BillMaster_ListOrder
    ON TBL_BillMaster (substr(VCH_EnterDate, 1, 7), VCH_BillType, VCH_No, VCH_MasterId);
