-- SysTag: QX
-- SqlTag: FINVoucherBaseList
-- rights: 2062 | guarded

SELECT CAST(CAST(TB.DocEntry AS nvarchar(12)) + '.' + CAST(TB.DocIt AS nvarchar(12)) AS nvarchar(40)) AS RowID,
       TD.ObjType, TD.DocEntry, TB.DocIt, TD.BaseType, TD.BaseEntry, TD.PeriodID, TP.[No] AS PeriodNo, TP.PeriodCode,
       TP.PeriodName, TD.DocDate, MONTH(TD.DocDate) AS DocMonth, DAY(TD.DocDate) AS DocDay, TD.DocSNum, TB.ItNum,
       TA.AcctCode, TA.AcctName, TA.FullName, TA.DC AS AcctDC, TB.ItExExplanation, TB.ItCur,
       ISNULL(CU.CurrName, TB.ItCur) AS CurrName, TB.ExchRate,
       TB.ItTotalFC, TB.ItDebit,
       TB.ItDebitFC, TB.ItCredit,
       TB.ItCreditFC,
       CAST(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.Qty END AS numeric(19,6)) AS DebitQty,
       CAST(CASE WHEN ISNULL(TB.ItCredit, 0) <> 0 THEN TB.Qty END AS numeric(19,6)) AS CreditQty,
       TB.Qty, TB.UMName,
       CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.UMName END AS DebitUMName,
       CASE WHEN ISNULL(TB.ItCredit, 0) <> 0 THEN TB.UMName END AS CreditUMName,
       TB.Price,
       CAST(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.Price END AS numeric(19,6)) AS DebitPrice,
       CAST(CASE WHEN ISNULL(TB.ItCredit, 0) <> 0 THEN TB.Price END AS numeric(19,6)) AS CreditPrice,
       CAST(NULL AS numeric(19,6)) AS BalancePrice, CAST(NULL AS numeric(19,6)) AS ItBalance,
       CAST(NULL AS numeric(19,6)) AS ItBalanceFC, ISNULL(CU.DeciDigit, TB.DeciDigit) AS DeciDigit,
       ISNULL(CU.FormatStr, TB.FormatStr) AS FormatStr, CAST(NULL AS nvarchar(128)) AS PrintAcctName,
       CAST(NULL AS nvarchar(60)) AS PrintAcctCode, CAST(NULL AS int) AS PrintGroup,
       TB.TaxDate, TB.ItDesc, TB.PayDate, PM.PayMthDesc, TB.PayNum, OA.AcctCode AS OffsettingAcctCode,
       OA.FullName AS OffsettingFullName, TB.OffsettingItDesc, TD.BaseRef, TD.Handler, TD.Ratifier, TD.Checker,
       TD.PurseBearer, TD.Maker, TD.MakeDate,
       TA.AcctType, TA.LevelCode AS AcctLevelCode, NX.AcctType AS OffsAcctType, NX.LevelCode AS OffsLevelCode, TD.DueTag, TD.DocStatus, TD.DocIndex
FROM T0210120 TB
     JOIN T0102010 TA ON TA.AcctID = TB.ItAcctID
     JOIN T0210100 TD ON TD.DocEntry = TB.DocEntry
     LEFT JOIN T0102000 TP ON TP.PeriodID = TD.PeriodID
     LEFT JOIN T0100035 CU ON CU.CurrCode = TB.ItCur
     LEFT JOIN T0100044 PM ON CAST(PM.PayMethod AS nvarchar(20)) = TB.PayMethod
     LEFT JOIN T0102010 OA ON OA.AcctID = TB.OffsettingAcctID
     LEFT JOIN T0102010 NX ON 1 = 0
