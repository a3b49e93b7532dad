-- The rows of the check-item general ledger from #TGLItemPeriodBalance
-- (after the name step): the opening at each item's first remaining
-- period, then per period with movement the period row and the
-- year-to-date row, both with the period's closing. RowID: the period
-- row's number times four plus the row kind.
INSERT INTO #TGLItem (RowID, DataType, CurrCode, PeriodID, ItemLevelCode, ItemID, ItemCode, ItemName, FTCode, GroupKey,
    BalanceQty, BalancePrice, DC, Balance, BalanceFC)
SELECT B.RowID * 4 + 1, 1, '@CurrCode', B.PeriodID, B.ItemLevelCode, B.ItemID, B.ItemCode, B.ItemName, B.FTCode, B.GroupKey,
    B.InitBalanceQty, B.InitBalancePrice, B.InitDC, B.InitBalance, B.InitBalanceFC
FROM #TGLItemPeriodBalance B
INNER JOIN (SELECT MIN(RowID) AS FirstRow FROM #TGLItemPeriodBalance GROUP BY GroupKey) F ON F.FirstRow = B.RowID
INSERT INTO #TGLItem (RowID, DataType, CurrCode, PeriodID, ItemLevelCode, ItemID, ItemCode, ItemName, FTCode, GroupKey,
    DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, BalanceQty, BalancePrice, DC, Balance, BalanceFC)
SELECT B.RowID * 4 + 2, 2, '@CurrCode', B.PeriodID, B.ItemLevelCode, B.ItemID, B.ItemCode, B.ItemName, B.FTCode, B.GroupKey,
    B.DebitQty, B.Debit, B.DebitFC, B.CreditQty, B.Credit, B.CreditFC, B.BalanceQty, B.BalancePrice, B.DC, B.Balance, B.BalanceFC
FROM #TGLItemPeriodBalance B WHERE B.Debit IS NOT NULL OR B.Credit IS NOT NULL
INSERT INTO #TGLItem (RowID, DataType, CurrCode, PeriodID, ItemLevelCode, ItemID, ItemCode, ItemName, FTCode, GroupKey,
    DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, BalanceQty, BalancePrice, DC, Balance, BalanceFC)
SELECT B.RowID * 4 + 3, 3, '@CurrCode', B.PeriodID, B.ItemLevelCode, B.ItemID, B.ItemCode, B.ItemName, B.FTCode, B.GroupKey,
    B.YearDebitQty, B.YearDebit, B.YearDebitFC, B.YearCreditQty, B.YearCredit, B.YearCreditFC, B.BalanceQty, B.BalancePrice,
    B.DC, B.Balance, B.BalanceFC
FROM #TGLItemPeriodBalance B WHERE B.Debit IS NOT NULL OR B.Credit IS NOT NULL
