-- Whether a card's accumulated depreciation is the figure the user typed from the old books rather
-- than the months' worth the program works out: 0 the program's, which follows every correction
-- of cost, life, residual rate and in-date; 1 typed, which stays through them, the months left of
-- the life sharing out what it leaves; 2 typed with no month of the life left after it, which
-- stands for good (the life's last month came before it and takes nothing).
ALTER TABLE TBL_GLInfo ADD COLUMN GLI_LJZJTyped INTEGER NOT NULL DEFAULT 0;

-- A card stored before counts as typed where its figure is not its months' worth, as it has been
-- taken so far: it has an offset, or it is not its months depreciated times its monthly amount
-- (within cost less residual, and all of that once the life is used up). A typed figure that was
-- the months' worth itself cannot be told from the program's, and stays the program's.
UPDATE TBL_GLInfo SET GLI_LJZJTyped = 1
WHERE round(GLI_LJZJOffset * 100) <> 0
   OR round(GLI_LJZJ * 100) <> (CASE
        WHEN GLI_UseMonth > 0 AND GLI_UsedMonth >= GLI_UseMonth
          THEN max(round(GLI_RZYZ * 100) - round(GLI_YJJCZ * 100), 0)
        ELSE max(0, min(GLI_UsedMonth * round(GLI_MonthZJE * 100),
                        max(round(GLI_RZYZ * 100) - round(GLI_YJJCZ * 100), 0)))
      END);

-- A typed card whose life had ended before the year began, with no monthly amount to charge: its
-- figure was typed past the life's end and stands.
UPDATE TBL_GLInfo SET GLI_LJZJTyped = 2
WHERE GLI_LJZJTyped = 1 AND GLI_UseMonth > 0 AND GLI_UsedMonth >= GLI_UseMonth
  AND round(GLI_MonthZJE * 100) = 0
  AND substr(GLI_GDZCEndDate, 1, 7) <
      (SELECT substr(AWI_ZTQYRQ, 1, 7) FROM TBL_AccountWrapInfo WHERE AWI_AccountWrapId = 1);
