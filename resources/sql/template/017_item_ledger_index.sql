-- The item ledger is read by account and business number (the verification window, the statement
-- of account, the open-item picker), so that pair leads an index of its own; the older index by
-- number then account serves the line-detail dialog's look-up of one number.
--
-- "No item" is '' in every dimension column, never NULL; the columns refuse NULL, and a file
-- whose table was made otherwise is brought to that rule here so that groups by item never split.
--
-- The script suits the template and year files of every earlier version alike: an index already
-- there is left as it is.

CREATE INDEX IF NOT EXISTS IX_Business_AccountNo ON TBL_Business (DTL_AccountCode, DTL_No);

UPDATE TBL_Business SET DTL_ProjectID = '' WHERE DTL_ProjectID IS NULL;
UPDATE TBL_Business SET DTL_CustomerID = '' WHERE DTL_CustomerID IS NULL;
UPDATE TBL_Business SET DTL_DepartmentID = '' WHERE DTL_DepartmentID IS NULL;
UPDATE TBL_Business SET DTL_ClerkID = '' WHERE DTL_ClerkID IS NULL;
