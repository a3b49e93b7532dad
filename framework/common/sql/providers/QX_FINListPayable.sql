-- SysTag: QX
-- SqlTag: FINListPayable
-- rights: open

-- Payable settlement records (read only) with their supplier and the
-- format of their currency.
SELECT P.TrnsID, P.TrnsID AS RowID, P.ObjType, P.ObjCode, P.BaseType, P.BaseEntry, P.BaseIt, P.RefNum, P.DocStatus,
       P.DocDate, P.TaxDate, P.FixDate, P.DocCur, P.DocRate, P.DocTotal, P.DocTotalFC, P.DocBalance, P.DocBalanceFC,
       P.Direction, P.FreeTxt, P.Ref1, P.UrgeLevel, P.UrgeDate, P.SupplierID, P.PSupplierID, S.SuppCode,
       S.SuppName, S.AccBank, S.AccNo, P.DocAcctID, P.POCode, P.BuyerID, P.Project, Cu.FormatStr, Cu.DeciDigit
FROM T0228200 P
LEFT JOIN T0103010 S ON S.SupplierID = P.SupplierID
LEFT JOIN T0100035 Cu ON Cu.CurrCode = P.DocCur
