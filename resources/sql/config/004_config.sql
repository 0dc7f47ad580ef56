-- How this workstation works: standalone, or connected to a management end at an address (a
-- computer name or IP address, kept when the mode goes back to standalone). Always one row.
CREATE TABLE TBL_Config (
  CFG_IsSingle   INTEGER NOT NULL DEFAULT 1,
  CFG_ServerPath TEXT NOT NULL DEFAULT ''
);

INSERT INTO TBL_Config (CFG_IsSingle, CFG_ServerPath) VALUES (1, '');
