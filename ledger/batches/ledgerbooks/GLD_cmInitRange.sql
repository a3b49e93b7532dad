-- rights: 2062
-- The detailed ledger's opening figures of every account of a list at
-- once, each over its own subtree (the accounts whose level code begins
-- with its level code), into #TAcctCBalance: per account the rows 0
-- "期初余额" (debit minus credit), 3 "借方累计" and 4 "贷方累计", each as
-- base amount, line-currency amount and quantity, with the account's AcctID
-- as text in ItemDesc. The figures are those of the one-account batch
-- (GLD_cmInitSQL.sql): the balance row of the begin period (or of the
-- current GL period when the begin period lies after it) plus the vouchers
-- from the current period up to the one before the begin period, their year
-- part from the fiscal year's first period when that lies after the current
-- period. The client fills the begin period, the currency restrictions of
-- the balance rows and of the lines, the accounts' ids (whole numbers) and
-- the posting condition (bookbase::Fill, gldetailed::RangeOpeningParams).
-- An account's subtree is matched as the level codes whose first LEN(code)
-- characters equal its code: level codes are digits and dots (the type,
-- then each level's zero-filled number, each ending in '.'), so this is the
-- prefix LIKE of the one-account batch without its case-folding pattern
-- match per pair of accounts (on PostgreSQL a lower-casing through ICU of
-- both texts for every pair). The pairs (L: AcctID, SubID) are found by
-- cutting the chart's codes at the few lengths the listed codes have (D)
-- and joining the listed accounts to those prefixes by equality, a hash or
-- merge join over the chart instead of a compare of every account with
-- every listed one (PostgreSQL, 300 listed of 1 500: 287 ms -> 13 ms); for
-- such codes an equal prefix has the listed code's length, so each pair
-- comes once. The pairs are a derived table of their own, so SQLite reads
-- them first and then the balance rows and lines by account (AcctPairs,
-- one text for both reads: GLDetailedBatches.cpp).
DECLARE @NowPeriodID int = 0, @YearPeriodID int = 0, @BalancePeriodID int = 0
SELECT @YearPeriodID = ISNULL(MAX(PeriodID), 0) FROM T0102000 WHERE PeriodID <= @PeriodID AND [No] = 1
SELECT @NowPeriodID = ISNULL(GLNowPeriodID, 0) FROM T0100000 WHERE DefID = 1
SELECT @BalancePeriodID = CASE WHEN @PeriodID <= @NowPeriodID THEN @PeriodID ELSE @NowPeriodID END
IF object_id('tempdb..#TAcctCBalance') IS NOT NULL DROP TABLE #TAcctCBalance
IF object_id('tempdb..#TGLDRangeBalance') IS NOT NULL DROP TABLE #TGLDRangeBalance
IF object_id('tempdb..#TGLDRangeMoves') IS NOT NULL DROP TABLE #TGLDRangeMoves
CREATE TABLE #TAcctCBalance (DataType int NULL, ItemDesc nvarchar(32) NULL, DC nvarchar(8) NULL,
                             Value numeric(19,6) NULL, ValueFC numeric(19,6) NULL, Qty numeric(19,6) NULL)
CREATE TABLE #TGLDRangeBalance (AcctID int NOT NULL,
                                BI numeric(19,6) NULL, BIF numeric(19,6) NULL, BIQ numeric(19,6) NULL,
                                BYD numeric(19,6) NULL, BYDF numeric(19,6) NULL, BYDQ numeric(19,6) NULL,
                                BYC numeric(19,6) NULL, BYCF numeric(19,6) NULL, BYCQ numeric(19,6) NULL)
CREATE TABLE #TGLDRangeMoves (AcctID int NOT NULL,
                              OD numeric(19,6) NULL, ODF numeric(19,6) NULL, ODQ numeric(19,6) NULL,
                              OC numeric(19,6) NULL, OCF numeric(19,6) NULL, OCQ numeric(19,6) NULL,
                              YD numeric(19,6) NULL, YDF numeric(19,6) NULL, YDQ numeric(19,6) NULL,
                              YC numeric(19,6) NULL, YCF numeric(19,6) NULL, YCQ numeric(19,6) NULL)
