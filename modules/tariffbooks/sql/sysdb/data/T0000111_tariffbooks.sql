-- The sales pricing modules in the sales folder of the public tree: the
-- price list and the discount on a new list (mode "C"), the base price
-- list as its browse.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C7A2E4B1-5D38-4F96-A0E2-8B41D6F3C915}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '销售价目表', 'SDPL', 9, 'C', NULL, NULL, 8020, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3F9D1B62-A47E-4C05-9B83-E26C5A0D7F48}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '销售折扣', 'SDPD', 10, 'C', NULL, NULL, 8030, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{8B5E0C27-D1F4-4A69-8E3B-71C9F24A6D03}', '{E2C84969-875C-4626-84F6-9058CF49AAB7}', NULL, '销售基础价格清单', 'SDPB', 11, 'B', NULL, NULL, 8021, NULL, '[B]', 0);
