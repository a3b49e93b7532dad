-- The sales document line's columns of a detail row (L: the line table,
-- WH PT MC: its warehouse, item and item class joins), the line's amount
-- pairs and the display format of the document's currency; the including
-- provider goes on after it.
       L.WHCode, CAST(WH.WHName AS nvarchar(50)) AS WHName,
       L.PartCode, CAST(COALESCE(PT.PartDesc, L.ItDesc) AS nvarchar(200)) AS PartDesc,
       CAST(MC.MCCode AS nvarchar(20)) AS MCCode, CAST(MC.MCName AS nvarchar(50)) AS MCName,
       L.DocIt, L.ItNum, L.ItDesc, L.UMName, L.ItStatus, L.Qty,
       CAST(L.Price * COALESCE(H.DocRate, 1) AS numeric(19,6)) AS Price, L.Price AS PriceFC,
       L.ItTotal, L.ItTotalFC, L.TaxTotal, L.TaxTotalFC, L.TaxSum, L.TaxSumFC, L.OpenSum, L.OpenSumFC,
       L.DistrbSum, L.DistrbSumFC, L.GrosProfit, L.GrosProfitFC,
       CAST(COALESCE(H.FormatStr, C.FormatStr) AS nvarchar(40)) AS FormatStr,
