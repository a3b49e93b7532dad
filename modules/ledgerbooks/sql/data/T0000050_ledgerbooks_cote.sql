-- The multi-column detailed ledger (F063), a book of the tab "账务处理": its
-- list is QX_FINGLCoteDetailed, whose rights line names this type, so a
-- group's level on the book is its level on the rows and on the book's
-- batches.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2063, 'F063', '多栏式明细账', '总账多栏式明细账', 'QX_FINGLCoteDetailed', 0, 2063, 0, 'G', 1, '1111');
