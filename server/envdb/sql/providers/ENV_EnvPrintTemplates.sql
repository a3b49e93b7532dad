-- SysTag: ENV
-- SqlTag: EnvPrintTemplates
-- update: TableName=TPrintTemplates | UpdateMode=1 | KeyFieldList=TemplatesID
-- rights: column:ObjType | open

SELECT TemplatesID, ObjType, IndexNo, TemplatesName FROM TPrintTemplates
