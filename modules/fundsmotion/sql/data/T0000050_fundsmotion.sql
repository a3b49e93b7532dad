-- The cash-flow statement (2083), the cash-flow query (2084) and the
-- cash-flow opening values (2085) of the tab "账务处理". The statement and
-- the openings read the session table of their batches (QX_FinGLCashFlow),
-- the query the split lines of vouchers (QX_FinGLCashFlowList).
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2083, 'F083', '现金流量表', '总账现金流量表', 'QX_FinGLCashFlow', 0, 2083, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2084, 'F084', '现金流量查询', '总账现金流量查询', 'QX_FinGLCashFlowList', 0, 2084, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2085, 'F085', '现金流量初始数据', '总账现金流量初始数据', 'QX_FinGLCashFlowInit', 0, 2085, 0, 'G', 1, '1111');
