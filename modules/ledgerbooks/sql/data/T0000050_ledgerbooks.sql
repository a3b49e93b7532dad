-- The detailed ledger (F062), a book of the tab "账务处理": its list is
-- QX_FINVoucherBaseList, whose rights line names this type, so a group's
-- level on the book is its level on the rows. (The general ledger's row,
-- 2061, comes with its batches: T0000050_ledgerbooks_gl.sql.)
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2062, 'F062', '明细分类账', '总账明细分类账', 'QX_FINVoucherBaseList', 0, 2062, 0, 'G', 1, '1111');
