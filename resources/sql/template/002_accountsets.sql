-- The tables every account-set year file starts with, and their fixed rows. A new set's first
-- year file is a copy of the template database, so what stands here is what a new set holds
-- before its creation fills in the set's own parameters.

-- The set's parameters: exactly one row.
CREATE TABLE TBL_AccountWrapInfo (
  AWI_AccountWrapId   INTEGER PRIMARY KEY,
  AWI_AccountWrapName TEXT NOT NULL DEFAULT '',
  AWI_AccLen          TEXT NOT NULL DEFAULT '4,2,2,2',
  AWI_KJZD            INTEGER NOT NULL DEFAULT 0,
  AWI_QYGM            INTEGER NOT NULL DEFAULT 0,
  AWI_BillType        INTEGER NOT NULL DEFAULT 0,
  AWI_BWBCode         TEXT NOT NULL DEFAULT 'RMB',
  AWI_BWBName         TEXT NOT NULL DEFAULT '人民币',
  AWI_KJND            TEXT NOT NULL DEFAULT '',
  AWI_ZTQYRQ          TEXT,
  AWI_LRJSFS          INTEGER NOT NULL DEFAULT 0,
  AWI_CmpName         TEXT NOT NULL DEFAULT '',
  AWI_CmpFRDB         TEXT NOT NULL DEFAULT '',
  AWI_CmpKHYH         TEXT NOT NULL DEFAULT '',
  AWI_CmpZH           TEXT NOT NULL DEFAULT '',
  AWI_CmpNSXZ         INTEGER NOT NULL DEFAULT 0,
  AWI_CmpSH           TEXT NOT NULL DEFAULT '',
  AWT_CmpTel          TEXT NOT NULL DEFAULT '',
  AWI_CmpFax          TEXT NOT NULL DEFAULT '',
  AWI_CmpYZBM         TEXT NOT NULL DEFAULT '',
  AWI_CmpAdress       TEXT NOT NULL DEFAULT '',
  AWI_CmpMail1        TEXT NOT NULL DEFAULT '',
  AWI_CmpMail2        TEXT NOT NULL DEFAULT '',
  AWI_CreateDate      TEXT,
  AWI_StartStatus     INTEGER NOT NULL DEFAULT 0,
  AWI_HY              INTEGER NOT NULL DEFAULT 1,
  AWI_InitMode        INTEGER NOT NULL DEFAULT 0,
  AWI_Version         TEXT
);
-- The schema version a set file carries; sets whose version is lower are offered the upgrade.
INSERT INTO TBL_AccountWrapInfo (AWI_AccountWrapId, AWI_Version) VALUES (1, '1.0');

-- One row per month of the fiscal year; Flag TRUE = the month is closed.
CREATE TABLE TBL_Range (
  Range INTEGER PRIMARY KEY,
  Flag  INTEGER NOT NULL DEFAULT 0
);
INSERT INTO TBL_Range (Range, Flag) VALUES
  (1, 0), (2, 0), (3, 0), (4, 0), (5, 0), (6, 0), (7, 0), (8, 0), (9, 0), (10, 0), (11, 0), (12, 0);

-- Voucher types of both schemes: 0 has the one type 记账, 1 has 收, 付 and 转.
CREATE TABLE TBL_BillType (
  BillTypeCode INTEGER NOT NULL,
  BillType     TEXT NOT NULL,
  BillTypeWrap INTEGER NOT NULL,
  PRIMARY KEY (BillTypeWrap, BillTypeCode)
);
INSERT INTO TBL_BillType (BillTypeCode, BillType, BillTypeWrap) VALUES
  (4, '记账', 0),
  (1, '收', 1),
  (2, '付', 1),
  (3, '转', 1);

-- Currencies with their current rate. A new set keeps only its base currency at rate 1.
CREATE TABLE TBL_Rate (
  RAT_Serial INTEGER PRIMARY KEY AUTOINCREMENT,
  Rat_Code   TEXT NOT NULL COLLATE NOCASE,
  RAT_Type   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  RAT_Date   TEXT,
  RAT_Rate   REAL NOT NULL DEFAULT 1
);
INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) VALUES ('RMB', '人民币', '2009-01-01', 1);

