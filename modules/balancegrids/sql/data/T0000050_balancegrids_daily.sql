-- The account daily report (F073), a table of the tab "账务处理": its list
-- is QX_FINAcctDaily, whose rights line names this type, so a group's level
-- on the report is its level on the rows and on the report's batches.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2073, 'F073', '科目日报表', '总账科目日报表', 'QX_FINAcctDaily', 0, 2073, 0, 'G', 1, '1111');
