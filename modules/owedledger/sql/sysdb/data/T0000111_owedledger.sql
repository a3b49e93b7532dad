-- The payment and refund nodes in the folder "应收应付" of the public tree;
-- each opens its form on a new document (mode "C").
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{6B1D2F0E-3C47-4A85-9E21-5D7A0C8B4F31}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '采购付款', 'FPAC', 1, 'C', NULL, NULL, 2202, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{9F4C8A63-71D2-4E0B-B5A8-2E6D93C1A7F4}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '采购退款', 'FPTC', 2, 'C', NULL, NULL, 2203, NULL, '[B]', 0);
-- The expenditure's node in the same folder, on a new document.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C4A7E9B2-58D1-4E36-9F0A-6B2D83E1C5F7}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '支出', 'FPPC', 3, 'C', NULL, NULL, 2204, NULL, '[B]', 0);
-- The payable write-off's node in the same folder.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C5E2A7B9-4D18-4F63-9A0C-7B3E1D5F82A6}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '应付冲销', '2209', 4, 'C', NULL, NULL, 2209, NULL, '[B]', 0);
-- The payable lists' nodes in the same folder; each opens its list.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{8A1E4C73-5B29-4F06-9D3A-E72C0B5F1D94}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '供应商余额表', 'FPBL', 5, NULL, NULL, NULL, 2281, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{D03B7F58-9C64-4A1E-B2D7-3F8E61A9C520}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '应付帐结算清单', 'FPSL', 6, NULL, NULL, NULL, 2282, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{4E9C2A16-D7B3-4085-A6F1-0B5D38E7C2F9}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '预付款请求', 'FPGL', 7, NULL, NULL, NULL, 2204, NULL, '[B]', 0);
