-- SysTag: SYS
-- SqlTag: SMCustomViewss
-- rights: open
-- update: TableName=T0000112 | UpdateMode=1 | KeyFieldList=ModuleNo,ProviderName
SELECT ModuleNo, ProviderName, SourceProvider, ObjType, TitleCaption, TitleEx, DefWhere, FixWhere, OrderBY,
    InnerOrderBY, FindDataObject
FROM T0000112
