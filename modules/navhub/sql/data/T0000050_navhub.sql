-- The set-up objects of the main console (tab "系统设置"): starting the
-- account set, the account-set parameters (options, currencies, periods,
-- default rows, the chart rebuild) and the chart of accounts with its
-- check items, and the posting accounts with the voucher words of the
-- document types.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1005, NULL, '启用账套', '启用账套', NULL, 0, 1005, 0, 'B', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (1006, NULL, '账套参数', '账套参数配置', 'QX_SysInitInfo', 0, 1006, 0, 'B', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2001, NULL, '会计科目', '会计科目及辅助核算项', 'QX_DMAccounting', 0, 2001, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2002, NULL, '记账科目设定', '总账科目确认', 'QX_DMGLAccountingConfigure', 0, 2002, 0, 'G', 1, '1111');