UNION ALL
SELECT CAST(CAST(TB.DocEntry AS nvarchar(12)) + '.' + CAST(TB.DocIt AS nvarchar(12)) + '.' + CAST(OB.DocIt AS nvarchar(12))
            AS nvarchar(40)),
       TD.ObjType, TD.DocEntry, TB.DocIt, TD.BaseType, TD.BaseEntry, TD.PeriodID, TP.[No], TP.PeriodCode,
       TP.PeriodName, TD.DocDate, MONTH(TD.DocDate), DAY(TD.DocDate), TD.DocSNum, TB.ItNum,
       BA.AcctCode, BA.AcctName, BA.FullName, BA.DC, OB.ItExExplanation, TB.ItCur,
       ISNULL(CU.CurrName, TB.ItCur), TB.ExchRate,
       CAST((SELECT CASE WHEN (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END * (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
               - CASE WHEN ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END * ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
        FROM T0210120 X WHERE X.DocEntry = TB.DocEntry AND X.DocIt <> TB.DocIt) AS numeric(19,6)),
       CAST(CASE WHEN NOT (ISNULL(TB.ItDebit, 0) <> 0) THEN (SELECT CASE WHEN (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.ItDebit ELSE ISNULL(TB.ItCredit, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.ItDebit ELSE ISNULL(TB.ItCredit, 0) END * (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
               - CASE WHEN ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.ItDebit ELSE ISNULL(TB.ItCredit, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.ItDebit ELSE ISNULL(TB.ItCredit, 0) END * ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
        FROM T0210120 X WHERE X.DocEntry = TB.DocEntry AND X.DocIt <> TB.DocIt) END AS numeric(19,6)),
       CAST(CASE WHEN NOT (ISNULL(TB.ItDebit, 0) <> 0) THEN (SELECT CASE WHEN (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END * (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
               - CASE WHEN ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END * ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
        FROM T0210120 X WHERE X.DocEntry = TB.DocEntry AND X.DocIt <> TB.DocIt) END AS numeric(19,6)),
       CAST(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN (SELECT CASE WHEN (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.ItDebit ELSE ISNULL(TB.ItCredit, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.ItDebit ELSE ISNULL(TB.ItCredit, 0) END * (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
               - CASE WHEN ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.ItDebit ELSE ISNULL(TB.ItCredit, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.ItDebit ELSE ISNULL(TB.ItCredit, 0) END * ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
        FROM T0210120 X WHERE X.DocEntry = TB.DocEntry AND X.DocIt <> TB.DocIt) END AS numeric(19,6)),
       CAST(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN (SELECT CASE WHEN (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END * (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
               - CASE WHEN ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END * ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
        FROM T0210120 X WHERE X.DocEntry = TB.DocEntry AND X.DocIt <> TB.DocIt) END AS numeric(19,6)),
       CAST(CASE WHEN NOT (ISNULL(TB.ItDebit, 0) <> 0) THEN (SELECT CASE WHEN (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN ISNULL(TB.Qty, 0) ELSE ROUND(ISNULL(TB.Qty, 0) * (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 6) END
               - CASE WHEN ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN ISNULL(TB.Qty, 0) ELSE ROUND(ISNULL(TB.Qty, 0) * ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 6) END
        FROM T0210120 X WHERE X.DocEntry = TB.DocEntry AND X.DocIt <> TB.DocIt) END AS numeric(19,6)),
       CAST(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN (SELECT CASE WHEN (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN ISNULL(TB.Qty, 0) ELSE ROUND(ISNULL(TB.Qty, 0) * (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 6) END
               - CASE WHEN ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN ISNULL(TB.Qty, 0) ELSE ROUND(ISNULL(TB.Qty, 0) * ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 6) END
        FROM T0210120 X WHERE X.DocEntry = TB.DocEntry AND X.DocIt <> TB.DocIt) END AS numeric(19,6)),
       CAST((SELECT CASE WHEN (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN ISNULL(TB.Qty, 0) ELSE ROUND(ISNULL(TB.Qty, 0) * (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 6) END
               - CASE WHEN ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN ISNULL(TB.Qty, 0) ELSE ROUND(ISNULL(TB.Qty, 0) * ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 6) END
        FROM T0210120 X WHERE X.DocEntry = TB.DocEntry AND X.DocIt <> TB.DocIt) AS numeric(19,6)), TB.UMName,
       CASE WHEN NOT (ISNULL(TB.ItDebit, 0) <> 0) THEN TB.UMName END, CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.UMName END,
       TB.Price, CASE WHEN NOT (ISNULL(TB.ItDebit, 0) <> 0) THEN TB.Price END, CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.Price END,
       CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)),
       ISNULL(CU.DeciDigit, TB.DeciDigit), ISNULL(CU.FormatStr, TB.FormatStr), CAST(NULL AS nvarchar(128)),
       CAST(NULL AS nvarchar(60)), CAST(NULL AS int),
       OB.TaxDate, OB.ItDesc, OB.PayDate, PM.PayMthDesc, OB.PayNum, TA.AcctCode, TA.FullName, TB.ItDesc, TD.BaseRef,
       TD.Handler, TD.Ratifier, TD.Checker, TD.PurseBearer, TD.Maker, TD.MakeDate,
       NX.AcctType, NX.LevelCode, TA.AcctType, TA.LevelCode, TD.DueTag, TD.DocStatus, TD.DocIndex
FROM T0210120 TB
     JOIN T0102010 TA ON TA.AcctID = TB.ItAcctID
     JOIN T0210100 TD ON TD.DocEntry = TB.DocEntry
     JOIN T0210120 OB ON OB.DocEntry = TB.DocEntry AND OB.DocIt <> TB.DocIt
         AND (CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(OB.ItCredit, 0) ELSE ISNULL(OB.ItDebit, 0) END) <> 0
     LEFT JOIN T0102010 BA ON BA.AcctID = OB.ItAcctID
     LEFT JOIN T0102000 TP ON TP.PeriodID = TD.PeriodID
     LEFT JOIN T0100035 CU ON CU.CurrCode = TB.ItCur
     LEFT JOIN T0100044 PM ON CAST(PM.PayMethod AS nvarchar(20)) = OB.PayMethod
     LEFT JOIN T0102010 NX ON 1 = 0
WHERE (ISNULL(TB.ItDebit, 0) <> 0 OR ISNULL(TB.ItCredit, 0) <> 0)
  AND (SELECT SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END)
       FROM T0210120 X WHERE X.DocEntry = TB.DocEntry AND X.DocIt <> TB.DocIt) <> 0
UNION ALL
SELECT CAST(CAST(TB.DocEntry AS nvarchar(12)) + '.' + CAST(TB.DocIt AS nvarchar(12)) + '.' + CAST(TB.DocIt AS nvarchar(12))
            AS nvarchar(40)),
       TD.ObjType, TD.DocEntry, TB.DocIt, TD.BaseType, TD.BaseEntry, TD.PeriodID, TP.[No], TP.PeriodCode,
       TP.PeriodName, TD.DocDate, MONTH(TD.DocDate), DAY(TD.DocDate), TD.DocSNum, TB.ItNum,
       TA.AcctCode, TA.AcctName, TA.FullName, TA.DC, TB.ItExExplanation, TB.ItCur,
       ISNULL(CU.CurrName, TB.ItCur), CAST(TB.ExchRate AS numeric(19,8)), CAST(TB.ItTotalFC AS numeric(19,6)),
       CAST(TB.ItCredit AS numeric(19,6)), CAST(TB.ItCreditFC AS numeric(19,6)),
       CAST(TB.ItDebit AS numeric(19,6)), CAST(TB.ItDebitFC AS numeric(19,6)),
       CAST(CASE WHEN ISNULL(TB.ItCredit, 0) <> 0 THEN TB.Qty END AS numeric(19,6)),
       CAST(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.Qty END AS numeric(19,6)),
       CAST(TB.Qty AS numeric(19,6)), TB.UMName,
       CASE WHEN ISNULL(TB.ItCredit, 0) <> 0 THEN TB.UMName END,
       CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.UMName END,
       CAST(TB.Price AS numeric(19,6)),
       CAST(CASE WHEN ISNULL(TB.ItCredit, 0) <> 0 THEN TB.Price END AS numeric(19,6)),
       CAST(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.Price END AS numeric(19,6)),
       CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)),
       ISNULL(CU.DeciDigit, TB.DeciDigit), ISNULL(CU.FormatStr, TB.FormatStr), CAST(NULL AS nvarchar(128)),
       CAST(NULL AS nvarchar(60)), CAST(NULL AS int),
       TB.TaxDate, TB.ItDesc, TB.PayDate, PM.PayMthDesc, TB.PayNum, TA.AcctCode, TA.FullName, TB.ItDesc, TD.BaseRef,
       TD.Handler, TD.Ratifier, TD.Checker, TD.PurseBearer, TD.Maker, TD.MakeDate,
       NX.AcctType, NX.LevelCode, TA.AcctType, TA.LevelCode, TD.DueTag, TD.DocStatus, TD.DocIndex
FROM T0210120 TB
     JOIN T0102010 TA ON TA.AcctID = TB.ItAcctID
     JOIN T0210100 TD ON TD.DocEntry = TB.DocEntry
     LEFT JOIN T0102000 TP ON TP.PeriodID = TD.PeriodID
     LEFT JOIN T0100035 CU ON CU.CurrCode = TB.ItCur
     LEFT JOIN T0100044 PM ON CAST(PM.PayMethod AS nvarchar(20)) = TB.PayMethod
     LEFT JOIN T0102010 NX ON 1 = 0
WHERE (ISNULL(TB.ItDebit, 0) = 0 AND ISNULL(TB.ItCredit, 0) = 0)
   OR ISNULL((SELECT SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END)
              FROM T0210120 X WHERE X.DocEntry = TB.DocEntry AND X.DocIt <> TB.DocIt), 0) = 0
-- Voucher lines of the detailed ledger (read only), one row per line of
-- every voucher, and the offsetting rows of the ledger's offsetting view.
-- The ledger filters the rows by plain columns of this result: the period
-- range (PeriodID), the account subtree (AcctType, AcctLevelCode prefix) or
-- in the offsetting view the subtree of the offsetting account
-- (OffsAcctType, OffsLevelCode prefix), the currency (ItCur), DueTag and
-- DocStatus, ordered by PeriodID, DocDate, DocSNum, DocIndex.
--
-- Lines (the first part): AcctType/AcctLevelCode are the line's account,
-- OffsAcctType/OffsLevelCode are empty; RowID "DocEntry.DocIt".
-- Quantities, unit names and prices count on the side whose base amount is
-- not 0 (DebitQty / CreditQty), as the posting counts them. Price is the
-- line's own (line-currency) unit price. OffsettingAcctCode, -FullName and
-- -ItDesc are the line's stored offsetting account and text.
--
-- Offsetting rows: for a line A they carry each line B of the same voucher
-- on the other side (B's account, explanation, item text, tax and payment
-- details) with A's movement apportioned over those B lines by their base
-- amounts, A's currency, rate, unit and price, and A's account in
-- OffsAcctType/OffsLevelCode (and OffsettingAcctCode, -FullName, -ItDesc);
-- AcctType/AcctLevelCode stay empty, so the line view never sees them. The
-- amounts stand on B's side (the ledger turns them to A's side). Each
-- share is the difference of the rounded cumulative shares (2 decimals,
-- quantities 6) up to and before its line; the cumulative share of the
-- whole is A's amount itself, so the last B line takes what is left and the
-- rows of one A line add up to A's amounts exactly. A line without an amount, or whose
-- other side sums to 0 (no other side, or red lines cancelling), gives one
-- row carrying its own account with its amounts on the other side (the
-- last part); RowID "DocEntry.DocIt.DocIt", else "DocEntry.DocIt.BDocIt".