-- Balances: one row per account and period (the opening row at the start month - 1).
CREATE TABLE TBL_Rest (
  RST_Serial             INTEGER PRIMARY KEY AUTOINCREMENT,
  RST_AccId              TEXT NOT NULL,
  RST_Range              INTEGER NOT NULL,
  RST_DebitAmountQC      REAL NOT NULL DEFAULT 0,
  RST_CreditAmountQC     REAL NOT NULL DEFAULT 0,
  RST_DebitAmountBQ      REAL NOT NULL DEFAULT 0,
  RST_CreditAmountBQ     REAL NOT NULL DEFAULT 0,
  RST_DebitAmountQM      REAL NOT NULL DEFAULT 0,
  RST_CreditAmountQM     REAL NOT NULL DEFAULT 0,
  RST_CurrencyDebitQC    REAL NOT NULL DEFAULT 0,
  RST_CurrencyCreditQC   REAL NOT NULL DEFAULT 0,
  RST_CurrencyDebitBQ    REAL NOT NULL DEFAULT 0,
  RST_CurrencyCreditBQ   REAL NOT NULL DEFAULT 0,
  RST_CurrencyDebitQM    REAL NOT NULL DEFAULT 0,
  RST_CurrencyCreditQM   REAL NOT NULL DEFAULT 0,
  RST_QuantityDebitQC    REAL NOT NULL DEFAULT 0,
  RST_QuantityCreditQC   REAL NOT NULL DEFAULT 0,
  RST_QuantityDebitBQ    REAL NOT NULL DEFAULT 0,
  RST_QuantityCreditBQ   REAL NOT NULL DEFAULT 0,
  RST_QuantityDebitQM    REAL NOT NULL DEFAULT 0,
  RST_QuantityCreditQM   REAL NOT NULL DEFAULT 0
);
CREATE INDEX IX_Rest_AccRange ON TBL_Rest (RST_AccId, RST_Range);

-- The entrusting unit's registration facts: exactly one row.
CREATE TABLE TBL_ConCorInfo (
  CON_Code             TEXT PRIMARY KEY,
  CON_CoName           TEXT,
  CON_CoCorporation    TEXT,
  CON_CoRegisterMoney  TEXT,
  CON_CoRegisterAdress TEXT,
  CON_CoSetUpDate      TEXT,
  CON_CoCode           TEXT,
  CON_CoRegNumber      TEXT,
  CON_CoType           TEXT,
  CON_CoBank           TEXT,
  CON_CoBankAdress     TEXT,
  CON_CoFax            TEXT,
  CON_CoPostCode       TEXT,
  CON_CoWrapStartDate  TEXT,
  CON_CoNaturalMoney   TEXT,
  CON_CoGetPerson      TEXT,
  CON_CoGetAdress      TEXT
);
INSERT INTO TBL_ConCorInfo (CON_Code) VALUES ('0001');

-- The chart of accounts. ACC_JD 1 debit, 2 credit; ACC_WBHS 1 daily rate, 2 monthly rate, 3 no
-- foreign currency; ACC_FZHS one '0'/'1' flag per auxiliary dimension; DTL_No the account's
-- current-account flag; ACC_FixedAccount 1 for the accounts of the standard chart.
CREATE TABLE TBL_Account (
  ACC_Code         TEXT PRIMARY KEY,
  ACC_Name         TEXT NOT NULL COLLATE NOCASE,
  ACC_Name_Detail  TEXT COLLATE NOCASE,
  ACC_JC           INTEGER NOT NULL DEFAULT 1,
  ACC_Type         INTEGER NOT NULL DEFAULT 0,
  ACC_WBHS         INTEGER DEFAULT 3,
  ACC_BZ           TEXT COLLATE NOCASE,
  ACC_JD           INTEGER NOT NULL DEFAULT 1,
  ACC_Quantity     INTEGER NOT NULL DEFAULT 0,
  ACC_Unit         TEXT,
  ACC_FZHS         TEXT NOT NULL DEFAULT '0000',
  ACC_FixedAccount INTEGER NOT NULL DEFAULT 0,
  DTL_No           INTEGER NOT NULL DEFAULT 0
);

