-- Indexes of the voucher store.
--
-- The next number of a type and month, the test for a number taken and the renumbering all look
-- for one type's vouchers within one month's range of dates; the number closes the key so that
-- the largest one is read from the index.
CREATE INDEX IX_BillMaster_TypeDateNo ON TBL_BillMaster (VCH_BillType, VCH_EnterDate, VCH_No);

-- Voucher order, in which the editor steps through the year: month, number, id. The first, the
-- last and each step to the previous or next voucher read one entry of it.
CREATE INDEX IX_BillMaster_Order ON TBL_BillMaster (substr(VCH_EnterDate, 1, 7), VCH_No, VCH_MasterId);

-- Type, month and number are deliberately not declared unique: a renumbering moves the numbers of
-- a month up or down by one in one statement, and a unique index is checked row by row, so the
-- statement would meet a duplicate halfway and fail.
