-- The period close and re-open (module FAGE), a function object of the
-- tab "账务处理": its batches write the balance tables, the periods and
-- the option row under it.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2055, 'FAGE', '期末结账', '总账期末结账与反结账', NULL, 0, 2055, 0, 'G', 1, '1111');
