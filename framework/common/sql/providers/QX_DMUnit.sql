-- SysTag: QX
-- SqlTag: DMUnit
-- rights: 1110 | open
-- update: TableName=T0100045 | UpdateMode=1 | UpdateFieldList=UMCode,UMName,UMCase,SortNo,Remark,FixTag | KeyFieldList=UMCode
-- InitTag: true
-- DocTag: UM

-- Units of measure; the shell keeps them as the list "UM" that unit
-- columns look their names up in. Writing units needs a level on the item
-- master (1110).
SELECT UMCode, UMName, UMCase, SortNo, Remark, FixTag
FROM T0100045
