-- The account daily report's own step in the balance batch, run on the
-- posting rows of #TGLBalancePost (periods BeginPeriod..EndPeriod, each in
-- its real currency, DebitCount/CreditCount still NULL) before the empty
-- leaf rows and the roll-up. One pass over the voucher lines of the range
-- (not cancelled, @DocWhere: the account range and, without "包含未登帐凭证",
-- posted vouchers only) sums per period, line account and line currency:
--   the debit and credit lines dated BeginDate..EndDate (a line counts on
--   the side whose amount is not 0);
--   the vouchers of the begin period dated before BeginDate (B…);
--   the vouchers of the end period dated after EndDate (A…);
-- the quantity of a line counting on the side whose amount is not 0.
-- A date is "before BeginDate" below BeginDate and "after EndDate" from the
-- day after EndDate on (DayAfterEnd), so a time of day never matters.
-- Then, on the row of the same period, account and currency: the counts;
-- the opening moved forward and the movements reduced by the B sums; the
-- movements, the year sums and the closing reduced by the A sums. Closed periods hold
-- posted vouchers only, so the voucher condition is the one the balance
-- rows were made with in every period.
IF OBJECT_ID('tempdb..#TDayDocSum') IS NOT NULL DROP TABLE #TDayDocSum
CREATE TABLE #TDayDocSum (PeriodID int NOT NULL, AcctID int NOT NULL, CurrCode nvarchar(8) NOT NULL,
    DebitCount int NULL, CreditCount int NULL,
    BDebitQty numeric(19,6) NULL, BDebit numeric(19,6) NULL, BDebitFC numeric(19,6) NULL,
    BCreditQty numeric(19,6) NULL, BCredit numeric(19,6) NULL, BCreditFC numeric(19,6) NULL,
    ADebitQty numeric(19,6) NULL, ADebit numeric(19,6) NULL, ADebitFC numeric(19,6) NULL,
    ACreditQty numeric(19,6) NULL, ACredit numeric(19,6) NULL, ACreditFC numeric(19,6) NULL)
INSERT INTO #TDayDocSum (PeriodID, AcctID, CurrCode, DebitCount, CreditCount, BDebitQty, BDebit, BDebitFC, BCreditQty,
    BCredit, BCreditFC, ADebitQty, ADebit, ADebitFC, ACreditQty, ACredit, ACreditFC)
SELECT TV.PeriodID, L.ItAcctID, L.ItCur,
    SUM(CASE WHEN TV.DocDate >= '@BeginDate' AND TV.DocDate < '@DayAfterEnd' AND ISNULL(L.ItDebit, 0) <> 0 THEN 1 ELSE 0 END),
    SUM(CASE WHEN TV.DocDate >= '@BeginDate' AND TV.DocDate < '@DayAfterEnd' AND ISNULL(L.ItCredit, 0) <> 0 THEN 1 ELSE 0 END),
    ROUND(SUM(CASE WHEN TV.PeriodID = @BeginPeriod AND TV.DocDate < '@BeginDate' AND ISNULL(L.ItDebit, 0) <> 0
        THEN ISNULL(L.Qty, 0) ELSE 0 END), 6),
    ROUND(SUM(CASE WHEN TV.PeriodID = @BeginPeriod AND TV.DocDate < '@BeginDate' THEN ISNULL(L.ItDebit, 0) ELSE 0 END), 6),
    ROUND(SUM(CASE WHEN TV.PeriodID = @BeginPeriod AND TV.DocDate < '@BeginDate' THEN ISNULL(L.ItDebitFC, 0) ELSE 0 END), 6),
    ROUND(SUM(CASE WHEN TV.PeriodID = @BeginPeriod AND TV.DocDate < '@BeginDate' AND ISNULL(L.ItCredit, 0) <> 0
        THEN ISNULL(L.Qty, 0) ELSE 0 END), 6),
    ROUND(SUM(CASE WHEN TV.PeriodID = @BeginPeriod AND TV.DocDate < '@BeginDate' THEN ISNULL(L.ItCredit, 0) ELSE 0 END), 6),
    ROUND(SUM(CASE WHEN TV.PeriodID = @BeginPeriod AND TV.DocDate < '@BeginDate' THEN ISNULL(L.ItCreditFC, 0) ELSE 0 END), 6),
    ROUND(SUM(CASE WHEN TV.PeriodID = @EndPeriod AND TV.DocDate >= '@DayAfterEnd' AND ISNULL(L.ItDebit, 0) <> 0
        THEN ISNULL(L.Qty, 0) ELSE 0 END), 6),
    ROUND(SUM(CASE WHEN TV.PeriodID = @EndPeriod AND TV.DocDate >= '@DayAfterEnd' THEN ISNULL(L.ItDebit, 0) ELSE 0 END), 6),
    ROUND(SUM(CASE WHEN TV.PeriodID = @EndPeriod AND TV.DocDate >= '@DayAfterEnd' THEN ISNULL(L.ItDebitFC, 0) ELSE 0 END), 6),
    ROUND(SUM(CASE WHEN TV.PeriodID = @EndPeriod AND TV.DocDate >= '@DayAfterEnd' AND ISNULL(L.ItCredit, 0) <> 0
        THEN ISNULL(L.Qty, 0) ELSE 0 END), 6),
    ROUND(SUM(CASE WHEN TV.PeriodID = @EndPeriod AND TV.DocDate >= '@DayAfterEnd' THEN ISNULL(L.ItCredit, 0) ELSE 0 END), 6),
    ROUND(SUM(CASE WHEN TV.PeriodID = @EndPeriod AND TV.DocDate >= '@DayAfterEnd' THEN ISNULL(L.ItCreditFC, 0) ELSE 0 END), 6)
