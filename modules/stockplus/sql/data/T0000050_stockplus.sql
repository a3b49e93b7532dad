-- The stock queries' object types (tab "W"): each only keys a user group's
-- right to its list. The current stock query (3571, QX_InvStorageCurr).
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3571, 'W001', '存货现存量查询', '存货现存量查询', 'QX_InvStorageCurr', 0, 3571, 0, 'W', 1, '1111');
-- The stock value share analysis (3576, QX_InvAbcList).
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3576, 'W004', '库存价值比重分析', '库存价值比重分析', 'QX_InvAbcList', 0, 3576, 0, 'W', 1, '1111');
-- The stock by warehouse (3572, QX_InvStorehouseList).
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3572, 'W002', '仓库库存量查询', '仓库库存量查询', 'QX_InvStorehouseList', 0, 3572, 0, 'W', 1, '1111');
-- The shelf-life expiry query (3573, QX_InvLapseDaysList).
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3573, 'W003', '保质期查询表', '保质期查询表', 'QX_InvLapseDaysList', 0, 3573, 0, 'W', 1, '1111');
-- The stock movement journal (3590, QX_INVDetailsList), the receipt and
-- issue details (3577, reading QX_InvCollectDetails) and the price entry
-- (3495, writing the prices of QX_InvCollectDetails; its entry numbers are
-- entity class 3495).
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3590, 'W005', '出入库流水账查询', '出入库流水账查询', 'QX_INVDetailsList', 0, 3590, 0, 'W', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3577, 'W006', '存货收发明细表', '存货收发明细表', 'QX_InvCollectDetails', 0, 3577, 0, 'W', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3495, 'W007', '补录单价', '补录单价', 'QX_InvCollectDetails', 0, 3495, 0, 'W', 1, '1111');

-- --- production statistics
-- The production output report (3591, QX_InvCLTJB) and the production
-- material usage report (3592, QX_InvYLTJB): each keys a user group's
-- right to its report and to the report's source provider.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3591, 'W008', '产量统计表', '产量统计表', 'QX_InvCLTJB', 0, 3591, 0, 'W', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3592, 'W009', '生产用料统计表', '生产用料统计表', 'QX_InvYLTJB', 0, 3592, 0, 'W', 1, '1111');

-- --- costing run and month-end close
-- The costing run (3501) and the month-end stock close and reopen (3502):
-- each keys a user group's right to its run; their routines P0105900,
-- P0105911 and P0105912 run only for full rights on it.
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3501, 'W010', '存货成本核算', '存货成本核算', NULL, 0, 3501, 0, 'W', 1, '1111');
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3502, 'W011', '库存月末结账', '库存月末结账', NULL, 0, 3502, 0, 'W', 1, '1111');

-- --- cost carry-forward (3496)
-- The cost carry-forward (its lines QX_INVDetailInOut) keys a user
-- group's right to its run and guards the lines; its
-- completion routine P0105921 runs only for the full right on it. (Entity
-- class 3496 is the costing id counter, CalID, apart from this right.)
INSERT INTO T0000050 (ObjType, ObjCode, ObjName, ObjDesc, DataObject, DocTag, IndexNo, InTag, SubTag, RightTag, RightPos)
VALUES (3496, 'W012', '期末成本结转', '期末成本结转', 'QX_INVDetailInOut', 0, 3496, 0, 'W', 1, '1111');
