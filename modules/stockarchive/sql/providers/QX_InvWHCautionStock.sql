-- SysTag: QX
-- SqlTag: InvWHCautionStock
-- rights: 3553 | guarded

-- The warehouse over and short list: one row per warehouse stock row of
-- T0101013 with the item and its main class. OverQty is the stock above the
-- warehouse's maximum (InvMaxTotal), WantQty the stock short of its minimum
-- (InvMinTotal); a limit of 0 sets no bound, so its column is NULL, as is
-- a column whose stock is within the bound. The list's fixed condition keeps
-- active, stock-managed items of the site with either above 0.
SELECT CAST(CAST(S.InvPartID AS nvarchar(12)) + '.' + CAST(LEN(S.InvFTCode) AS nvarchar(4)) + '.' + S.InvFTCode
            + '.' + S.InvWHCode AS nvarchar(80)) AS RowID,
       S.InvFTCode AS FTCode, S.InvWHCode AS WHCode, W.WHName, S.InvPartID AS PartID, P.PartCode, P.PartDesc,
       P.EANCode, P.SWWData, P.SearchKey, M.MCCode, M.MCName, M.LevelCode AS MCLevelCode, P.PartStatus, P.StockMag,
       S.InvUM AS UMCode, S.InvCurr, S.InvMaxTotal AS MaxQty, S.InvMinTotal AS MinQty, S.InvSafeStock AS SafeQty,
       CAST(CASE WHEN S.InvMaxTotal > 0 AND S.InvCurr > S.InvMaxTotal THEN S.InvCurr - S.InvMaxTotal END
            AS numeric(19,6)) AS OverQty,
       CAST(CASE WHEN S.InvMinTotal > 0 AND S.InvCurr < S.InvMinTotal THEN S.InvMinTotal - S.InvCurr END
            AS numeric(19,6)) AS WantQty
FROM T0101013 S
JOIN T0101010 P ON P.PartID = S.InvPartID
LEFT JOIN T0101001 M ON M.MCID = P.MCID
LEFT JOIN T0100030 W ON W.FTCode = S.InvFTCode AND W.WHCode = S.InvWHCode
