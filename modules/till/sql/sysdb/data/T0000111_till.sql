-- The cash account list in the public tree's folder "出纳管理".
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5A0F3B62-7C1D-4E8A-9B24-6D1E2C7A0F00}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '现金账户初始化', 'FCJI', 5, 'B', NULL, NULL, 2150, NULL, '[B]', 0);
-- The cash journal and the running ledger in "出纳管理".
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5A0F3B62-7C1D-4E8A-9B24-6D1E2C7A0F01}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '现金日记账', 'FCJL', 6, 'B', NULL, NULL, 2151, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5A0F3B62-7C1D-4E8A-9B24-6D1E2C7A0F02}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '现金收付流水账', 'FCJW', 7, 'B', NULL, NULL, 2154, NULL, '[B]', 0);
-- --- i85: the cashier period-end forms in "出纳管理"
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5A0F3B62-7C1D-4E8A-9B24-6D1E2C7A0F06}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '出纳结账', 'FCJP', 11, 'B', NULL, NULL, 2159, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5A0F3B62-7C1D-4E8A-9B24-6D1E2C7A0F04}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '现金日报表', 'FCJD', 8, 'B', NULL, NULL, 2153, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5A0F3B62-7C1D-4E8A-9B24-6D1E2C7A0F05}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '现金对账', 'FCJG', 9, 'B', NULL, NULL, 2155, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5A0F3B62-7C1D-4E8A-9B24-6D1E2C7A0F03}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '现金盘点单', 'FCJC', 8, 'B', NULL, NULL, 2152, NULL, '[B]', 0);
