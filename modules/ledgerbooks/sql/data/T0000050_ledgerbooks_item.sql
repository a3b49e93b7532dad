-- The check-item general ledger (F066), a book of the tab "账务处理": its
-- list is QX_FINGLItem, whose rights line names this type, so a group's
-- level on the book is its level on the rows and on the ledger's batch.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2066, 'F066', '辅助核算项目总账', '总账辅助核算项目总账', 'QX_FINGLItem', 0, 2066, 0, 'G', 1, '1111');
