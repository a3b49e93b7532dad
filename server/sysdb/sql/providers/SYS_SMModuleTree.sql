-- SysTag: SYS
-- SqlTag: SMModuleTree
-- rights: open
-- update: TableName=T0000111 | UpdateMode=1 | KeyFieldList=NodeID

SELECT NodeID, ParentID, UserID, NodeDesc, MCode, Sort, UICommand, CommandData, ParaStr, ObjType, DType, PackNo, InnerUse
FROM T0000111
