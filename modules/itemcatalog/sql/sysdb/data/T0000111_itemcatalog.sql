-- The site maintenance and the item list in the folder "基础资料" of the
-- public tree: a site comes first, as warehouses and items' site rows need one.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6F1D2A83-4C5B-4E97-9B20-3D8E7A15C401}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '场所', 'DMFT', 1, 'B', NULL, NULL, 1015, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6F1D2A83-4C5B-4E97-9B20-3D8E7A15C403}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '存货档案', 'BDMT', 3, 'B', NULL, NULL, 1110, NULL, '[B]', 0);
-- The warehouses, between the sites and the items.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6F1D2A83-4C5B-4E97-9B20-3D8E7A15C402}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '仓库', 'BDWH', 2, 'B', NULL, NULL, 1030, NULL, '[B]', 0);
-- The site stock query after the items.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6F1D2A83-4C5B-4E97-9B20-3D8E7A15C404}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '场所现存量查询', 'BDFS', 4, 'B', NULL, NULL, 1120, NULL, '[B]', 0);
-- The forecast stock query last.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6F1D2A83-4C5B-4E97-9B20-3D8E7A15C405}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '预测库存量查询', 'BDFC', 5, 'B', NULL, NULL, 1130, NULL, '[B]', 0);
-- The stock keepers after the buyers.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6F1D2A83-4C5B-4E97-9B20-3D8E7A15C406}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '库管员', 'BDCS', 18, 'B', NULL, NULL, 1031, NULL, '[B]', 0);
