-- The inventory records' object types (tab "W"): the stock-limit lists, the
-- count and transfer lists, the slow-moving list, the two receipt and issue
-- summaries and the stock ledger; each keys a user group's right to its
-- report and the providers that name it.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3551, 'W021', '存货超储短缺表查询', '存货超储短缺表查询', 'QX_InvSafetyStock', 0, 3551, 0, 'W', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3552, 'W022', '场所超储/短缺警示表', '场所超储/短缺警示表', 'QX_InvFTCautionStock', 0, 3552, 0, 'W', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3553, 'W023', '仓库超储/短缺货品表', '仓库超储/短缺货品表', 'QX_InvWHCautionStock', 0, 3553, 0, 'W', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3561, 'W024', '货品盘点盈亏表', '货品盘点盈亏表', 'QX_InvStockCheckList', 0, 3561, 0, 'W', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3562, 'W025', '场所货品转储表', '场所货品转储表', 'QX_InvMovementList', 0, 3562, 0, 'W', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3563, 'W026', '仓库货品转储表', '仓库货品转储表', 'QX_InvMovementList', 0, 3563, 0, 'W', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3575, 'W027', '库存呆滞料查询', '库存呆滞料查询', 'QX_InvDullDays', 0, 3575, 0, 'W', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3578, 'W028', '存货收发汇总表', '存货收发汇总表', 'QX_InvCollect', 0, 3578, 0, 'W', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3574, 'W029', '收发业务汇总表', '收发业务汇总表', 'QX_InvCollectCase', 0, 3574, 0, 'W', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3555, 'W030', '库存台帐', '库存台帐', 'QX_INVStockAccount', 0, 3555, 0, 'W', 1, '1111');
