-- SysTag: QX
-- SqlTag: BMListForestock
-- rights: 1130 | guarded

-- The forecast stock (BDFC and the lists' forecast dialog): per site and
-- stocked item one stock row (DocEntry 0, ForeDate 1900-01-01 so that it
-- sorts before the item's lines on every backend), then one row per open
-- line that moves the site's stock: purchase order lines ("PO", in, the
-- quantity no receipt took yet) and sales order lines ("SO", out, the
-- quantity still to leave the warehouse); drafts ("CG") count their whole
-- quantity with ItStatus "0", closed ("CL") and cancelled ("CA") documents
-- and complete ("C") or cancelled ("A") lines count nothing. Every row
-- carries the site's stock on hand in FTCurr and exactly one of InQty,
-- OutQty (the other 0). A line's quantity comes in the site's stock unit
-- FTUM when the item's conversion rows (or its base unit) give both
-- factors, rounded to 6 decimals as the server's unit conversion rounds;
-- otherwise it stays in its own unit (UMCode <> FTUM) for the client to
-- convert. Kinds whose documents have no tables yet (requisitions,
-- demand suggestions, production) are added with them.
SELECT 'S:' + CAST(F.FTPartID AS nvarchar(12)) + ':' + F.FTFTCode AS RowID, F.FTFTCode AS FTCode, I.PartID,
       I.PartCode, I.PartDesc, I.PartDesc AS ItDesc, I.StockMag, C.MCCode, C.MCName, C.LevelCode AS MCLevelCode,
       '' AS SKind, '' AS ItStatus, CAST('1900-01-01' AS datetime) AS ForeDate, F.FTCurr, NULL AS FreeTxt,
       CAST(0 AS numeric(19,6)) AS ForeQty, '' AS Bearing, NULL AS SourceCode, NULL AS SourceName, F.FTUM AS UMCode,
       F.FTUM, FU.UMName AS FTUMName, CAST(0 AS numeric(19,6)) AS InQty, CAST(0 AS numeric(19,6)) AS OutQty,
       0 AS DocEntry, NULL AS DocNum
FROM T0101015 F
JOIN T0101010 I ON I.PartID = F.FTPartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100045 FU ON FU.UMCode = F.FTUM
UNION ALL
SELECT L.RowID, L.FTCode, L.PartID, I.PartCode, I.PartDesc, COALESCE(L.ItDesc, I.PartDesc) AS ItDesc, I.StockMag,
       C.MCCode, C.MCName, C.LevelCode AS MCLevelCode, L.SKind, L.ItStatus, L.ForeDate, COALESCE(F.FTCurr, 0) AS FTCurr,
       L.FreeTxt, CASE WHEN L.LineUM <> COALESCE(F.FTUM, I.UMCode) AND L.Qty <> 0 AND COALESCE(AF.Factor, CASE WHEN L.LineUM = I.UMCode THEN 1 END) IS NOT NULL AND COALESCE(AT.Factor, CASE WHEN COALESCE(F.FTUM, I.UMCode) = I.UMCode THEN 1 END) <> 0 THEN ROUND(L.Qty * COALESCE(AF.Factor, CASE WHEN L.LineUM = I.UMCode THEN 1 END) / COALESCE(AT.Factor, CASE WHEN COALESCE(F.FTUM, I.UMCode) = I.UMCode THEN 1 END), 6) ELSE L.Qty END AS ForeQty, L.Bearing, L.SourceCode, L.SourceName, CASE WHEN L.LineUM <> COALESCE(F.FTUM, I.UMCode) AND L.Qty <> 0 AND COALESCE(AF.Factor, CASE WHEN L.LineUM = I.UMCode THEN 1 END) IS NOT NULL AND COALESCE(AT.Factor, CASE WHEN COALESCE(F.FTUM, I.UMCode) = I.UMCode THEN 1 END) <> 0 THEN COALESCE(F.FTUM, I.UMCode) ELSE L.LineUM END AS UMCode, COALESCE(F.FTUM, I.UMCode) AS FTUM, FU.UMName AS FTUMName,
       CASE WHEN L.Bearing = '+' THEN CASE WHEN L.LineUM <> COALESCE(F.FTUM, I.UMCode) AND L.Qty <> 0 AND COALESCE(AF.Factor, CASE WHEN L.LineUM = I.UMCode THEN 1 END) IS NOT NULL AND COALESCE(AT.Factor, CASE WHEN COALESCE(F.FTUM, I.UMCode) = I.UMCode THEN 1 END) <> 0 THEN ROUND(L.Qty * COALESCE(AF.Factor, CASE WHEN L.LineUM = I.UMCode THEN 1 END) / COALESCE(AT.Factor, CASE WHEN COALESCE(F.FTUM, I.UMCode) = I.UMCode THEN 1 END), 6) ELSE L.Qty END ELSE 0 END AS InQty,
       CASE WHEN L.Bearing = '+' THEN 0 ELSE CASE WHEN L.LineUM <> COALESCE(F.FTUM, I.UMCode) AND L.Qty <> 0 AND COALESCE(AF.Factor, CASE WHEN L.LineUM = I.UMCode THEN 1 END) IS NOT NULL AND COALESCE(AT.Factor, CASE WHEN COALESCE(F.FTUM, I.UMCode) = I.UMCode THEN 1 END) <> 0 THEN ROUND(L.Qty * COALESCE(AF.Factor, CASE WHEN L.LineUM = I.UMCode THEN 1 END) / COALESCE(AT.Factor, CASE WHEN COALESCE(F.FTUM, I.UMCode) = I.UMCode THEN 1 END), 6) ELSE L.Qty END END AS OutQty,
       L.DocEntry, L.DocNum
FROM (
    SELECT 'PO:' + CAST(PL.RowID AS nvarchar(12)) AS RowID, COALESCE(PL.FTCode, PH.FTCode) AS FTCode,
           PL.PartID, PL.ItDesc, 'PO' AS SKind,
           CASE WHEN PH.DocStatus = 'CG' THEN '0' ELSE COALESCE(PL.ItStatus, 'N') END AS ItStatus,
           COALESCE(PL.ItReqDate, PH.DueDate, PH.DocDate) AS ForeDate, NULL AS FreeTxt,
           CASE WHEN PH.DocStatus = 'CG' THEN COALESCE(PL.Qty, 0) ELSE COALESCE(PL.OpenQty, 0) END AS Qty,
           '+' AS Bearing, S.SuppCode AS SourceCode, S.SuppName AS SourceName, PL.UMCode AS LineUM,
           PL.DocEntry, PH.DocNum
    FROM T0330120 PL
    JOIN T0330100 PH ON PH.DocEntry = PL.DocEntry
    LEFT JOIN T0103010 S ON S.SupplierID = PH.SupplierID
    WHERE PH.DocStatus NOT IN ('CL', 'CA') AND COALESCE(PL.ItStatus, 'N') NOT IN ('C', 'A') AND PL.PartID IS NOT NULL
    UNION ALL
    SELECT 'SO:' + CAST(SL.RowID AS nvarchar(12)), COALESCE(SL.FTCode, SH.FTCode), SL.PartID, SL.ItDesc, 'SO',
           CASE WHEN SH.DocStatus = 'CG' THEN '0' ELSE COALESCE(SL.ItStatus, 'N') END,
           COALESCE(SL.ShipDate, SL.ItReqDate, SH.DueDate, SH.DocDate), SL.FreeTxt,
           CASE WHEN SH.DocStatus = 'CG' THEN SL.Qty ELSE SL.OpenWH END, '-', K.CustCode, K.CustName,
           SL.UMCode, SL.DocEntry, SH.DocNum
    FROM T0810120 SL
    JOIN T0810100 SH ON SH.DocEntry = SL.DocEntry
    LEFT JOIN T0108010 K ON K.CustomerID = SH.CustomerID
    WHERE SH.DocStatus NOT IN ('CL', 'CA') AND COALESCE(SL.ItStatus, 'N') NOT IN ('C', 'A') AND SL.PartID IS NOT NULL
) L
JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0101015 F ON F.FTPartID = L.PartID AND F.FTFTCode = L.FTCode
LEFT JOIN T0100045 FU ON FU.UMCode = COALESCE(F.FTUM, I.UMCode)
LEFT JOIN (
    SELECT A.PartID, A.UMCode, COALESCE(CAST(NULLIF(A.Gene, 0) AS numeric(28,12)), CAST(A.Denom AS numeric(28,12)) / A.Mole) AS Factor
    FROM T0100046 A
    WHERE A.PartID IS NOT NULL AND A.Mole > 0 AND A.Denom > 0
      AND A.ALTID = (SELECT MIN(B.ALTID) FROM T0100046 B WHERE B.PartID = A.PartID AND B.UMCode = A.UMCode)
) AF ON AF.PartID = L.PartID AND AF.UMCode = L.LineUM
LEFT JOIN (
    SELECT A.PartID, A.UMCode, COALESCE(CAST(NULLIF(A.Gene, 0) AS numeric(28,12)), CAST(A.Denom AS numeric(28,12)) / A.Mole) AS Factor
    FROM T0100046 A
    WHERE A.PartID IS NOT NULL AND A.Mole > 0 AND A.Denom > 0
      AND A.ALTID = (SELECT MIN(B.ALTID) FROM T0100046 B WHERE B.PartID = A.PartID AND B.UMCode = A.UMCode)
) AT ON AT.PartID = L.PartID AND AT.UMCode = COALESCE(F.FTUM, I.UMCode)
