-- SysTag: QX
-- SqlTag: FINVoucherBaseList
-- rights: 2062 | guarded

SELECT TD.PeriodID, TD.DocDate, TD.DocIndex, TD.DocSNum,
       CAST(CAST(TB.DocEntry AS nvarchar(12)) + '.' + CAST(TB.DocIt AS nvarchar(12)) AS nvarchar(40)) AS RowID,
       TD.ObjType, TD.DocEntry, TB.DocIt, TD.BaseType, TD.BaseEntry, TP.[No] AS PeriodNo, TP.PeriodCode,
       TP.PeriodName, MONTH(TD.DocDate) AS DocMonth, DAY(TD.DocDate) AS DocDay, TB.ItNum,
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
       TB.TaxDate, TB.ItDesc, TB.PayDate, CASE WHEN TB.PayMethod IS NULL THEN NULL ELSE (SELECT PM.PayMthDesc FROM T0100044 PM WHERE CAST(PM.PayMethod AS nvarchar(20)) = TB.PayMethod) END
           AS PayMthDesc, TB.PayNum, OA.AcctCode AS OffsettingAcctCode,
       OA.FullName AS OffsettingFullName, TB.OffsettingItDesc, TD.BaseRef, TD.Handler, TD.Ratifier, TD.Checker,
       TD.PurseBearer, TD.Maker, TD.MakeDate,
       TA.AcctType, TA.LevelCode AS AcctLevelCode, (SELECT AcctType FROM T0102010 WHERE 1 = 0) AS OffsAcctType, (SELECT LevelCode FROM T0102010 WHERE 1 = 0) AS OffsLevelCode, TD.DueTag, TD.DocStatus
FROM T0210120 TB
     JOIN T0102010 TA ON TA.AcctID = TB.ItAcctID
     JOIN T0210100 TD ON TD.DocEntry = TB.DocEntry
     LEFT JOIN T0102000 TP ON TP.PeriodID = TD.PeriodID
     LEFT JOIN T0100035 CU ON CU.CurrCode = TB.ItCur
     LEFT JOIN T0102010 OA ON OA.AcctID = TB.OffsettingAcctID
