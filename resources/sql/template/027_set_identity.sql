-- Which set a year file belongs to, whatever it is called: made at random when the set is made,
-- kept by a rename and copied into each new year, so that every backup and export of the set
-- carries it. A set made later under a name another set gave up gets an identity of its own, and
-- the backups of the two are told apart. Empty in files made before it was kept, and in the
-- template, from which every set starts.
ALTER TABLE TBL_AccountWrapInfo ADD COLUMN AWI_SetId TEXT NOT NULL DEFAULT '';
