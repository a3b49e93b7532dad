-- SysTag: QX
-- SqlTag: INVDocProductIntoList
-- rights: 3517, 8102, 8103, 3591 | guarded
SELECT CAST(L.DocEntry AS bigint) * 100000 + L.DocIt AS RowID, L.DocEntry, H.DocNum, H.ObjType, H.DocDate, L.DocIt,
       L.ItNum, L.PartID, L.PartCode, L.ItDesc, L.UMCode, L.UMName,
       CAST(COALESCE(L.PackUMRate, 1) AS numeric(19,6)) AS PackUMRate, L.Qty,
       CAST(CASE WHEN O.DocEntry IS NULL THEN L.Qty ELSE O.OpenQty END AS numeric(19,6)) AS OpenQty,
       L.WHCode, L.FTCode, L.FreeTxt, L.OrdEntry, L.OrdIt, L.OrdRef, L.OrdDate,
       O.Price AS SalPrice, O.FixPrice AS SalFixPrice, O.Price, O.FixPrice, O.DiscPrcnt, O.InfPrice, O.FeePrice,
       O.TaxID, O.TaxPrcnt, O.TaxPrice, O.ItCur, O.ExchRate, O.DeciDigit, O.FormatStr, OH.ToPurchase,
       CAST(O.ItStatus AS nvarchar(1)) AS SalItStatus, OH.CustomerID, COALESCE(L.ItStatus, '') AS ItStatus,
       H.DocStatus,
       YEAR(H.DocDate) AS DocYear, MONTH(H.DocDate) AS DocMonth, H.DeptID, D.DeptCode, P.MCID, M.MCCode,
       L.PackUM, L.PackQty, L.ItTotal,
       L.Factor0, L.Factor1, L.Factor2, L.Factor3, L.Factor4, L.Factor5, L.Factor6, L.Factor7, L.Factor8, L.Factor9,
       L.DefProp0, L.DefProp1, L.DefProp2, L.DefProp3, L.DefProp4, L.DefProp5, L.DefProp6, L.DefProp7, L.DefProp8,
       L.DefProp9
FROM T0351720 L
INNER JOIN T0351700 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0810120 O ON O.DocEntry = L.OrdEntry AND O.DocIt = L.OrdIt
LEFT JOIN T0810100 OH ON OH.DocEntry = O.DocEntry
LEFT JOIN T0101010 P ON P.PartID = L.PartID
LEFT JOIN T0101001 M ON M.MCID = P.MCID
LEFT JOIN T0100020 D ON D.DeptID = H.DeptID
-- 产品入库单 lines as the finished-goods picker of the sales deliveries
-- and invoices reads them (read only). A line made for a sales order
-- (OrdEntry, OrdIt) carries that order line's price (SalPrice, SalFixPrice,
-- also as Price and FixPrice with its currency, so that a copied line is
-- priced as the order), its state SalItStatus, the order's CustomerID and
-- ToPurchase, and OpenQty the order line's open quantity; a line without
-- an order has no price and OpenQty its own Qty. RowID is DocEntry x
-- 100000 + DocIt.
-- The production output report (TInvCLTJBForm, 3591) reads it as its
-- source: the lines with the header's department, state and the year and
-- month of the date, the item's class, the pack unit and quantity, the
-- amount, the factors and the properties (no UMRate or DocQuarter: the
-- report's batch adds them).
