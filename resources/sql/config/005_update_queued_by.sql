-- The operations whose statements have been queued, by the token each one's journal carries. The
-- replay empties the queue, so an operation settled after a replay learns here, not from the
-- queue, that its statements were queued once already.
CREATE TABLE TBL_UpdateQueuedBy (
  UQB_Token TEXT PRIMARY KEY NOT NULL
);
