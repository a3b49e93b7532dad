-- SysTag: QX
-- SqlTag: InvDullDays
-- rights: 3575 | guarded

-- The slow-moving stock list: one row per warehouse stock row of T0101013
-- with the item, its main class and the stock quantity (InvCurr). DullDays
-- is the number of days from the last movement of the item in that
-- warehouse (the latest header date of its movement lines in T0101059; the
-- row's opening date when it never moved) to today; NULL when neither is
-- known. The grouped movement dates are a derived table keyed like the
-- stock row, so the list's conditions name plain columns.
SELECT RowID, FTCode, WHCode, WHName, PartID, PartCode, PartDesc, EANCode, SWWData, SearchKey, MCCode, MCName,
       MCLevelCode, PartStatus, UMCode, InvCurr, LastDate, DullDays
FROM (SELECT CAST(CAST(S.InvPartID AS nvarchar(12)) + '.' + CAST(LEN(S.InvFTCode) AS nvarchar(4)) + '.'
                  + S.InvFTCode + '.' + S.InvWHCode AS nvarchar(80)) AS RowID,
             S.InvFTCode AS FTCode, S.InvWHCode AS WHCode, W.WHName, S.InvPartID AS PartID, P.PartCode, P.PartDesc,
             P.EANCode, P.SWWData, P.SearchKey, M.MCCode, M.MCName, M.LevelCode AS MCLevelCode, P.PartStatus,
             S.InvUM AS UMCode, S.InvCurr, COALESCE(G.LastDate, S.StockOpeningDate) AS LastDate,
             CAST(DATEDIFF(day, COALESCE(G.LastDate, S.StockOpeningDate), GETDATE()) AS int) AS DullDays
      FROM T0101013 S
      JOIN T0101010 P ON P.PartID = S.InvPartID
      LEFT JOIN T0101001 M ON M.MCID = P.MCID
      LEFT JOIN T0100030 W ON W.FTCode = S.InvFTCode AND W.WHCode = S.InvWHCode
      LEFT JOIN (SELECT L.PartID, L.FTCode, L.WHCode, MAX(H.DocDate) AS LastDate
                 FROM T0101059 L
                 JOIN T0101058 H ON H.ObjType = L.ObjType AND H.DocEntry = L.DocEntry
                 GROUP BY L.PartID, L.FTCode, L.WHCode) G
        ON G.PartID = S.InvPartID AND G.FTCode = S.InvFTCode AND G.WHCode = S.InvWHCode
     ) Q
