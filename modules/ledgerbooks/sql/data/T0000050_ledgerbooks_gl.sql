-- The general ledger (F061), a book of the tab "账务处理": its list is
-- QX_FINGLLedgerFolio, whose rights line names this type, so a group's level
-- on the book is its level on the rows and on the ledger's batches.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2061, 'F061', '总分类账', '总账总分类账', 'QX_FINGLLedgerFolio', 0, 2061, 0, 'G', 1, '1111');
