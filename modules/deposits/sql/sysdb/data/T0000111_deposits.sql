-- The three deposit documents in the public tree's folder "出纳管理", after
-- the bank statement; each opens its form on a new document (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3E7A9C15-2B6D-4F80-A1C4-9D5E7B2F6A10}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '暂存资金存款', 'FBDT', 32, 'C', NULL, NULL, 2206, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3E7A9C15-2B6D-4F80-A1C4-9D5E7B2F6A11}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '银行存款', 'FBDC', 34, 'C', NULL, NULL, 2207, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3E7A9C15-2B6D-4F80-A1C4-9D5E7B2F6A12}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '银行取款', 'FBDM', 36, 'C', NULL, NULL, 2208, NULL, '[B]', 0);
