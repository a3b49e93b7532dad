-- rights: 2043
-- The ageing analysis (账龄分析表): per check item of one current account
-- (and per department for employees) the open part of every voucher line
-- and item opening, put into its day bucket by its age up to the server's
-- current date, into the session table #GLComeGoDays (read by
-- QX_FinGLComeGoDays, whose "reads" line lists the tables read here).
--
-- Open part, debit positive: a line whose ItDebit is not 0 is open by
-- ItDebit - ItBalance, any other line by ItBalance - ItCredit (ItBalance
-- and ItBalanceFC hold the cleared part), so a red-ink line (a negative
-- amount) ages on its own side; an opening by InitBalance - CheckValue on
-- the debit side (InitDC "D" or empty), else CheckValue - InitBalance.
-- Fully cleared lines (ComeAndGoTag 1) and lines of cancelled vouchers
-- take no part. Openings are aged from the opening date (the day before
-- the current GL period's first day).
--
-- One SELECT ... INTO groups the open parts per item into #GLComeGoDaysSum
-- (no row per line is written; with numeric keys only, PostgreSQL may read
-- the lines in parallel), leaving out items whose local balance is zero;
-- a second one names the items from their master file into #GLComeGoDays,
-- leaving out the items outside the code range. The shown
-- balances are on the account's side (negated for a credit account) and,
-- for one foreign currency, in that currency; DC is "C" where the shown
-- balance is negative. Then each side's total ("1", "3") and share ("2",
-- "4") row, where the side has items (a shown balance of zero counts on
-- neither side), keyed after the side's greatest item code so that they
-- follow its last item in the list order; the share row carries the
-- total's sums, the form turns them into shares.
--
-- Placeholders (each with a leading "@"), filled by
-- modules/contrareconcile/FinGLComeGoDaysBatch.cpp:
--   ItemID             the item key columns; ItemSums the same cast to their types
--   ItemLine           the key columns of a line or opening (TI.<key> AS <key>)
--   ItemKeys           the key columns of the grouped rows (G.<key> AS <key>)
--   ItemCode, ItemName the code and name of an item; ItemJoin its master file
--   BalanceList        BalanceSUM<i>, BalanceSUMFC<i> per bucket
--   BalanceSUM         the bucket sums of the grouped rows (FDays = i)
--   Amounts            the shown balance columns; ShownBalance the shown balance
--   TOTALSUM           the sums of the bucket columns of #GLComeGoDays
--   CaseDay, InitCaseDay  the bucket of a line (by DocDate) / of an opening
--   ItWhere, InitWhere the line and opening conditions (" AND ...")
--   RangeWhere         the item range on the code (" AND ...")
--   ITEMNULLVALUE      NULL for each key column of a total or share row
--   CurrCode           the display currency (between quotes)
-- Every column of the table is CAST to its type, so it is typed the same
-- on every backend (SQLite types a computed column by its first row) (the per-line values inside the grouping are
-- not: they are summed, never stored); zero sums are stored empty (NULL)
-- as the rows are written.
IF OBJECT_ID('tempdb..#GLComeGoDays') IS NOT NULL DROP TABLE #GLComeGoDays
IF OBJECT_ID('tempdb..#GLComeGoDaysSum') IS NOT NULL DROP TABLE #GLComeGoDaysSum
SELECT @ItemSums, CAST(SUM(U.BalanceSUM) AS numeric(19,6)) AS BalanceSUM,
    CAST(SUM(U.BalanceSUMFC) AS numeric(19,6)) AS BalanceSUMFC, @BalanceSUM
    CAST(NULLIF(SUM(U.DebitSUM), 0) AS numeric(19,6)) AS DebitSUM,
    CAST(NULLIF(SUM(U.DebitSUMFC), 0) AS numeric(19,6)) AS DebitSUMFC,
    CAST(NULLIF(SUM(U.CreditSUM), 0) AS numeric(19,6)) AS CreditSUM,
    CAST(NULLIF(SUM(U.CreditSUMFC), 0) AS numeric(19,6)) AS CreditSUMFC
