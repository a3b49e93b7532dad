-- SysTag: SYS
-- SqlTag: SMPMDefine
-- rights: open
-- update: TableName=T0000116 | UpdateMode=1 | KeyFieldList=PMCode
SELECT PMCode, MCode, ObjType, CommandData
FROM T0000116
