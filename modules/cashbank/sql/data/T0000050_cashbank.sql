-- The function objects of the bank journal and reconciliation (tab of the
-- funds, "F"): the account list and its initialisation (2140), the journal
-- (2141) and statement (2144) lists, the reconciliation (2142) and the
-- reports. The line providers need level 1 or 2 on one of their types to
-- save.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2140, 'FBJI', '银行账户初始化', '银行账户及其期初余额', 'QX_TillAccount', 0, 2140, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2141, 'FBJL', '银行存款日记账', '银行存款日记账', 'QX_FINDocBankJournal', 0, 2141, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2142, 'FBJC', '银行存款对账', '银行存款对账', NULL, 0, 2142, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2143, 'FBJD', '银行存款日报表', '银行存款日报表', NULL, 0, 2143, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2144, 'FBJR', '银行对账单', '银行对账单', 'QX_FINDocBankRecord', 0, 2144, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2145, 'FBJE', '银行对账日报表', '银行对账日报表', NULL, 0, 2145, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2146, 'FBJA', '余额调节表', '银行存款余额调节表', NULL, 0, 2146, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2147, 'FBJO', '长期未达账', '长期未达账', NULL, 0, 2147, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2148, 'FBJG', '银行存款与总账对账', '银行存款与总账对账', NULL, 0, 2148, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2149, 'FBJP', '资金头寸表', '资金头寸表', NULL, 0, 2149, 0, 'F', 1, '1111');
-- The function objects of the cash journal (tab "F"): the cash accounts and
-- their openings (2150), the journal (2151) and the running ledger (2154),
-- the count sheets, the daily report, the collation with the ledger and the
-- cashier closing (2159). The cash line providers need level 1 or 2 on one
-- of their types to save.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2150, 'FCJI', '现金账户初始化', '现金账户及其期初余额', 'QX_TillAccount', 0, 2150, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2151, 'FCJL', '现金日记账', '现金日记账', 'QX_FINDocCashJournal', 0, 2151, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2152, 'FCJC', '现金盘点单', '现金盘点单', NULL, 0, 2152, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2153, 'FCJD', '现金日报表', '现金日报表', NULL, 0, 2153, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2154, 'FCJW', '现金收付流水账', '现金收付流水账', 'QX_FINDocCashWasteBook', 0, 2154, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2155, 'FCJG', '现金对账', '现金与总账对账', NULL, 0, 2155, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2159, 'FCJP', '出纳扎账', '出纳期间结账', NULL, 0, 2159, 0, 'F', 1, '1111');
