-- The GL period-end nodes in the general-ledger folder of the public tree,
-- after the voucher desk's: the check, the posting, the close.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5B1E7C3A-2D94-4F6B-8E05-A1C9D3F27B64}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '凭证检查', 'FAGC', 21, NULL, NULL, NULL, 2050, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{8D42A6F1-7C3B-4E19-9A5D-0F6B2E84C3D7}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '凭证登帐', 'FAGP', 22, NULL, NULL, NULL, 2051, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C7E3195B-4A2F-4D86-B1E0-6D9F8A53E2C4}', '{EBBE3084-F2F4-45FA-8909-37DB17F7A07C}', NULL, '期末结账', 'FAGE', 23, NULL, NULL, NULL, 2055, NULL, '[B]', 0);
