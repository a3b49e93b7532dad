-- The check-item detailed ledger (F067), a book of the tab "账务处理": its
-- list is QX_FINGLItemDetailed, whose rights line names this type, so a
-- group's level on the book is its level on the rows and on the book's
-- batches.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2067, 'F067', '辅助核算项目明细账', '总账辅助核算项目明细账', 'QX_FINGLItemDetailed', 0, 2067, 0, 'G', 1, '1111');
