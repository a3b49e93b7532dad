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
-- Lines of fully cleared lines (ComeAndGoTag 1) and of cancelled vouchers
-- take no part. Openings are aged from the opening date (the day before the
-- current GL period's first day).
--
-- Placeholders (each with a leading "@"), filled in this order by
-- modules/contrareconcile/FinGLComeGoDaysBatch.cpp:
--   ItemDefs          the item key columns with their types
--   ItemID            the item key columns
--   ItemLine          the key columns of a line or opening (TI.)
--   BalanceDefs       BalanceSUM<i>, BalanceSUMFC<i> with types, per bucket
--   BalanceList       BalanceSUM<i>, BalanceSUMFC<i>, per bucket
--   BalanceSUM        the bucket sums over #GLComeGoDaysOpen (FDays = i)
--   TOTALSUM          the sums of the bucket columns of #GLComeGoDays
--   CaseDay           the bucket of a line (by the header's DocDate)
--   InitCaseDay       the bucket of an opening (by the opening date)
--   ItWhere           the line condition (" AND ...")
--   InitWhere         the opening condition (" AND ...")
--   UpdateItemValue   the UPDATE of ItemCode and ItemName
--   UpdateBalanceDC   the negation for a credit account, or nothing
--   DeleteItemSQL     the clean-up: foreign balances, item range
--   ITEMNULLVALUE     NULL for each key column of a total or share row
--   CurrCode          the display currency (between quotes)
-- Every computed column is CAST to its type, so a session table made from
-- it is typed the same on every backend; zero sums are stored empty (NULL)
-- as the rows are written.
IF OBJECT_ID('tempdb..#GLComeGoDays') IS NOT NULL DROP TABLE #GLComeGoDays
IF OBJECT_ID('tempdb..#GLComeGoDaysOpen') IS NOT NULL DROP TABLE #GLComeGoDaysOpen
CREATE TABLE #GLComeGoDaysOpen (@ItemDefs, FDays int NULL, BalanceSUM numeric(19,6) NULL,
    BalanceSUMFC numeric(19,6) NULL, DebitSUM numeric(19,6) NULL, DebitSUMFC numeric(19,6) NULL,
    CreditSUM numeric(19,6) NULL, CreditSUMFC numeric(19,6) NULL)
INSERT INTO #GLComeGoDaysOpen (@ItemID, FDays, BalanceSUM, BalanceSUMFC, DebitSUM, DebitSUMFC, CreditSUM, CreditSUMFC)
SELECT @ItemLine, CAST(@CaseDay AS int),
    CAST(CASE WHEN ISNULL(TI.ItDebit, 0) <> 0 THEN TI.ItDebit - ISNULL(TI.ItBalance, 0)
         ELSE ISNULL(TI.ItBalance, 0) - ISNULL(TI.ItCredit, 0) END AS numeric(19,6)),
    CAST(CASE WHEN ISNULL(TI.ItDebit, 0) <> 0 THEN ISNULL(TI.ItDebitFC, 0) - ISNULL(TI.ItBalanceFC, 0)
         ELSE ISNULL(TI.ItBalanceFC, 0) - ISNULL(TI.ItCreditFC, 0) END AS numeric(19,6)),
    CAST(ISNULL(TI.ItDebit, 0) AS numeric(19,6)), CAST(ISNULL(TI.ItDebitFC, 0) AS numeric(19,6)),
    CAST(ISNULL(TI.ItCredit, 0) AS numeric(19,6)), CAST(ISNULL(TI.ItCreditFC, 0) AS numeric(19,6))
FROM T0210120 TI
INNER JOIN T0210100 TD ON TD.DocEntry = TI.DocEntry
INNER JOIN T0102010 TA ON TA.AcctID = TI.ItAcctID
WHERE (TD.DueTag = 1 OR TD.AutoTag = 'Y' OR (ISNULL(TD.AutoTag, '') <> 'Y' AND TD.ApproveTag = 1))
  AND ISNULL(TD.DocStatus, '') <> 'CA' AND ISNULL(TI.ComeAndGoTag, 0) = 0@ItWhere
INSERT INTO #GLComeGoDaysOpen (@ItemID, FDays, BalanceSUM, BalanceSUMFC, DebitSUM, DebitSUMFC, CreditSUM, CreditSUMFC)
SELECT @ItemLine, CAST(@InitCaseDay AS int),
    CAST(CASE WHEN ISNULL(TI.InitDC, 'D') = 'D' THEN ISNULL(TI.InitBalance, 0) - ISNULL(TI.CheckValue, 0)
         ELSE ISNULL(TI.CheckValue, 0) - ISNULL(TI.InitBalance, 0) END AS numeric(19,6)),
    CAST(CASE WHEN ISNULL(TI.InitDC, 'D') = 'D' THEN ISNULL(TI.InitBalanceFC, 0) - ISNULL(TI.CheckValueFC, 0)
         ELSE ISNULL(TI.CheckValueFC, 0) - ISNULL(TI.InitBalanceFC, 0) END AS numeric(19,6)),
    CAST(CASE WHEN ISNULL(TI.InitDC, 'D') = 'D' THEN ISNULL(TI.InitBalance, 0) ELSE 0 END AS numeric(19,6)),
    CAST(CASE WHEN ISNULL(TI.InitDC, 'D') = 'D' THEN ISNULL(TI.InitBalanceFC, 0) ELSE 0 END AS numeric(19,6)),
    CAST(CASE WHEN ISNULL(TI.InitDC, 'D') = 'D' THEN 0 ELSE ISNULL(TI.InitBalance, 0) END AS numeric(19,6)),
    CAST(CASE WHEN ISNULL(TI.InitDC, 'D') = 'D' THEN 0 ELSE ISNULL(TI.InitBalanceFC, 0) END AS numeric(19,6))
FROM T0211018 TI
INNER JOIN T0102010 TA ON TA.AcctID = TI.AcctID
WHERE ISNULL(TI.InitBalance, 0) - ISNULL(TI.CheckValue, 0) <> 0@InitWhere
CREATE TABLE #GLComeGoDays (RowID nvarchar(40) NULL, DC nvarchar(1) NULL, @ItemDefs, ItemCode nvarchar(64) NULL,
    ItemName nvarchar(128) NULL, AcctID int NULL, CurrCode nvarchar(8) NULL, BalanceSUM numeric(19,6) NULL,
    BalanceSUMFC numeric(19,6) NULL, @BalanceDefs DebitSUM numeric(19,6) NULL, DebitSUMFC numeric(19,6) NULL,
    CreditSUM numeric(19,6) NULL, CreditSUMFC numeric(19,6) NULL, NULLStr nvarchar(64) NULL)
