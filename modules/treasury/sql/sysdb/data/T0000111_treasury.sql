-- The bank account list in the public tree's folder "出纳管理".
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C77DD826-024D-4526-A59B-E195B0088D00}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '银行账户初始化', 'FBJI', 10, 'B', NULL, NULL, 2140, NULL, '[B]', 0);
-- The bank journal in "出纳管理".
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C77DD826-024D-4526-A59B-E195B0088D01}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '银行存款日记账', 'FBJL', 20, 'B', NULL, NULL, 2141, NULL, '[B]', 0);
-- The bank statement in "出纳管理".
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C77DD826-024D-4526-A59B-E195B0088D02}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '银行对账单', 'FBJR', 30, 'B', NULL, NULL, 2144, NULL, '[B]', 0);
-- The two daily reports and the funds position in "出纳管理".
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C77DD826-024D-4526-A59B-E195B0088D03}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '银行存款日报表', 'FBJD', 40, 'B', NULL, NULL, 2143, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C77DD826-024D-4526-A59B-E195B0088D04}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '银行对账日报表', 'FBJE', 50, 'B', NULL, NULL, 2145, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C77DD826-024D-4526-A59B-E195B0088D05}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '资金头寸表', 'FBJP', 60, 'B', NULL, NULL, 2149, NULL, '[B]', 0);
-- The two opening-item lists in "出纳管理".
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C77DD826-024D-4526-A59B-E195B0088D06}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '企业期初未达账', 'FBJY', 12, 'B', NULL, NULL, 2140, NULL, '[B]', 0);
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C77DD826-024D-4526-A59B-E195B0088D07}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '银行期初未达账', 'FBJX', 14, 'B', NULL, NULL, 2140, NULL, '[B]', 0);
-- Bank reconciliation in "出纳管理", after the statement.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C77DD826-024D-4526-A59B-E195B0088D08}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '银行存款对账', 'FBJC', 35, 'B', NULL, NULL, 2142, NULL, '[B]', 0);
-- The adjustment statement in "出纳管理", after reconciliation.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C77DD826-024D-4526-A59B-E195B0088D09}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '余额调节表', 'FBJA', 36, 'B', NULL, NULL, 2146, NULL, '[B]', 0);
-- The long-outstanding items in "出纳管理", after the adjustment statement.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C77DD826-024D-4526-A59B-E195B0088D0A}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '长期未达账', 'FBJO', 37, 'B', NULL, NULL, 2147, NULL, '[B]', 0);
-- The ledger collation in "出纳管理", after the long-outstanding items.
INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse)
VALUES ('{C77DD826-024D-4526-A59B-E195B0088D0B}', '{CF972E20-EBEF-4A81-982D-93DEAC958F8D}', NULL, '银行存款与总账对账', 'FBJG', 38, 'B', NULL, NULL, 2148, NULL, '[B]', 0);
