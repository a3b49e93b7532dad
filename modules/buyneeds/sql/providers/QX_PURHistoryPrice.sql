-- SysTag: QX
-- SqlTag: PURHistoryPrice
-- rights: 3308, 3371 | guarded

SELECT RowID, DocEntry, DocNum, DocDate, DocStatus, PartID, SupplierID, SuppCode, DocSuppName, UMCode, UMName, Qty,
       Price, TaxPrice, ItCur, ExchRate, FormatStr, DeciDigit, PurPricLimit, CreditLevel, FreeTxt
FROM (SELECT L.RowID, L.DocEntry, H.DocNum, H.DocDate, H.DocStatus, L.PartID, H.SupplierID, H.SuppCode, H.DocSuppName,
             L.UMCode, L.UMName, L.Qty, L.Price, L.TaxPrice, L.ItCur, L.ExchRate, L.FormatStr, L.DeciDigit,
             L.PurPricLimit,
             CAST((SELECT S.CreditLevel FROM T0103010 S WHERE S.SupplierID = H.SupplierID) AS nvarchar(20)) AS CreditLevel,
             CAST(NULL AS nvarchar(200)) AS FreeTxt
      FROM T0330120 L
      INNER JOIN T0330100 H ON H.DocEntry = L.DocEntry) Q
-- Past purchase prices (read only): one row per purchase order line with
-- its order's number, date, state and supplier; the pickers ask for one
-- item's approved and closed orders ("PartID = n AND (DocStatus = 'AC' OR
-- DocStatus = 'CL')"), newest first. Price is in the line's currency
-- ItCur at the line's ExchRate (local per foreign unit); FormatStr and
-- DeciDigit are that currency's display. A derived table, so conditions
-- name every column unqualified.
