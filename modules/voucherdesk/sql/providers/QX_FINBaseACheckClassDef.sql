-- SysTag: QX
-- SqlTag: FINBaseACheckClassDef
-- rights: 2001, 2101 | open
-- update: TableName=T0102052 | UpdateMode=1 | KeyFieldList=ACheckID,FieldName

SELECT ACheckID, RowID, NumID, FieldName, FieldDesc, FieldType, Fieldlength, FieldIndex, FieldWidth, IsEnter, IsShow
FROM T0102052
