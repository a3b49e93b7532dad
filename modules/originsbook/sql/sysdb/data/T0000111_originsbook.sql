-- The customers' items in the sales folder, the suppliers' items in the
-- purchase folder of the public tree.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5B0E6A3C-2D41-4F7E-9C38-61A2D4E0B712}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '客户存货', 'SDIS', 0, 'B', NULL, NULL, 3612, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{A6F1C930-7B52-4E08-8D1F-3C94E25B6A07}', '{74B8CACA-59F8-4002-B4C8-5943DC33B18C}', NULL, '供应商存货', 'BDIS', 0, 'B', NULL, NULL, 3611, NULL, '[B]', 0);
