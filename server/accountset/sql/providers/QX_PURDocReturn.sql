-- SysTag: QX
-- SqlTag: PURDocReturn
-- rights: 3304, read 3302 | guarded
-- update: TableName=T0330400 | UpdateMode=0 | UpdateFieldList=DocEntry,ObjType,DocNum,DocDate,DocStatus,StatusDesc,Printed,SupplierID,SuppCode,DocSuppName,FTCode,WHCode,PONum,Remark,WHOpening,UpdOpening,ReturnOpening,DlvStatus,MakerID,DocCur,DocRate,DeciDigit,DocTotal,BuyerID,DeptID,POCode,JrnlID,JrnlMemo,Project | KeyFieldList=DocEntry

SELECT H.DocEntry, H.ObjType, H.DocNum, H.DocDate, H.DocStatus, H.StatusDesc, H.Printed, H.SupplierID,
       H.SuppCode, H.DocSuppName, H.FTCode, H.WHCode, H.PONum, H.Remark, H.WHOpening, H.UpdOpening,
       H.ReturnOpening, H.DlvStatus, H.MakerID, H.DocCur, H.DocRate, H.DeciDigit, H.DocTotal, H.BuyerID,
       H.DeptID, H.POCode, H.JrnlID, H.JrnlMemo, H.Project, H.DocSuppName AS SourceName
FROM T0330400 H
-- 采购退货 headers (3304): every column of T0330400 for the document and its
-- posting, and the partner's name as SourceName too (read only) for the
-- stock issue's source-document picker.