INSERT INTO #GLComeGoDays (RowID, DC, @ItemID, AcctID, CurrCode, BalanceSUM, BalanceSUMFC, @BalanceList
    DebitSUM, DebitSUMFC, CreditSUM, CreditSUMFC, NULLStr)
SELECT CAST(NEWID() AS nvarchar(40)), 'D', @ItemID, NULL, '@CurrCode', CAST(SUM(BalanceSUM) AS numeric(19,6)),
    CAST(SUM(BalanceSUMFC) AS numeric(19,6)), @BalanceSUM CAST(NULLIF(SUM(DebitSUM), 0) AS numeric(19,6)),
    CAST(NULLIF(SUM(DebitSUMFC), 0) AS numeric(19,6)), CAST(NULLIF(SUM(CreditSUM), 0) AS numeric(19,6)),
    CAST(NULLIF(SUM(CreditSUMFC), 0) AS numeric(19,6)), NULL
FROM #GLComeGoDaysOpen
GROUP BY @ItemID
DROP TABLE #GLComeGoDaysOpen
@UpdateItemValue
@UpdateBalanceDC
DELETE FROM #GLComeGoDays WHERE ISNULL(BalanceSUM, 0) = 0
@DeleteItemSQL
UPDATE #GLComeGoDays SET DC = 'C' WHERE BalanceSUM < 0
-- The total ("1") and share ("2") rows of each side, when the side has
-- rows: keyed after the side's greatest item code, so they follow its
-- last item in the list order. The share row carries the total's sums;
-- the form turns them into shares.
INSERT INTO #GLComeGoDays (RowID, DC, @ItemID, ItemCode, ItemName, AcctID, CurrCode, BalanceSUM, BalanceSUMFC,
    @BalanceList DebitSUM, DebitSUMFC, CreditSUM, CreditSUMFC, NULLStr)
