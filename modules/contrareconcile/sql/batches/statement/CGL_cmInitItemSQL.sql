-- rights: 2042
-- The current-account statement's opening figures of one check item of an
-- account subtree before the first period of the range, into
-- #TAcctCBalance: 0 "期初余额" (debit minus credit), 3 "借方累计" and
-- 4 "贷方累计" (the fiscal year's movement before that period), each as
-- base amount, line-currency amount and quantity.
-- Check-item balance rows (T0211008) exist up to the current GL period: a
-- begin period up to it reads its own rows; a later one reads the current
-- period's rows and adds the voucher lines of the current period up to the
-- one before the begin period (not cancelled, drafts only when made by the
-- system; posted only unless unposted ones count), their year part from
-- the fiscal year's first period when that lies after the current period.
-- The client fills the begin period and the posting condition first, then
-- the fragments that carry typed codes: the currency restrictions of the
-- balance rows and of the lines, the account subtree and the check item
-- (ComeGoStatementSql::OpeningParams). A quantity counts on the side whose
-- base amount is not 0.
DECLARE @NowPeriodID int = 0, @YearPeriodID int = 0, @BalancePeriodID int = 0
DECLARE @BI numeric(19,6) = 0, @BIF numeric(19,6) = 0, @BIQ numeric(19,6) = 0,
        @BYD numeric(19,6) = 0, @BYDF numeric(19,6) = 0, @BYDQ numeric(19,6) = 0,
        @BYC numeric(19,6) = 0, @BYCF numeric(19,6) = 0, @BYCQ numeric(19,6) = 0
DECLARE @OD numeric(19,6) = 0, @ODF numeric(19,6) = 0, @ODQ numeric(19,6) = 0,
        @OC numeric(19,6) = 0, @OCF numeric(19,6) = 0, @OCQ numeric(19,6) = 0,
        @YD numeric(19,6) = 0, @YDF numeric(19,6) = 0, @YDQ numeric(19,6) = 0,
        @YC numeric(19,6) = 0, @YCF numeric(19,6) = 0, @YCQ numeric(19,6) = 0
SELECT @YearPeriodID = ISNULL(MAX(PeriodID), 0) FROM T0102000 WHERE PeriodID <= @PeriodID AND [No] = 1
SELECT @NowPeriodID = ISNULL(GLNowPeriodID, 0) FROM T0100000 WHERE DefID = 1
SELECT @BalancePeriodID = CASE WHEN @PeriodID <= @NowPeriodID THEN @PeriodID ELSE @NowPeriodID END
IF object_id('tempdb..#TAcctCBalance') IS NOT NULL DROP TABLE #TAcctCBalance
CREATE TABLE #TAcctCBalance (DataType int NULL, ItemDesc nvarchar(32) NULL, DC nvarchar(8) NULL,
                             Value numeric(19,6) NULL, ValueFC numeric(19,6) NULL, Qty numeric(19,6) NULL)
-- The check item's balance rows: opening and the year's movement before
-- their period.
SELECT @BI = SUM(ISNULL(TB.InitBalance, 0)), @BIF = SUM(ISNULL(TB.InitBalanceFC, 0)),
       @BIQ = SUM(ISNULL(TB.InitBalanceQty, 0)),
       @BYD = SUM(ISNULL(TB.YearDebit, 0) - ISNULL(TB.Debit, 0)),
       @BYDF = SUM(ISNULL(TB.YearDebitFC, 0) - ISNULL(TB.DebitFC, 0)),
       @BYDQ = SUM(ISNULL(TB.YearDebitQty, 0) - ISNULL(TB.DebitQty, 0)),
       @BYC = SUM(ISNULL(TB.YearCredit, 0) - ISNULL(TB.Credit, 0)),
       @BYCF = SUM(ISNULL(TB.YearCreditFC, 0) - ISNULL(TB.CreditFC, 0)),
       @BYCQ = SUM(ISNULL(TB.YearCreditQty, 0) - ISNULL(TB.CreditQty, 0))