-- The balance rows: opening and the year's movement before their period.
INSERT INTO #TGLDRangeBalance (AcctID, BI, BIF, BIQ, BYD, BYDF, BYDQ, BYC, BYCF, BYCQ)
SELECT L.AcctID, SUM(ISNULL(TB.InitBalance, 0)), SUM(ISNULL(TB.InitBalanceFC, 0)), SUM(ISNULL(TB.InitBalanceQty, 0)),
       SUM(ISNULL(TB.YearDebit, 0) - ISNULL(TB.Debit, 0)), SUM(ISNULL(TB.YearDebitFC, 0) - ISNULL(TB.DebitFC, 0)),
       SUM(ISNULL(TB.YearDebitQty, 0) - ISNULL(TB.DebitQty, 0)),
       SUM(ISNULL(TB.YearCredit, 0) - ISNULL(TB.Credit, 0)), SUM(ISNULL(TB.YearCreditFC, 0) - ISNULL(TB.CreditFC, 0)),
       SUM(ISNULL(TB.YearCreditQty, 0) - ISNULL(TB.CreditQty, 0))
FROM @AcctPairs L
     JOIN T0211007 TB ON TB.AcctID = L.SubID
WHERE TB.PeriodID = @BalancePeriodID AND TB.DataType = 0 @CurrCode
GROUP BY L.AcctID
-- The vouchers after the balance rows (none when the begin period is not
-- after the current one);
-- a quantity counts on the side whose base amount is not 0.
INSERT INTO #TGLDRangeMoves (AcctID, OD, ODF, ODQ, OC, OCF, OCQ, YD, YDF, YDQ, YC, YCF, YCQ)
SELECT L.AcctID, SUM(ISNULL(TB.ItDebit, 0)), SUM(ISNULL(TB.ItDebitFC, 0)),
       SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.Qty, 0) ELSE 0 END),
       SUM(ISNULL(TB.ItCredit, 0)), SUM(ISNULL(TB.ItCreditFC, 0)),
       SUM(CASE WHEN ISNULL(TB.ItCredit, 0) <> 0 THEN ISNULL(TB.Qty, 0) ELSE 0 END),
       SUM(CASE WHEN TD.PeriodID >= @YearPeriodID THEN ISNULL(TB.ItDebit, 0) ELSE 0 END),
       SUM(CASE WHEN TD.PeriodID >= @YearPeriodID THEN ISNULL(TB.ItDebitFC, 0) ELSE 0 END),
       SUM(CASE WHEN TD.PeriodID >= @YearPeriodID AND ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.Qty, 0) ELSE 0 END),
       SUM(CASE WHEN TD.PeriodID >= @YearPeriodID THEN ISNULL(TB.ItCredit, 0) ELSE 0 END),
       SUM(CASE WHEN TD.PeriodID >= @YearPeriodID THEN ISNULL(TB.ItCreditFC, 0) ELSE 0 END),
       SUM(CASE WHEN TD.PeriodID >= @YearPeriodID AND ISNULL(TB.ItCredit, 0) <> 0 THEN ISNULL(TB.Qty, 0) ELSE 0 END)
FROM @AcctPairs L
     JOIN T0210120 TB ON TB.ItAcctID = L.SubID
     JOIN T0210100 TD ON TD.DocEntry = TB.DocEntry
WHERE TD.PeriodID >= @NowPeriodID AND TD.PeriodID < @PeriodID
  AND ISNULL(TD.DocStatus, '') <> 'CA'@DueWhere @ItCur
GROUP BY L.AcctID
-- Per account the three rows; the year's movement from the vouchers alone
-- when the year starts after the balance rows' period (YearRows: the rows
-- 3 and 4 from one text, one per side).
INSERT INTO #TAcctCBalance (DataType, ItemDesc, DC, Value, ValueFC, Qty)
SELECT 0, CAST(L.AcctID AS nvarchar(32)), '借', ROUND(ISNULL(B.BI, 0) + ISNULL(M.OD, 0) - ISNULL(M.OC, 0), 6),
       ROUND(ISNULL(B.BIF, 0) + ISNULL(M.ODF, 0) - ISNULL(M.OCF, 0), 6),
       ROUND(ISNULL(B.BIQ, 0) + ISNULL(M.ODQ, 0) - ISNULL(M.OCQ, 0), 6)
FROM T0102010 L
     LEFT JOIN #TGLDRangeBalance B ON B.AcctID = L.AcctID
     LEFT JOIN #TGLDRangeMoves M ON M.AcctID = L.AcctID
WHERE L.AcctID IN (@AcctIDs)
@YearRows
DROP TABLE #TGLDRangeBalance
DROP TABLE #TGLDRangeMoves
