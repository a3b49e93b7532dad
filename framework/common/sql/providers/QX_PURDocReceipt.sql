-- SysTag: QX
-- SqlTag: PURDocReceipt
-- rights: open

-- Purchase receipt headers (read only) with their supplier's code.
SELECT R.DocEntry, R.ObjType, R.DocNum, R.DocType, R.DocStatus, R.StatusDesc, R.DocDate, R.DocDueDate, R.PeriodID,
       R.SupplierID, S.SuppCode, R.DocSuppName, R.FTCode, R.WHCode, R.DocCur, R.DocRate, R.DocTotal, R.DocTotalFC,
       R.OpenDlvBalance, R.UpdOpening, R.WHOpening, R.OutOpening, R.ImmStocks, R.POCode, R.BuyerID, R.JrnlID,
       R.Printed, R.MakerID, R.Remark
FROM T0330200 R
LEFT JOIN T0103010 S ON S.SupplierID = R.SupplierID
