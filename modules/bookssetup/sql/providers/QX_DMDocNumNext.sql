-- SysTag: QX
-- SqlTag: DMDocNumNext
-- rights: 2008 | open
-- update: TableName=T0000031 | UpdateMode=1 | UpdateFieldList=NextNum | KeyFieldList=ObjType,NumCa,DateStr

-- The numbering counters per date bucket (T0000031). The update compares
-- the old NextNum (UpdateMode 1): a counter the server moved on since it
-- was read is not written back.
SELECT ObjType, NumCa, DateStr, NextNum
FROM T0000031
