-- SysTag: QX
-- SqlTag: FinGLCashFlowList
-- rights: 2084 | guarded

-- The cash-flow query: one row per cash-flow split line (T0210111) with the
-- voucher line it belongs to (CollateDocIt), its voucher header and the
-- line's account. CollateCurrCode is the split line's own currency (NULL
-- when it has none), AcctLevelCode the line account's level code (the
-- per-line account range), AcctDC the voucher band the form writes.
SELECT CAST(S.DocEntry AS nvarchar(12)) + '-' + CAST(S.DocIt AS nvarchar(12)) + '-' + CAST(S.AcctID AS nvarchar(12)) + '-'
           + S.CurrCode + '-' + CAST(S.RowID AS nvarchar(12)) AS RowID,
       H.DocEntry, H.DocSNum, H.DocDate, H.PeriodID, P.[No] AS PeriodNo, P.PeriodName, H.RefInfo1, H.RefInfo2,
       H.DocStatus, H.ObjType, ISNULL(H.BaseType, 0) AS BaseType, ISNULL(H.BaseEntry, 0) AS BaseEntry, H.DueTag, H.CheckTag,
       L.DocIt, L.ItExExplanation, A.AcctCode AS ItAcctCode, A.AcctName AS ItAcctName, L.ItDesc, L.ItCur, L.ExchRate,
       L.ItDebit, L.ItDebitFC, L.ItCredit, L.ItCreditFC,
       CAST(ISNULL(L.ItDebitFC, 0) - ISNULL(L.ItCreditFC, 0) AS numeric(19,6)) AS ItTotalFC, CU.FormatStr,
       S.DacvCode, S.EDacvCode, S.ItTotal AS DacvItTotal, S.ItTotalFC AS DacvItTotalFC,
       CAST(NULLIF(S.CurrCode, '') AS nvarchar(8)) AS CollateCurrCode,
       CAST(A.LevelCode AS nvarchar(200)) AS AcctLevelCode, CAST(NULL AS nvarchar(1)) AS AcctDC
FROM T0210111 S
INNER JOIN T0210100 H ON H.DocEntry = S.DocEntry
INNER JOIN T0210120 L ON L.DocEntry = S.DocEntry AND L.DocIt = S.CollateDocIt
LEFT JOIN T0102010 A ON A.AcctID = L.ItAcctID
LEFT JOIN T0102000 P ON P.PeriodID = H.PeriodID
LEFT JOIN T0100035 CU ON CU.CurrCode = L.ItCur
WHERE ISNULL(H.DocStatus, '') <> 'CA'
