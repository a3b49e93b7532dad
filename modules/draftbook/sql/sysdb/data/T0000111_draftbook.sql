-- The cheque list in the public tree's folder "出纳管理".
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5B0C2E71-3D8A-4C1F-9E26-7A41D0F2C156}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '支票管理', 'FBCQ', 40, 'B', NULL, NULL, 2156, NULL, '[B]', 0);
