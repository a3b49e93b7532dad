-- The finance set-up's objects besides the chart (2001) and the posting
-- accounts (2002): the accountants' and cashiers' registers, the banks,
-- the bank accounts and the voucher words; and the employees (1025), whose
-- staff numbers the registers take (a number of an object type needs full
-- or draft right on it).
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2004, NULL, '财务会计', '财务会计人员', 'QX_DMPurseBearer', 0, 2004, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2005, NULL, '出纳', '出纳人员', 'QX_DMCashier', 0, 2005, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2006, NULL, '开户银行', '开户银行', 'QX_DMBank', 0, 2006, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2007, NULL, '银行账户', '银行账户', 'QX_DMBankAccount', 0, 2007, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2008, NULL, '凭证字', '凭证字及凭证号', 'QX_DMPZZ', 0, 2008, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1025, NULL, '职员', '职员资料', 'QX_DMEmployee', 0, 1025, 0, 'B', 1, '1111');
-- --- opening balances (2003)
-- The opening balances (2003, F003): the list QX_FINOpeningBalance and the
-- item openings QX_FINGLItemBalanceInit name this type, so a group's level
-- on it is its level on the openings and on their batches.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2003, 'F003', '会计科目余额初始化', '会计科目期初余额', 'QX_FINOpeningBalance', 0, 2003, 0, 'G', 1, '1111');
