-- The cash account list in the public tree's folder "出纳管理".
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5A0F3B62-7C1D-4E8A-9B24-6D1E2C7A0F00}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '现金账户初始化', 'FCJI', 5, 'B', NULL, NULL, 2150, NULL, '[B]', 0);
