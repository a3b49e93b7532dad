-- The receivables records' object types (tab "S"): the ageing summary, the
-- ageing detail and the customer balance table; each keys a user group's right
-- to its report.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8131, 'S011', '应收账龄概要表', '应收账龄概要表', 'QX_SalGeneralDays', 0, 8131, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8132, 'S012', '应收账龄明细表', '应收账龄明细表', 'QX_SalDetailDays', 0, 8132, 0, 'S', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (8140, 'S013', '客户交易余额表', '客户交易余额表', 'QX_SalCustBalance', 0, 8140, 0, 'S', 1, '1111');
