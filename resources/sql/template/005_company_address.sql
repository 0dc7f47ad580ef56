-- The company's street address has a column of its own: AWI_CmpAdress keeps the region code the
-- set was created with, which the set viewer and the management-end statistics read.
ALTER TABLE TBL_AccountWrapInfo ADD COLUMN AWI_CmpAddressText TEXT NOT NULL DEFAULT '';

-- The entrusting unit's facts start as empty texts, never as missing values.
UPDATE TBL_ConCorInfo SET
  CON_CoName = ifnull(CON_CoName, ''),
  CON_CoCorporation = ifnull(CON_CoCorporation, ''),
  CON_CoRegisterMoney = ifnull(CON_CoRegisterMoney, ''),
  CON_CoRegisterAdress = ifnull(CON_CoRegisterAdress, ''),
  CON_CoSetUpDate = ifnull(CON_CoSetUpDate, ''),
  CON_CoCode = ifnull(CON_CoCode, ''),
  CON_CoRegNumber = ifnull(CON_CoRegNumber, ''),
  CON_CoType = ifnull(CON_CoType, ''),
  CON_CoBank = ifnull(CON_CoBank, ''),
  CON_CoBankAdress = ifnull(CON_CoBankAdress, ''),
  CON_CoFax = ifnull(CON_CoFax, ''),
  CON_CoPostCode = ifnull(CON_CoPostCode, ''),
  CON_CoGetPerson = ifnull(CON_CoGetPerson, ''),
  CON_CoGetAdress = ifnull(CON_CoGetAdress, '');
