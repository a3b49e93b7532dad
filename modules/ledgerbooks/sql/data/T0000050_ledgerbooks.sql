-- The general ledger (F061) and the detailed ledger (F062), books of the
-- tab "账务处理": their lists are the ledger providers, whose rights lines
-- name these types, so a group's level on a book is its level on the rows.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2061, 'F061', '总分类账', '总账总分类账', 'QX_FINGLLedgerFolio', 0, 2061, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2062, 'F062', '明细分类账', '总账明细分类账', 'QX_FINVoucherBaseList', 0, 2062, 0, 'G', 1, '1111');
