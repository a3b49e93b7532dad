-- The payables records of the buyarchive plug-in: the ageing summary, the ageing
-- detail (the code the summary drills down by) and the supplier balance table.
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P011', '应付账龄概要表', '应付账龄概要表', NULL, 'buyarchive.dll', 'TPurGeneralDaysBForm', NULL, 3331, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P012', '应付账龄明细表', '应付账龄明细表', NULL, 'buyarchive.dll', 'TPurDetailDaysBForm', NULL, 3332, NULL, '[B]', NULL, 0, NULL, NULL);
INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl)
VALUES ('P013', '供应商交易余额表', '供应商交易余额表', NULL, 'buyarchive.dll', 'TPurSuppBalanceBForm', NULL, 3340, NULL, '[B]', NULL, 0, NULL, NULL);
-- Their nodes in the folder "应收应付" of the public tree, after the
-- settlement lists.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{3A7E5C91-2D4B-4F68-8B1E-9C0D6A2F4E73}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '应付账龄概要表', 'P011', 21, 'B', NULL, NULL, 3331, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{7C2F9A14-6E3D-4B85-A0C7-1D8E5B3F9A26}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '应付账龄明细表', 'P012', 22, 'B', NULL, NULL, 3332, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{B5D1E8F3-9A27-4C6E-8D40-2F7A3C9E1B58}', '{E2CE60F4-174D-4BFE-B074-A8DEAF302413}', NULL, '供应商交易余额表', 'P013', 23, 'B', NULL, NULL, 3340, NULL, '[B]', 0);
