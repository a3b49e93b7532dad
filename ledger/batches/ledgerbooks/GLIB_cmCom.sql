-- The balances per group of the check-item balance table and of the
-- check-item detailed ledger, from the source rows of #TAcctItemSource
-- (keys filled) into #TGLItemBalance, which this batch creates first.
-- Every row is written once in its shown form: the directions (the sign
-- of the base amount decides, amounts and quantities absolute), every zero
-- as empty (the closing's split columns only in the balance table), the
-- prices (@InitBalancePrice, @BalancePrice: from the signed amounts; their
-- absolute value does not depend on the direction; a zero price empty) and
-- the code keys kept before the name step (ItemKey, StatKey). The id-keyed
-- types take their codes and names from their master rows in the group
-- rows (@GroupNameJoins) and the collecting rows from the group rows they
-- sum (@CollectedNames); the others in the name step after.
-- Group rows: one per group key, numbered in key order, the sums of the
-- source rows (each rounded once, in the inner query: the numbering there
-- takes the grouping's order), the closing as opening + debit - credit of
-- those sums (the amounts have six decimals, so the sums are exact), the
-- opening and closing split by the sign of the base amount. Rows without
-- debit, credit and closing go; the option filters act on the group rows,
-- or, when only the collecting rows are shown, on those (so the rows shown
-- add up to the total).
INSERT INTO #TGLItemBalance (RowID, IndexNo, DataType, CurrCode, AcctID, ItemID, ItemCode, ItemName, FTCode, StatID,
    StatCode, StatName, ItemKey, StatKey, InitBalanceQty, InitBalancePrice, InitDC, InitBalance, InitBalanceFC,
    InitDebit, InitDebitFC, InitCredit, InitCreditFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC,
    YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, BalancePrice, DC,
    Balance, BalanceFC, BalanceDebit, BalanceDebitFC, BalanceCredit, BalanceCreditFC)
SELECT RowNo, 0, 0, '@CurrCode', @NamedGroupItem @SelectGroupKeys
    @ShownFromGroupSums
FROM (SELECT @GroupItem, ROW_NUMBER() OVER (ORDER BY @GroupItem) AS RowNo,
        ROUND(SUM(InitBalanceQty), 6) AS InitBalanceQty, ROUND(SUM(InitBalance), 6) AS InitBalance,
        ROUND(SUM(InitBalanceFC), 6) AS InitBalanceFC,
        ROUND(SUM(DebitQty), 6) AS DebitQty, ROUND(SUM(Debit), 6) AS Debit, ROUND(SUM(DebitFC), 6) AS DebitFC,
        ROUND(SUM(CreditQty), 6) AS CreditQty, ROUND(SUM(Credit), 6) AS Credit, ROUND(SUM(CreditFC), 6) AS CreditFC,
        ROUND(SUM(YearDebitQty), 6) AS YearDebitQty, ROUND(SUM(YearDebit), 6) AS YearDebit,
        ROUND(SUM(YearDebitFC), 6) AS YearDebitFC, ROUND(SUM(YearCreditQty), 6) AS YearCreditQty,
        ROUND(SUM(YearCredit), 6) AS YearCredit, ROUND(SUM(YearCreditFC), 6) AS YearCreditFC,
        ROUND(ISNULL(SUM(InitBalanceQty), 0) + ISNULL(SUM(DebitQty), 0) - ISNULL(SUM(CreditQty), 0), 6) AS BalanceQty,
        ROUND(ISNULL(SUM(InitBalance), 0) + ISNULL(SUM(Debit), 0) - ISNULL(SUM(Credit), 0), 6) AS Balance,
        ROUND(ISNULL(SUM(InitBalanceFC), 0) + ISNULL(SUM(DebitFC), 0) - ISNULL(SUM(CreditFC), 0), 6) AS BalanceFC
    FROM #TAcctItemSource
    GROUP BY @GroupItem) G@GroupNameJoins
DELETE FROM #TGLItemBalance WHERE ISNULL(Debit, 0) = 0 AND ISNULL(Credit, 0) = 0 AND ISNULL(Balance, 0) = 0
DELETE FROM #TGLItemBalance WHERE @HideDetailTag = 0
    AND ((@BeingTag = 1 AND ISNULL(Debit, 0) = 0 AND ISNULL(Credit, 0) = 0)
        OR (@BeingBalanceTag = 1 AND ISNULL(Balance, 0) = 0)
        OR (@IsNotDebit = 1 AND DC = 'D') OR (@IsNotCredit = 1 AND DC = 'C'))
-- Collecting rows: one per collecting key over the group rows (their
-- signed amounts again from the directions, the closing as opening + debit
-- - credit of the sums).
INSERT INTO #TGLItemBalance (RowID, IndexNo, DataType, CurrCode, AcctID, ItemID, ItemCode, ItemName, FTCode, StatID,
    StatCode, StatName, ItemKey, StatKey, InitBalanceQty, InitBalancePrice, InitDC, InitBalance, InitBalanceFC,
    InitDebit, InitDebitFC, InitCredit, InitCreditFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC,
    YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, BalancePrice, DC,
    Balance, BalanceFC, BalanceDebit, BalanceDebitFC, BalanceCredit, BalanceCreditFC)
SELECT 0 - RowNo, 0, 1, '@CurrCode', @NamedCollectItem @SelectCollectKeys
    @ShownFromSums
FROM (SELECT @CollectItem, ROW_NUMBER() OVER (ORDER BY @CollectItem) AS RowNo@CollectedNames,
@SignedSums
    FROM #TGLItemBalance
    WHERE DataType = 0 AND @CollectTag = 1
    GROUP BY @CollectItem) S
DELETE FROM #TGLItemBalance WHERE @HideDetailTag = 1 AND DataType = 1
    AND ((@BeingTag = 1 AND ISNULL(Debit, 0) = 0 AND ISNULL(Credit, 0) = 0)
        OR (@BeingBalanceTag = 1 AND ISNULL(Balance, 0) = 0)
        OR (@IsNotDebit = 1 AND DC = 'D') OR (@IsNotCredit = 1 AND DC = 'C'))
-- The total: the group rows that are left, or the collecting rows left
-- when only those are shown.
INSERT INTO #TGLItemBalance (RowID, IndexNo, DataType, CurrCode, InitBalanceQty, InitBalancePrice, InitDC,
    InitBalance, InitBalanceFC, InitDebit, InitDebitFC, InitCredit, InitCreditFC, DebitQty, Debit, DebitFC, CreditQty,
    Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty,
    BalancePrice, DC, Balance, BalanceFC, BalanceDebit, BalanceDebitFC, BalanceCredit, BalanceCreditFC)
SELECT 0, -1, -10, '@CurrCode',
    @ShownFromSums
FROM (SELECT
@SignedSums
    FROM #TGLItemBalance
    WHERE DataType = CASE WHEN @HideDetailTag = 1 AND @CollectTag = 1 THEN 1 ELSE 0 END
    HAVING COUNT(*) > 0) S
DELETE FROM #TGLItemBalance WHERE @HideDetailTag = 1 AND @CollectTag = 1 AND DataType = 0
IF OBJECT_ID('tempdb..#TAcctItemSource') IS NOT NULL DROP TABLE #TAcctItemSource
