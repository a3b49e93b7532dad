-- The module definitions of the stock lists on the definition-driven
-- browse. They carry no FixWhere: the forms set their own fixed conditions.
-- The value share analysis W004: highest values first.
INSERT INTO T0000112 (ModuleNo, ProviderName, SourceProvider, ObjType, TitleCaption, TitleEx, DefWhere, FixWhere, OrderBY, InnerOrderBY, FindDataObject)
VALUES ('W004', 'QX_InvAbcList', NULL, 3576, '库存价值比重', '分析', NULL, NULL, 'ORDER BY FTAvgValue DESC, PartCode, FTCode', NULL, NULL);
