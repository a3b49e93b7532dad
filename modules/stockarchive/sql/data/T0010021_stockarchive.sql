-- The administrators' rights on the inventory records.
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3551, '存货超储短缺表查询', 1, '全部权限', 3551);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3552, '场所超储/短缺警示表', 1, '全部权限', 3552);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3553, '仓库超储/短缺货品表', 1, '全部权限', 3553);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3561, '货品盘点盈亏表', 1, '全部权限', 3561);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3562, '场所货品转储表', 1, '全部权限', 3562);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3563, '仓库货品转储表', 1, '全部权限', 3563);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3575, '库存呆滞料查询', 1, '全部权限', 3575);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3578, '存货收发汇总表', 1, '全部权限', 3578);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3574, '收发业务汇总表', 1, '全部权限', 3574);
INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo)
VALUES (0, 3555, '库存台帐', 1, '全部权限', 3555);
