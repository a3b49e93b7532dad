-- The receivables records of the salesarchive plug-in: the ageing summary, the ageing
-- detail (the code the summary drills down by) and the customer balance table.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('S011', '应收账龄概要表', '应收账龄概要表', NULL, 'salesarchive.dll', 'TSalGeneralDaysBForm', NULL, 8131, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('S012', '应收账龄明细表', '应收账龄明细表', NULL, 'salesarchive.dll', 'TSalDetailDaysBForm', NULL, 8132, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('S013', '客户交易余额表', '客户交易余额表', NULL, 'salesarchive.dll', 'TSalCustBalanceBForm', NULL, 8140, NULL, '[B]', NULL, 0, NULL, NULL);
-- Their nodes in the folder "应收应付" of the public tree, after the
-- settlement lists.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{E4A9C2D7-1B5F-4E38-9C6A-7D2B0F8E3A15}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '应收账龄概要表', 'S011', 24, 'B', NULL, NULL, 8131, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{2F8B6D3A-C4E1-4A97-B5D2-8E1C7A0F6B39}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '应收账龄明细表', 'S012', 25, 'B', NULL, NULL, 8132, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{9D3E7B1C-5A8F-4D26-A1E9-3B6C0F2D8E74}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '客户交易余额表', 'S013', 26, 'B', NULL, NULL, 8140, NULL, '[B]', 0);
