-- The queue of statements for the management end's database, replayed in UPL_ID order.
CREATE TABLE TBL_UpdateList (
  UPL_ID     INTEGER PRIMARY KEY AUTOINCREMENT,
  UPL_SQL    TEXT NOT NULL,
  UPL_IsUsed INTEGER NOT NULL DEFAULT 0
);
