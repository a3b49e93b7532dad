-- SysTag: QX
-- SqlTag: DMAccessories
-- rights: open
-- update: TableName=T0000060 | UpdateMode=1 | UpdateFieldList=AccessoriesID,ObjType,EntryID,ItemID,ObjGUID,IndexNo,Caption,Description,FileSuffix,BeStatus,Maker,MakerID,MakeDate,Ratifier,RatifierID,ApproveDate | KeyFieldList=AccessoriesID
SELECT AccessoriesID, ObjType, EntryID, ItemID, ObjGUID, IndexNo, Caption, Description,
       CAST(NULL AS nvarchar(10)) AS SelFile, CAST(NULL AS nvarchar(1024)) AS SelFileName,
       FileSuffix, BeStatus, Maker, MakerID, MakeDate, Ratifier, RatifierID, ApproveDate
FROM T0000060
-- SelFile ("已指定"/"已修改") and SelFileName (a path on the user's own
-- computer) live only in the attachments dialog: they are never stored.
