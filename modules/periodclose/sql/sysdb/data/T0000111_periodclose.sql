-- The GL period-end nodes in the general-ledger folder of the public tree,
-- after the voucher desk's and before the period-end runs' (Sort 24, 25):
-- the check, the posting, the rate adjustment, the carry-forward, the
-- automatic transfers, the close.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5B1E7C3A-2D94-4F6B-8E05-A1C9D3F27B64}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '凭证检查', 'FAGC', 16, NULL, NULL, NULL, 2050, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{8D42A6F1-7C3B-4E19-9A5D-0F6B2E84C3D7}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '凭证登帐', 'FAGP', 17, NULL, NULL, NULL, 2051, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3F9A2C71-5E48-4B0D-A6C3-92D1E7B45F08}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '期末调汇', 'FAGR', 18, NULL, NULL, NULL, 2052, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{A4C81E6D-92B7-4F35-8D1A-5E0B7C3962F4}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '结转损益', 'FAGF', 19, NULL, NULL, NULL, 2053, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6E2B9D47-C1F3-4A58-B7E9-08D4F6A31C5B}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '自动转账', 'FAGA', 20, NULL, NULL, NULL, 2054, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C7E3195B-4A2F-4D86-B1E0-6D9F8A53E2C4}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '期末结账', 'FAGE', 21, NULL, NULL, NULL, 2055, NULL, '[B]', 0);
