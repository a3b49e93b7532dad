-- The site maintenance and the item list in the folder "基础资料" of the
-- public tree: a site comes first, as warehouses and items' site rows need one.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6F1D2A83-4C5B-4E97-9B20-3D8E7A15C401}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '场所', 'DMFT', 1, 'B', NULL, NULL, 1015, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6F1D2A83-4C5B-4E97-9B20-3D8E7A15C403}', '{A1C0CBD5-5864-48CC-9407-E25777839D4D}', NULL, '存货档案', 'BDMT', 3, 'B', NULL, NULL, 1110, NULL, '[B]', 0);
