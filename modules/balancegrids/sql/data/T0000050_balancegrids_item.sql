-- The check-item balance table (F076), a table of the tab "账务处理": its
-- list is QX_FINGLItemBalance, whose rights line names this type, so a
-- group's level on the table is its level on the rows and on its batches.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2076, 'F076', '核算项余额表', '辅助核算项目余额表', 'QX_FINGLItemBalance', 0, 2076, 0, 'G', 1, '1111');