FROM T0211008 TB JOIN T0102010 TA ON TA.AcctID = TB.AcctID
WHERE TB.PeriodID = @BalancePeriodID AND TB.DataType = 0 AND @LevelCode @CurrCode @ItemWhere
-- The voucher lines after the balance rows (none when @PeriodID <= @NowPeriodID).
SELECT @OD = SUM(ISNULL(TB.ItDebit, 0)), @ODF = SUM(ISNULL(TB.ItDebitFC, 0)),
       @ODQ = SUM(CASE WHEN ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.Qty, 0) ELSE 0 END),
       @OC = SUM(ISNULL(TB.ItCredit, 0)), @OCF = SUM(ISNULL(TB.ItCreditFC, 0)),
       @OCQ = SUM(CASE WHEN ISNULL(TB.ItCredit, 0) <> 0 THEN ISNULL(TB.Qty, 0) ELSE 0 END),
       @YD = SUM(CASE WHEN TD.PeriodID >= @YearPeriodID THEN ISNULL(TB.ItDebit, 0) ELSE 0 END),
       @YDF = SUM(CASE WHEN TD.PeriodID >= @YearPeriodID THEN ISNULL(TB.ItDebitFC, 0) ELSE 0 END),
       @YDQ = SUM(CASE WHEN TD.PeriodID >= @YearPeriodID AND ISNULL(TB.ItDebit, 0) <> 0 THEN ISNULL(TB.Qty, 0) ELSE 0 END),
       @YC = SUM(CASE WHEN TD.PeriodID >= @YearPeriodID THEN ISNULL(TB.ItCredit, 0) ELSE 0 END),
       @YCF = SUM(CASE WHEN TD.PeriodID >= @YearPeriodID THEN ISNULL(TB.ItCreditFC, 0) ELSE 0 END),
       @YCQ = SUM(CASE WHEN TD.PeriodID >= @YearPeriodID AND ISNULL(TB.ItCredit, 0) <> 0 THEN ISNULL(TB.Qty, 0) ELSE 0 END)
FROM T0210120 TB JOIN T0102010 TA ON TA.AcctID = TB.ItAcctID JOIN T0210100 TD ON TD.DocEntry = TB.DocEntry
WHERE TD.PeriodID >= @NowPeriodID AND TD.PeriodID < @PeriodID AND ISNULL(TD.DocStatus, '') <> 'CA'
  AND (ISNULL(TD.DocStatus, '') <> 'CG' OR TD.AutoTag = 'Y')@DueWhere
  AND @LevelCode @ItCur @ItemWhere
-- The year's movement: the lines from the year's first period when it lies
-- after the balance rows' period, else the balance rows' year part and the
-- lines after it.
INSERT INTO #TAcctCBalance (DataType, ItemDesc, DC, Value, ValueFC, Qty)
SELECT 0, '期初余额', '借', ROUND(ISNULL(@BI, 0) + ISNULL(@OD, 0) - ISNULL(@OC, 0), 6),
       ROUND(ISNULL(@BIF, 0) + ISNULL(@ODF, 0) - ISNULL(@OCF, 0), 6),
       ROUND(ISNULL(@BIQ, 0) + ISNULL(@ODQ, 0) - ISNULL(@OCQ, 0), 6)
UNION ALL
SELECT 3, '借方累计', NULL,
       ROUND(CASE WHEN @YearPeriodID > @NowPeriodID THEN ISNULL(@YD, 0) ELSE ISNULL(@BYD, 0) + ISNULL(@OD, 0) END, 6),
       ROUND(CASE WHEN @YearPeriodID > @NowPeriodID THEN ISNULL(@YDF, 0) ELSE ISNULL(@BYDF, 0) + ISNULL(@ODF, 0) END, 6),
       ROUND(CASE WHEN @YearPeriodID > @NowPeriodID THEN ISNULL(@YDQ, 0) ELSE ISNULL(@BYDQ, 0) + ISNULL(@ODQ, 0) END, 6)
UNION ALL
SELECT 4, '贷方累计', NULL,
       ROUND(CASE WHEN @YearPeriodID > @NowPeriodID THEN ISNULL(@YC, 0) ELSE ISNULL(@BYC, 0) + ISNULL(@OC, 0) END, 6),
       ROUND(CASE WHEN @YearPeriodID > @NowPeriodID THEN ISNULL(@YCF, 0) ELSE ISNULL(@BYCF, 0) + ISNULL(@OCF, 0) END, 6),
       ROUND(CASE WHEN @YearPeriodID > @NowPeriodID THEN ISNULL(@YCQ, 0) ELSE ISNULL(@BYCQ, 0) + ISNULL(@OCQ, 0) END, 6)
