-- SysTag: QX
-- SqlTag: BMListManufacturer
-- rights: 1110 | open
-- update: TableName=T0101003 | UpdateMode=1 | UpdateFieldList=MftrID,MftrName | KeyFieldList=MftrID

-- Manufacturers of items: read by the item dialog, written by the
-- manufacturer editor (a level on the item master, 1110). A manufacturer
-- that items name cannot be deleted (the server's reference check).
SELECT MftrID, MftrName
FROM T0101003
