-- The statement templates (2090) and the four statements of the tab
-- "账务处理": the balance sheet (2091), the profit statement (2092), the
-- profit distribution statement (2093) and the other statements (2095).
-- Their lists are session tables read by their own providers, whose
-- rights lines name these types.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2090, 'F090', '财务报表模板', '总账财务报表模板', NULL, 0, 2090, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2091, 'F091', '资产负债表', '总账资产负债表', 'QX_FINBalanceSheet', 0, 2091, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2092, 'F092', '利润表', '总账利润表', 'QX_FINProfitLoss', 0, 2092, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2093, 'F093', '利润分配表', '总账利润分配表', 'QX_FINProfitdDistribute', 0, 2093, 0, 'G', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (2095, 'F095', '财务其它报表', '总账财务其它报表', 'QX_FinReportOther', 0, 2095, 0, 'G', 1, '1111');
