-- SysTag: QX
-- SqlTag: InvFTCautionStock
-- rights: 3552 | guarded

-- The site over and short list: one row per site stock row of T0101015 with
-- the item and its main class; OverQty and WantQty against the site's
-- maximum (FTMaxTotal) and minimum (FTMinTotal) as in the warehouse list.
SELECT CAST(CAST(S.FTPartID AS nvarchar(12)) + '.' + S.FTFTCode AS nvarchar(80)) AS RowID,
       S.FTFTCode AS FTCode, F.FTName, S.FTPartID AS PartID, P.PartCode, P.PartDesc,
       P.EANCode, P.SWWData, P.SearchKey, M.MCCode, M.MCName, M.LevelCode AS MCLevelCode, P.PartStatus, P.StockMag,
       S.FTUM AS UMCode, S.FTCurr AS InvCurr, S.FTMaxTotal AS MaxQty, S.FTMinTotal AS MinQty, S.FTSafeStock AS SafeQty,
       CAST(CASE WHEN S.FTMaxTotal > 0 AND S.FTCurr > S.FTMaxTotal THEN S.FTCurr - S.FTMaxTotal END
            AS numeric(19,6)) AS OverQty,
       CAST(CASE WHEN S.FTMinTotal > 0 AND S.FTCurr < S.FTMinTotal THEN S.FTMinTotal - S.FTCurr END
            AS numeric(19,6)) AS WantQty
FROM T0101015 S
JOIN T0101010 P ON P.PartID = S.FTPartID
LEFT JOIN T0101001 M ON M.MCID = P.MCID
LEFT JOIN T0100015 F ON F.FTCode = S.FTFTCode
