-- The payables records' object types (tab "P"): the ageing summary, the
-- ageing detail and the supplier balance table; each keys a user group's right
-- to its report.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3331, 'P011', '应付账龄概要表', '应付账龄概要表', 'QX_PurGeneralDays', 0, 3331, 0, 'P', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3332, 'P012', '应付账龄明细表', '应付账龄明细表', 'QX_PurDetailDays', 0, 3332, 0, 'P', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3340, 'P013', '供应商交易余额表', '供应商交易余额表', 'QX_PurSuppBalance', 0, 3340, 0, 'P', 1, '1111');