FROM T0210120 L INNER JOIN T0210100 TV ON TV.DocEntry = L.DocEntry
INNER JOIN T0102010 TA ON TA.AcctID = L.ItAcctID
WHERE ISNULL(TV.DocStatus, '') <> 'CA' AND TV.PeriodID >= @BeginPeriod AND TV.PeriodID <= @EndPeriod @DocWhere
GROUP BY TV.PeriodID, L.ItAcctID, L.ItCur
CREATE INDEX IX_TDayDocSum ON #TDayDocSum (PeriodID, AcctID, CurrCode)
UPDATE P SET DebitCount = S.DebitCount, CreditCount = S.CreditCount,
    InitBalanceQty = ROUND(ISNULL(P.InitBalanceQty, 0) + S.BDebitQty - S.BCreditQty, 6),
    InitBalance = ROUND(ISNULL(P.InitBalance, 0) + S.BDebit - S.BCredit, 6),
    InitBalanceFC = ROUND(ISNULL(P.InitBalanceFC, 0) + S.BDebitFC - S.BCreditFC, 6),
    DebitQty = ROUND(ISNULL(P.DebitQty, 0) - S.BDebitQty - S.ADebitQty, 6),
    Debit = ROUND(ISNULL(P.Debit, 0) - S.BDebit - S.ADebit, 6),
    DebitFC = ROUND(ISNULL(P.DebitFC, 0) - S.BDebitFC - S.ADebitFC, 6),
    CreditQty = ROUND(ISNULL(P.CreditQty, 0) - S.BCreditQty - S.ACreditQty, 6),
    Credit = ROUND(ISNULL(P.Credit, 0) - S.BCredit - S.ACredit, 6),
    CreditFC = ROUND(ISNULL(P.CreditFC, 0) - S.BCreditFC - S.ACreditFC, 6),
    YearDebitQty = ROUND(ISNULL(P.YearDebitQty, 0) - S.ADebitQty, 6), YearDebit = ROUND(ISNULL(P.YearDebit, 0) - S.ADebit, 6),
    YearDebitFC = ROUND(ISNULL(P.YearDebitFC, 0) - S.ADebitFC, 6),
    YearCreditQty = ROUND(ISNULL(P.YearCreditQty, 0) - S.ACreditQty, 6), YearCredit = ROUND(ISNULL(P.YearCredit, 0) - S.ACredit, 6),
    YearCreditFC = ROUND(ISNULL(P.YearCreditFC, 0) - S.ACreditFC, 6),
    BalanceQty = ROUND(ISNULL(P.BalanceQty, 0) - S.ADebitQty + S.ACreditQty, 6),
    Balance = ROUND(ISNULL(P.Balance, 0) - S.ADebit + S.ACredit, 6),
    BalanceFC = ROUND(ISNULL(P.BalanceFC, 0) - S.ADebitFC + S.ACreditFC, 6)
FROM #TGLBalancePost P INNER JOIN #TDayDocSum S ON S.PeriodID = P.PeriodID AND S.AcctID = P.AcctID AND S.CurrCode = P.CurrCode
IF OBJECT_ID('tempdb..#TDayDocSum') IS NOT NULL DROP TABLE #TDayDocSum
