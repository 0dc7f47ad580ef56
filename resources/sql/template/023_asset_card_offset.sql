-- A card's accumulated depreciation need not be the months it has run times its monthly amount:
-- an asset brought in from the old books carries the figure typed from them. After n months of
-- its life the card has depreciated n monthly amounts plus this offset (never more than cost less
-- residual, and the final month takes what is left), so the offset is what ties the runs, the
-- report and the card to the figure the ledger opened with. 0 is the plain straight line, which
-- every card stored before had.
ALTER TABLE TBL_GLInfo ADD COLUMN GLI_LJZJOffset REAL NOT NULL DEFAULT 0;