-- Which accounts make up the standard chart of each industry: SCA_Scale is the industry's
-- position (from 0) in the industry list read in KND_ID order.
CREATE TABLE TBL_AccountByScale (
  SCA_AccCode TEXT NOT NULL,
  SCA_Scale   INTEGER NOT NULL,
  PRIMARY KEY (SCA_Scale, SCA_AccCode)
);

-- Short code lists, told apart by KND_Index: 1 industries (value = the industry's code for the
-- template service, ext = its description), 2 asset categories (value = residual rate in percent,
-- ext = useful life in years), 3 acquisition methods, 4 use states, 5 disposal methods,
-- 6 formula fetch kinds (value = the formula key).
CREATE TABLE TBL_Kind (
  KND_ID    INTEGER PRIMARY KEY AUTOINCREMENT,
  KND_Index INTEGER NOT NULL,
  KND_Name  TEXT,
  KND_Value TEXT,
  KND_Ext   TEXT
);
CREATE INDEX IX_Kind_Index ON TBL_Kind (KND_Index);

-- The industries keep the ids 1, 2, 3, ... in list order: a set stores its industry's id.
INSERT INTO TBL_Kind (KND_ID, KND_Index, KND_Name, KND_Value, KND_Ext) VALUES
  (1, 1, '餐饮服务业', '01', '饭店、餐馆、快餐、茶馆等餐饮服务单位，以营业收入和原料成本核算为主。'),
  (2, 1, '工业企业', '02', '从事产品生产加工的企业，设生产成本、制造费用，按产品归集成本。'),
  (3, 1, '咨询代理业', '03', '会计、税务、法律、信息等咨询及代理服务单位，以劳务收入和人工费用核算为主。'),
  (4, 1, '商品流通企业', '04', '批发、零售等商品购销企业，核算商品采购、库存、销售及进销差价。'),
  (5, 1, '建筑安装企业', '05', '从事土木建筑、设备安装和装饰装修的企业，按工程归集工程成本。'),
  (6, 1, '交通运输企业', '06', '从事客货运输、仓储装卸的企业，核算运输收入、燃料及车辆费用。'),
  (7, 1, '房地产开发企业', '07', '从事房地产开发经营的企业，核算开发成本、开发产品及销售收入。'),
  (8, 1, '农业企业', '08', '从事种植、养殖的农业生产企业，核算农产品生产成本与销售。');

INSERT INTO TBL_Kind (KND_Index, KND_Name, KND_Value, KND_Ext) VALUES
  (2, '房屋及建筑物', '5', '20'),
  (2, '机器设备', '5', '10'),
  (2, '运输设备', '5', '4'),
  (2, '电子设备', '5', '3'),
  (2, '办公设备', '5', '5'),
  (3, '购入', '', ''),
  (3, '自行建造', '', ''),
  (3, '投资者投入', '', ''),
  (3, '接受捐赠', '', ''),
  (3, '盘盈', '', ''),
  (3, '融资租入', '', ''),
  (4, '在用', '', ''),
  (4, '未使用', '', ''),
  (4, '不需用', '', ''),
  (4, '经营性租出', '', ''),
  (4, '季节性停用', '', ''),
  (4, '大修理停用', '', ''),
  (5, '出售', '', ''),
  (5, '报废', '', ''),
  (5, '毁损', '', ''),
  (5, '投资转出', '', ''),
  (5, '捐赠转出', '', ''),
  (5, '盘亏', '', ''),
  (6, '期初余额', 'QC', ''),
  (6, '期初借方余额', 'JC', ''),
  (6, '期初贷方余额', 'DC', ''),
  (6, '期末余额', 'QM', ''),
  (6, '期末借方余额', 'JM', ''),
  (6, '期末贷方余额', 'DM', ''),
  (6, '本期借方发生额', 'JF', ''),
  (6, '本期贷方发生额', 'DF', ''),
  (6, '本年借方累计发生额', 'JL', ''),
  (6, '本年贷方累计发生额', 'DL', ''),
  (6, '本期净发生额', 'SQ', ''),
  (6, '本年累计净发生额', 'SN', ''),
  (6, '本位币期初余额', 'TQC', ''),
  (6, '本位币期初借方余额', 'TJC', ''),
  (6, '本位币期初贷方余额', 'TDC', ''),
  (6, '本位币期末余额', 'TQM', ''),
  (6, '本位币期末借方余额', 'TJM', ''),
  (6, '本位币期末贷方余额', 'TDM', ''),
  (6, '本位币本期借方发生额', 'TJF', ''),
  (6, '本位币本期贷方发生额', 'TDF', ''),
  (6, '本位币本年借方累计', 'TJL', ''),
  (6, '本位币本年贷方累计', 'TDL', ''),
  (6, '本位币本期净发生额', 'TSQ', ''),
  (6, '本位币本年累计净发生额', 'TSN', ''),
  (6, '数量期初余额', 'QQC', ''),
  (6, '数量期末余额', 'QQM', ''),
  (6, '数量本期借方发生', 'QJF', ''),
  (6, '数量本期贷方发生', 'QDF', ''),
  (6, '数量本年借方累计', 'QJL', ''),
  (6, '数量本年贷方累计', 'QDL', '');