SELECT CAST(NEWID() AS nvarchar(40)), 'D', @ITEMNULLVALUE, ISNULL(MAX(ItemCode), '') + '-1', N'　　合　　计', NULL,
    '@CurrCode', CAST(SUM(BalanceSUM) AS numeric(19,6)), CAST(SUM(BalanceSUMFC) AS numeric(19,6)), @TOTALSUM
    CAST(SUM(DebitSUM) AS numeric(19,6)), CAST(SUM(DebitSUMFC) AS numeric(19,6)),
    CAST(SUM(CreditSUM) AS numeric(19,6)), CAST(SUM(CreditSUMFC) AS numeric(19,6)), '1'
FROM #GLComeGoDays WHERE BalanceSUM > 0 AND NULLStr IS NULL
HAVING COUNT(*) > 0
INSERT INTO #GLComeGoDays (RowID, DC, @ItemID, ItemCode, ItemName, AcctID, CurrCode, BalanceSUM, BalanceSUMFC,
    @BalanceList DebitSUM, DebitSUMFC, CreditSUM, CreditSUMFC, NULLStr)
SELECT CAST(NEWID() AS nvarchar(40)), 'D', @ITEMNULLVALUE, ISNULL(MAX(ItemCode), '') + '-2', N'　　占总额％', NULL,
    '@CurrCode', CAST(SUM(BalanceSUM) AS numeric(19,6)), CAST(SUM(BalanceSUMFC) AS numeric(19,6)), @TOTALSUM
    CAST(SUM(DebitSUM) AS numeric(19,6)), CAST(SUM(DebitSUMFC) AS numeric(19,6)),
    CAST(SUM(CreditSUM) AS numeric(19,6)), CAST(SUM(CreditSUMFC) AS numeric(19,6)), '2'
FROM #GLComeGoDays WHERE BalanceSUM > 0 AND NULLStr IS NULL
HAVING COUNT(*) > 0
INSERT INTO #GLComeGoDays (RowID, DC, @ItemID, ItemCode, ItemName, AcctID, CurrCode, BalanceSUM, BalanceSUMFC,
    @BalanceList DebitSUM, DebitSUMFC, CreditSUM, CreditSUMFC, NULLStr)
SELECT CAST(NEWID() AS nvarchar(40)), 'C', @ITEMNULLVALUE, ISNULL(MAX(ItemCode), '') + '-1', N'　　合　　计', NULL,
    '@CurrCode', CAST(SUM(BalanceSUM) AS numeric(19,6)), CAST(SUM(BalanceSUMFC) AS numeric(19,6)), @TOTALSUM
    CAST(SUM(DebitSUM) AS numeric(19,6)), CAST(SUM(DebitSUMFC) AS numeric(19,6)),
    CAST(SUM(CreditSUM) AS numeric(19,6)), CAST(SUM(CreditSUMFC) AS numeric(19,6)), '3'
FROM #GLComeGoDays WHERE BalanceSUM < 0 AND NULLStr IS NULL
HAVING COUNT(*) > 0
INSERT INTO #GLComeGoDays (RowID, DC, @ItemID, ItemCode, ItemName, AcctID, CurrCode, BalanceSUM, BalanceSUMFC,
    @BalanceList DebitSUM, DebitSUMFC, CreditSUM, CreditSUMFC, NULLStr)
SELECT CAST(NEWID() AS nvarchar(40)), 'C', @ITEMNULLVALUE, ISNULL(MAX(ItemCode), '') + '-2', N'　　占总额％', NULL,
    '@CurrCode', CAST(SUM(BalanceSUM) AS numeric(19,6)), CAST(SUM(BalanceSUMFC) AS numeric(19,6)), @TOTALSUM
    CAST(SUM(DebitSUM) AS numeric(19,6)), CAST(SUM(DebitSUMFC) AS numeric(19,6)),
    CAST(SUM(CreditSUM) AS numeric(19,6)), CAST(SUM(CreditSUMFC) AS numeric(19,6)), '4'
FROM #GLComeGoDays WHERE BalanceSUM < 0 AND NULLStr IS NULL
HAVING COUNT(*) > 0
