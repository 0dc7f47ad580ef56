-- Each user's memos. A memo belongs to the user whose key is in Me_UserID; Me_UserNM keeps the name it
-- was written under, for a person reading the table, and is never matched on (a renamed user keeps
-- his memos). The start day is 'yyyy-MM-dd' text, so that text order is date order; the time is
-- "H:MM" for hours below 10 and "HH:MM" from 10 on.
CREATE TABLE TBL_Memory (
  Memory_ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  Me_UserID       INTEGER NOT NULL,
  Me_UserNM       TEXT NOT NULL DEFAULT '',
  Memory_StartDay TEXT NOT NULL
    CHECK (Memory_StartDay GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'),
  Memory_ExeDays  INTEGER NOT NULL DEFAULT 0
    CHECK (typeof(Memory_ExeDays) = 'integer' AND Memory_ExeDays BETWEEN 0 AND 99),
  Memory_Content  TEXT NOT NULL DEFAULT '' CHECK (length(Memory_Content) <= 255),
  Memory_Time     TEXT NOT NULL DEFAULT '0:00'
    CHECK (Memory_Time GLOB '[0-9]:[0-5][0-9]' OR Memory_Time GLOB '1[0-9]:[0-5][0-9]'
           OR Memory_Time GLOB '2[0-3]:[0-5][0-9]')
);

CREATE INDEX IX_Memory_User ON TBL_Memory (Me_UserID, Memory_StartDay);