INTO #GLComeGoDaysSum
FROM (
SELECT @ItemLine, @CaseDay AS FDays,
    CASE WHEN ISNULL(TI.ItDebit, 0) <> 0 THEN TI.ItDebit - ISNULL(TI.ItBalance, 0)
         ELSE ISNULL(TI.ItBalance, 0) - ISNULL(TI.ItCredit, 0) END AS BalanceSUM,
    CASE WHEN ISNULL(TI.ItDebit, 0) <> 0 THEN ISNULL(TI.ItDebitFC, 0) - ISNULL(TI.ItBalanceFC, 0)
         ELSE ISNULL(TI.ItBalanceFC, 0) - ISNULL(TI.ItCreditFC, 0) END AS BalanceSUMFC,
    ISNULL(TI.ItDebit, 0) AS DebitSUM, ISNULL(TI.ItDebitFC, 0) AS DebitSUMFC,
    ISNULL(TI.ItCredit, 0) AS CreditSUM, ISNULL(TI.ItCreditFC, 0) AS CreditSUMFC
FROM T0210120 TI
INNER JOIN T0210100 TD ON TD.DocEntry = TI.DocEntry
INNER JOIN T0102010 TA ON TA.AcctID = TI.ItAcctID
WHERE (TD.DueTag = 1 OR TD.AutoTag = 'Y' OR (ISNULL(TD.AutoTag, '') <> 'Y' AND TD.ApproveTag = 1))
  AND ISNULL(TD.DocStatus, '') <> 'CA' AND ISNULL(TI.ComeAndGoTag, 0) = 0@ItWhere
UNION ALL
SELECT @ItemLine, @InitCaseDay,
    CASE WHEN ISNULL(TI.InitDC, 'D') = 'D' THEN ISNULL(TI.InitBalance, 0) - ISNULL(TI.CheckValue, 0)
         ELSE ISNULL(TI.CheckValue, 0) - ISNULL(TI.InitBalance, 0) END,
    CASE WHEN ISNULL(TI.InitDC, 'D') = 'D' THEN ISNULL(TI.InitBalanceFC, 0) - ISNULL(TI.CheckValueFC, 0)
         ELSE ISNULL(TI.CheckValueFC, 0) - ISNULL(TI.InitBalanceFC, 0) END,
    CASE WHEN ISNULL(TI.InitDC, 'D') = 'D' THEN ISNULL(TI.InitBalance, 0) ELSE 0 END,
    CASE WHEN ISNULL(TI.InitDC, 'D') = 'D' THEN ISNULL(TI.InitBalanceFC, 0) ELSE 0 END,
    CASE WHEN ISNULL(TI.InitDC, 'D') = 'D' THEN 0 ELSE ISNULL(TI.InitBalance, 0) END,
    CASE WHEN ISNULL(TI.InitDC, 'D') = 'D' THEN 0 ELSE ISNULL(TI.InitBalanceFC, 0) END
FROM T0211018 TI
INNER JOIN T0102010 TA ON TA.AcctID = TI.AcctID
WHERE ISNULL(TI.InitBalance, 0) - ISNULL(TI.CheckValue, 0) <> 0@InitWhere
) U
GROUP BY @ItemID
HAVING ROUND(SUM(U.BalanceSUM), 6) <> 0
SELECT CAST(NEWID() AS nvarchar(40)) AS RowID,
    CAST(CASE WHEN ROUND(@ShownBalance, 6) < 0 THEN 'C' ELSE 'D' END AS nvarchar(1)) AS DC,
    @ItemKeys, CAST(@ItemCode AS nvarchar(64)) AS ItemCode, CAST(@ItemName AS nvarchar(128)) AS ItemName,
    CAST(NULL AS int) AS AcctID, CAST('@CurrCode' AS nvarchar(8)) AS CurrCode, @Amounts
    G.DebitSUM, G.DebitSUMFC, G.CreditSUM, G.CreditSUMFC, CAST(NULL AS nvarchar(64)) AS NULLStr
INTO #GLComeGoDays
FROM #GLComeGoDaysSum G
@ItemJoin
WHERE 1 = 1@RangeWhere
DROP TABLE #GLComeGoDaysSum
INSERT INTO #GLComeGoDays (RowID, DC, @ItemID, ItemCode, ItemName, AcctID, CurrCode, BalanceSUM, BalanceSUMFC,
    @BalanceList DebitSUM, DebitSUMFC, CreditSUM, CreditSUMFC, NULLStr)
SELECT CAST(NEWID() AS nvarchar(40)), DC, @ITEMNULLVALUE, ISNULL(MAX(ItemCode), '') + '-1', N'　　合　　计', NULL,
    '@CurrCode', CAST(SUM(BalanceSUM) AS numeric(19,6)), CAST(SUM(BalanceSUMFC) AS numeric(19,6)), @TOTALSUM
    CAST(SUM(DebitSUM) AS numeric(19,6)), CAST(SUM(DebitSUMFC) AS numeric(19,6)),
    CAST(SUM(CreditSUM) AS numeric(19,6)), CAST(SUM(CreditSUMFC) AS numeric(19,6)),
    CASE WHEN DC = 'D' THEN '1' ELSE '3' END
FROM #GLComeGoDays WHERE NULLStr IS NULL AND BalanceSUM <> 0
GROUP BY DC
INSERT INTO #GLComeGoDays (RowID, DC, @ItemID, ItemCode, ItemName, AcctID, CurrCode, BalanceSUM, BalanceSUMFC,
    @BalanceList DebitSUM, DebitSUMFC, CreditSUM, CreditSUMFC, NULLStr)
SELECT CAST(NEWID() AS nvarchar(40)), DC, @ITEMNULLVALUE, ISNULL(MAX(ItemCode), '') + '-2', N'　　占总额％', NULL,
    '@CurrCode', CAST(SUM(BalanceSUM) AS numeric(19,6)), CAST(SUM(BalanceSUMFC) AS numeric(19,6)), @TOTALSUM
    CAST(SUM(DebitSUM) AS numeric(19,6)), CAST(SUM(DebitSUMFC) AS numeric(19,6)),
    CAST(SUM(CreditSUM) AS numeric(19,6)), CAST(SUM(CreditSUMFC) AS numeric(19,6)),
    CASE WHEN DC = 'D' THEN '2' ELSE '4' END
FROM #GLComeGoDays WHERE NULLStr IS NULL AND BalanceSUM <> 0
GROUP BY DC
