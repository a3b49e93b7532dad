-- SysTag: QX
-- SqlTag: APSDocMps
-- rights: 7101 | guarded
-- bill: header | refuses: cancel, restore, close
-- update: TableName=T0710100 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, NumCa, HandWrtten, DocType, UserDocID, Printed, DocDate, DocStatus, StatusDesc, FTCode,
       DocTotal, MakerID, Maker, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate,
       UpdOpening, Remark
FROM T0710100
-- Master production schedule headers (7101): the entry form's header, its
-- navigation and its finder. The update writes T0710100's columns and
-- carries every old value in its WHERE clause. A schedule is never
-- cancelled, restored or closed: the state refusals hold at every level.
