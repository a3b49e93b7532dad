-- SysTag: QX
-- SqlTag: FINBaseACheckLevels
-- rights: 1006, 2001, 2101 | open
-- update: TableName=T0102053 | UpdateMode=0 | KeyFieldList=DacvLevel

-- Check-item categories; DacvClassFullDesc (code and full name) is the text
-- of the category editor's parent choices.
SELECT DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvClassDesc, DacvFullName, DacvInFull, DacvLevels, DacvLevelCode, PDacvLevelCode, DacvIsNode, DacvCalTag, DacvSumTag, DacvTitleTag, DacvGroupTag, DacvSumGroupTag,
       DacvClassCode + ' - ' + ISNULL(DacvFullName, DacvClassName) AS DacvClassFullDesc
FROM T0102053