UNION ALL
SELECT TD.PeriodID, TD.DocDate, TD.DocIndex, TD.DocSNum,
       CAST(CAST(TB.DocEntry AS nvarchar(12)) + '.' + CAST(TB.DocIt AS nvarchar(12)) + '.' + CAST(OB.DocIt AS nvarchar(12))
            AS nvarchar(40)),
       TD.ObjType, TD.DocEntry, TB.DocIt, TD.BaseType, TD.BaseEntry, TP.[No], TP.PeriodCode,
       TP.PeriodName, MONTH(TD.DocDate), DAY(TD.DocDate), TB.ItNum,
       BA.AcctCode, BA.AcctName, BA.FullName, BA.DC, OB.ItExExplanation, TB.ItCur,
       ISNULL(CU.CurrName, TB.ItCur), TB.ExchRate,
       CAST(CASE WHEN OB.DocIt = TB.DocIt THEN TB.ItTotalFC ELSE (SELECT CASE WHEN (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END * (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
                - CASE WHEN ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END * ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
         FROM T0210120 X WHERE X.DocEntry = TB.DocEntry AND X.DocIt <> TB.DocIt) END AS numeric(19,6)),
       CAST(CASE WHEN OB.DocIt = TB.DocIt THEN TB.ItCredit WHEN NOT (ISNULL(TB.ItDebit, 0) <> 0) THEN (SELECT CASE WHEN (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.ItDebit ELSE ISNULL(TB.ItCredit, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.ItDebit ELSE ISNULL(TB.ItCredit, 0) END * (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
                - CASE WHEN ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.ItDebit ELSE ISNULL(TB.ItCredit, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.ItDebit ELSE ISNULL(TB.ItCredit, 0) END * ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
         FROM T0210120 X WHERE X.DocEntry = TB.DocEntry AND X.DocIt <> TB.DocIt) END AS numeric(19,6)),
       CAST(CASE WHEN OB.DocIt = TB.DocIt THEN TB.ItCreditFC WHEN NOT (ISNULL(TB.ItDebit, 0) <> 0) THEN (SELECT CASE WHEN (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END * (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
                - CASE WHEN ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END * ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
         FROM T0210120 X WHERE X.DocEntry = TB.DocEntry AND X.DocIt <> TB.DocIt) END AS numeric(19,6)),
       CAST(CASE WHEN OB.DocIt = TB.DocIt THEN TB.ItDebit WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN (SELECT CASE WHEN (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.ItDebit ELSE ISNULL(TB.ItCredit, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.ItDebit ELSE ISNULL(TB.ItCredit, 0) END * (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
                - CASE WHEN ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.ItDebit ELSE ISNULL(TB.ItCredit, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.ItDebit ELSE ISNULL(TB.ItCredit, 0) END * ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
         FROM T0210120 X WHERE X.DocEntry = TB.DocEntry AND X.DocIt <> TB.DocIt) END AS numeric(19,6)),
       CAST(CASE WHEN OB.DocIt = TB.DocIt THEN TB.ItDebitFC WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN (SELECT CASE WHEN (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END * (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
                - CASE WHEN ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END ELSE ROUND(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.ItDebitFC, 0) ELSE ISNULL(TB.ItCreditFC, 0) END * ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 2) END
         FROM T0210120 X WHERE X.DocEntry = TB.DocEntry AND X.DocIt <> TB.DocIt) END AS numeric(19,6)),
       CAST(CASE WHEN OB.DocIt = TB.DocIt THEN CASE WHEN ISNULL(TB.ItCredit, 0) <> 0 THEN TB.Qty END WHEN NOT (ISNULL(TB.ItDebit, 0) <> 0) THEN (SELECT CASE WHEN (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN ISNULL(TB.Qty, 0) ELSE ROUND(ISNULL(TB.Qty, 0) * (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 6) END
                - CASE WHEN ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN ISNULL(TB.Qty, 0) ELSE ROUND(ISNULL(TB.Qty, 0) * ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 6) END
         FROM T0210120 X WHERE X.DocEntry = TB.DocEntry AND X.DocIt <> TB.DocIt) END AS numeric(19,6)),
       CAST(CASE WHEN OB.DocIt = TB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.Qty END WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN (SELECT CASE WHEN (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN ISNULL(TB.Qty, 0) ELSE ROUND(ISNULL(TB.Qty, 0) * (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 6) END
                - CASE WHEN ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN ISNULL(TB.Qty, 0) ELSE ROUND(ISNULL(TB.Qty, 0) * ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 6) END
         FROM T0210120 X WHERE X.DocEntry = TB.DocEntry AND X.DocIt <> TB.DocIt) END AS numeric(19,6)),
       CAST(CASE WHEN OB.DocIt = TB.DocIt THEN TB.Qty ELSE (SELECT CASE WHEN (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN ISNULL(TB.Qty, 0) ELSE ROUND(ISNULL(TB.Qty, 0) * (ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) + CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN OB.ItCredit ELSE OB.ItDebit END) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 6) END
                - CASE WHEN ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END) THEN ISNULL(TB.Qty, 0) ELSE ROUND(ISNULL(TB.Qty, 0) * ISNULL(SUM(CASE WHEN X.DocIt < OB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END END), 0) / SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END), 6) END
         FROM T0210120 X WHERE X.DocEntry = TB.DocEntry AND X.DocIt <> TB.DocIt) END AS numeric(19,6)), TB.UMName,
       CASE WHEN OB.DocIt = TB.DocIt THEN CASE WHEN ISNULL(TB.ItCredit, 0) <> 0 THEN TB.UMName END WHEN NOT (ISNULL(TB.ItDebit, 0) <> 0) THEN TB.UMName END,
       CASE WHEN OB.DocIt = TB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.UMName END WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.UMName END,
       TB.Price,
       CASE WHEN OB.DocIt = TB.DocIt THEN CASE WHEN ISNULL(TB.ItCredit, 0) <> 0 THEN TB.Price END WHEN NOT (ISNULL(TB.ItDebit, 0) <> 0) THEN TB.Price END,
       CASE WHEN OB.DocIt = TB.DocIt THEN CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.Price END WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN TB.Price END,
       CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)), CAST(NULL AS numeric(19,6)),
       ISNULL(CU.DeciDigit, TB.DeciDigit), ISNULL(CU.FormatStr, TB.FormatStr), CAST(NULL AS nvarchar(128)),
       CAST(NULL AS nvarchar(60)), CAST(NULL AS int),
       OB.TaxDate, OB.ItDesc, OB.PayDate,
       CASE WHEN OB.PayMethod IS NULL THEN NULL ELSE (SELECT PM.PayMthDesc FROM T0100044 PM WHERE CAST(PM.PayMethod AS nvarchar(20)) = OB.PayMethod) END,
       OB.PayNum, TA.AcctCode, TA.FullName, TB.ItDesc, TD.BaseRef, TD.Handler, TD.Ratifier, TD.Checker, TD.PurseBearer,
       TD.Maker, TD.MakeDate, (SELECT AcctType FROM T0102010 WHERE 1 = 0), (SELECT LevelCode FROM T0102010 WHERE 1 = 0),
       TA.AcctType, TA.LevelCode, TD.DueTag, TD.DocStatus
FROM T0210120 TB
     JOIN T0102010 TA ON TA.AcctID = TB.ItAcctID
     JOIN T0210100 TD ON TD.DocEntry = TB.DocEntry
     JOIN T0210120 OB ON OB.DocEntry = TB.DocEntry
         AND (OB.DocIt = TB.DocIt OR (CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(OB.ItCredit, 0) ELSE ISNULL(OB.ItDebit, 0) END) <> 0)
     LEFT JOIN T0102010 BA ON BA.AcctID = OB.ItAcctID
     LEFT JOIN T0102000 TP ON TP.PeriodID = TD.PeriodID
     LEFT JOIN T0100035 CU ON CU.CurrCode = TB.ItCur
-- The own row when the line has no amount or its other side adds up to 0,
-- else the rows of the other side (the sum names B's and the header's
-- columns, so it is taken after the joins, for the subtree's lines only).
WHERE CASE WHEN (ISNULL(TB.ItDebit, 0) <> 0 OR ISNULL(TB.ItCredit, 0) <> 0)
                AND ISNULL((SELECT SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(X.ItCredit, 0) ELSE ISNULL(X.ItDebit, 0) END)
                            FROM T0210120 X
                            WHERE X.DocEntry = OB.DocEntry AND X.DocIt <> TB.DocIt AND TD.DocEntry = OB.DocEntry), 0) <> 0
           THEN CASE WHEN OB.DocIt = TB.DocIt THEN 0 ELSE 1 END
           ELSE CASE WHEN OB.DocIt = TB.DocIt THEN 1 ELSE 0 END END = 1
-- Voucher lines of the detailed ledger (read only), one row per line of
-- every voucher, and the offsetting rows of the ledger's offsetting view.
-- The ledger filters the rows by plain columns of this result: the period
-- range (PeriodID), the account subtree (AcctType, AcctLevelCode prefix) or
-- in the offsetting view the subtree of the offsetting account
-- (OffsAcctType, OffsLevelCode prefix), the currency (ItCur), DueTag and
-- DocStatus, ordered by PeriodID, DocDate, DocSNum, DocIndex. Those four
-- lead the columns: a sort of the wide rows reads its keys from the front
-- of each row instead of stepping over the columns before them in every
-- compare (PostgreSQL: about a quarter of the statement at 100 000 rows).
--
-- Lines (the first part): AcctType/AcctLevelCode are the line's account,
-- OffsAcctType/OffsLevelCode are empty; RowID "DocEntry.DocIt".
-- Quantities, unit names and prices count on the side whose base amount is
-- not 0 (DebitQty / CreditQty), as the posting counts them. Price is the
-- line's own (line-currency) unit price. OffsettingAcctCode, -FullName and
-- -ItDesc are the line's stored offsetting account and text.
--
-- Offsetting rows (the second part): for a line A they carry each line B
-- of the same voucher on the other side (B's account, explanation, item
-- text, tax and payment details) with A's movement apportioned over those
-- B lines by their base amounts, A's currency, rate, unit and price, and
-- A's account in OffsAcctType/OffsLevelCode (and OffsettingAcctCode,
-- -FullName, -ItDesc); AcctType/AcctLevelCode stay empty, so the line view
-- never sees them. The amounts stand on B's side (the ledger turns them to
-- A's side). Each share is the difference of the rounded cumulative shares
-- (2 decimals, quantities 6) up to and before its line; the cumulative
-- share of the whole is A's amount itself, so the last B line takes what
-- is left and the rows of one A line add up to A's amounts exactly. A line
-- without an amount, or whose other side adds up to 0 (no other side, or
-- red lines cancelling), gives its own row instead: its own account, its
-- amounts on the other side. RowID "DocEntry.DocIt.BDocIt" (the own row
-- "DocEntry.DocIt.DocIt").
