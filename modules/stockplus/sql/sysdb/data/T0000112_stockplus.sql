-- The module definitions of the stock lists on the definition-driven
-- browse. They carry no FixWhere: the forms set their own fixed conditions.
-- The value share analysis W004: highest values first.
INSERT INTO T0000112 (ModuleNo, ProviderName, SourceProvider, ObjType, TitleCaption, TitleEx, DefWhere, FixWhere, OrderBY, InnerOrderBY, FindDataObject)
VALUES ('W004', 'QX_InvAbcList', NULL, 3576, '库存价值比重', '分析', NULL, NULL, 'ORDER BY FTAvgValue DESC, PartCode, FTCode', NULL, NULL);
-- The stock by warehouse W002: by item code.
INSERT INTO T0000112 (ModuleNo, ProviderName, SourceProvider, ObjType, TitleCaption, TitleEx, DefWhere, FixWhere, OrderBY, InnerOrderBY, FindDataObject)
VALUES ('W002', 'QX_InvStorehouseList', NULL, 3572, '仓库库存量', '查询', NULL, NULL, 'ORDER BY PartCode', NULL, NULL);
-- The shelf-life expiry query W003: the nearest expiry first.
INSERT INTO T0000112 (ModuleNo, ProviderName, SourceProvider, ObjType, TitleCaption, TitleEx, DefWhere, FixWhere, OrderBY, InnerOrderBY, FindDataObject)
VALUES ('W003', 'QX_InvLapseDaysList', NULL, 3573, '保质期', '查询表', NULL, NULL, 'ORDER BY LapseDays, PartCode, BatchNo', NULL, NULL);
