-- The function objects of the cheques (tab of the funds, "F"): the cheque
-- list with its books and cheques (2156) and the cheque print templates
-- (2157, the template catalogue's type of printed cheques).
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2156, 'FBCQ', '支票管理', '支票购置、领用与使用', 'QX_FINDocCheck', 0, 2156, 0, 'F', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2157, 'FBCP', '支票套打', '支票套打模板', NULL, 0, 2157, 0, 'F', 1, '1111');
