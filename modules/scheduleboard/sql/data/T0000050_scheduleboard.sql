-- The master production schedule (tab "M" of the rights dialog), a
-- planning bill over QX_APSDocMps with the default line quantity rules.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos,
                      PackCalCase, QtyCalCase, UMRateCase)
VALUES (7101, 'AP01', '主生产计划', '主生产计划', 'QX_APSDocMps', 1, 7101, 0, 'W', 1, '1111', 'Q', 'U', 'Q');