-- Business definitions: a recurring transaction with its account rows.
CREATE TABLE TBL_Service (
  SVC_ID       TEXT PRIMARY KEY,
  SVC_Content  TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  SVC_BillType INTEGER NOT NULL DEFAULT 0,
  SVC_BusType  TEXT,
  SVC_Remark   TEXT
);
CREATE TABLE TBL_ServiceAccount (
  ID            INTEGER PRIMARY KEY AUTOINCREMENT,
  SVA_ID        TEXT NOT NULL,
  SVA_AccCode   TEXT NOT NULL,
  SVA_AccJD     INTEGER NOT NULL DEFAULT 0,
  SVA_IsDisplay INTEGER NOT NULL DEFAULT 0,
  SVA_FrontDes  TEXT NOT NULL DEFAULT '',
  SVA_AfterDes  TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IX_ServiceAccount_Service ON TBL_ServiceAccount (SVA_ID);

-- The catalogue of business types: two characters of code per level.
CREATE TABLE TBL_BusinessType (
  BT_BusinessTypesNo   TEXT PRIMARY KEY,
  BT_BusinessTypesName TEXT NOT NULL,
  BT_BusinessTypesNote TEXT
);
INSERT INTO TBL_BusinessType (BT_BusinessTypesNo, BT_BusinessTypesName, BT_BusinessTypesNote) VALUES
  ('01', '收款业务', '收到现金或银行存款的业务。'),
  ('0101', '销售收款', '销售商品、提供劳务收到的款项。'),
  ('010101', '现销收款', '销售当时收到货款，按收入和销项税额入账。'),
  ('010102', '收回应收账款', '收回以前赊销形成的应收账款。'),
  ('0102', '其他收款', '销售以外收到的款项。'),
  ('010201', '收到投资', '收到投资者投入的资本。'),
  ('010202', '取得借款', '向银行借入短期借款。'),
  ('02', '付款业务', '支付现金或银行存款的业务。'),
  ('0201', '采购付款', '采购材料、商品支付的款项。'),
  ('020101', '现购付款', '采购时即付货款，按成本和进项税额入账。'),
  ('020102', '支付应付账款', '偿付以前赊购形成的应付账款。'),
  ('0202', '费用支付', '支付各项期间费用。'),
  ('020201', '支付办公费', '购买办公用品、支付邮电通讯等办公费用。'),
  ('020202', '支付差旅费', '报销职工出差的交通、住宿费用。'),
  ('020203', '支付水电费', '支付经营场所的水费、电费。'),
  ('020204', '支付银行手续费', '银行结算收取的手续费。'),
  ('0203', '税费缴纳', '缴纳各项税费。'),
  ('020301', '缴纳增值税', '缴纳上月未交增值税。'),
  ('020302', '缴纳营业税', '缴纳应交营业税。'),
  ('020303', '发放工资', '以银行存款或现金发放职工工资。'),
  ('03', '转账业务', '不涉及现金收付的业务。'),
  ('0301', '计提业务', '期末计提各项费用。'),
  ('030101', '计提工资', '按部门分配本月应付工资。'),
  ('030102', '计提税金及附加', '按本月应交税金计提城市维护建设税和教育费附加。'),
  ('0302', '结转业务', '成本、费用的结转。'),
  ('030201', '结转销售成本', '结转本月已售商品或产品的成本。'),
  ('030202', '结转制造费用', '将本月制造费用转入生产成本。');
