-- The receipt's and the refund's nodes in the receivables folder of the
-- public tree ("应收应付"); each opens its form on a new document (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{7D3B5A10-2E64-4C8F-9A71-5B2E8C0D4F31}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '销售收款', 'FRAC', 1, 'C', NULL, NULL, 2302, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{A94C2E57-6B18-4D03-8F5E-2C7A19B6E084}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '销售退款', 'FRTC', 2, 'C', NULL, NULL, 2303, NULL, '[B]', 0);
-- The receivable write-off's node in the same folder.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3F6B8D21-94C7-4E5A-B0D3-7A1C2E9F6B48}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '应收冲销', '2309', 3, 'C', NULL, NULL, 2309, NULL, '[B]', 0);
-- The receivable lists' nodes in the same folder; each opens its list.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{5C2A9E71-3B84-4D6F-A0E2-8B1D47C63F95}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '客户余额表', 'FRBL', 4, NULL, NULL, NULL, 2381, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{9E4D1B36-7A25-4C80-B3F9-2D6E5A81C047}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '应收帐结算记录', 'FRSL', 5, NULL, NULL, NULL, 2382, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{2F7B6C04-E1D9-4A53-8C2E-61A9D0B47E18}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '预收款通知', 'FRGL', 6, NULL, NULL, NULL, 2304, NULL, '[B]', 0);
-- The income document's node in the same folder, on a new document.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{B81E4C5A-2D93-4F07-8A6C-3E9D1F52B7A0}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '收款', 'FRPC', 7, 'C', NULL, NULL, 2304, NULL, '[B]', 0);
