-- SysTag: SYS
-- SqlTag: SMFaceControl
-- rights: open
-- update: TableName=T0000115 | UpdateMode=1 | KeyFieldList=FaceControl
SELECT FaceControl, MCode
FROM T0000115
