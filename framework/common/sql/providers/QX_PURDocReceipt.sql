-- SysTag: QX
-- SqlTag: PURDocReceipt
-- rights: 3302 | open
-- bill: header | refuses: cancel, restore, close
-- update: TableName=T0330200 | UpdateMode=0 | UpdateFieldList=DocEntry,ObjType,DocNum,DocType,DocStatus,StatusDesc,DocDate,DocDueDate,PeriodID,SupplierID,DocSuppName,FTCode,WHCode,DocCur,DocRate,DocTotal,DocTotalFC,OpenDlvBalance,UpdOpening,WHOpening,OutOpening,ImmStocks,POCode,BuyerID,JrnlID,Printed,MakerID,Remark,DeciDigit,JrnlMemo,Project,DeptID | KeyFieldList=DocEntry

-- Purchase receipt headers with their supplier's code (read only). Reads
-- are open (the supplier balance lists the receipts not yet invoiced);
-- the receipt and its posting write through it with a level on 3302.
SELECT R.DocEntry, R.ObjType, R.DocNum, R.DocType, R.DocStatus, R.StatusDesc, R.DocDate, R.DocDueDate,
       R.PeriodID, R.SupplierID, S.SuppCode, R.DocSuppName, R.FTCode, R.WHCode, R.DocCur, R.DocRate,
       R.DocTotal, R.DocTotalFC, R.OpenDlvBalance, R.UpdOpening, R.WHOpening, R.OutOpening, R.ImmStocks,
       R.POCode, R.BuyerID, R.JrnlID, R.Printed, R.MakerID, R.Remark, R.DeciDigit, R.JrnlMemo, R.Project,
       R.DeptID
FROM T0330200 R
LEFT JOIN T0103010 S ON S.SupplierID = R.SupplierID
