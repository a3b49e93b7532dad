-- SysTag: SYS
-- SqlTag: SMModules
-- rights: open
-- update: TableName=T0000110 | UpdateMode=1 | KeyFieldList=MCode
SELECT MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, UICommand, ObjType, DType, PackNo, CommandData, InnerUse, ParaStr, FaceControl
FROM T0000110
