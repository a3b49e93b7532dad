-- The account daily report's own step in the balance batch, run on the
-- posting rows of #TGLBalancePost (periods BeginPeriod..EndPeriod, each in
-- its real currency, DebitCount/CreditCount still NULL) before the empty
-- leaf rows and the roll-up. One pass over the voucher lines dated before
-- the day after EndDate (DayAfterEnd) in the periods of the range, those
-- before BeginDate of the begin period only (not cancelled, the frame's
-- voucher condition: the account range and, without "包含未登帐凭证", posted
-- vouchers only), sums per period, line account and line currency (with
-- one currency chosen the posting rows are of that currency alone: only its
-- lines are read, grouped without the currency, DayLineCurrency the
-- chosen code; else DayLineCurrency and DayCurrencyKey the line's, a text
-- compared under the collation in every line's group look-up):
--   B: the lines of the begin period dated before BeginDate;
--   D: the lines dated BeginDate..EndDate, with the debit and credit line
--      counts (a line counts on the side whose amount is not 0);
-- the quantity of a line counting on the side whose amount is not 0 (on
-- SQLite the lines grouped with the day test as a key, so each line is
-- compared with BeginDate once; on PostgreSQL grouped once by period and
-- account with the day test inside each sum: one hash of ~24 000 lines
-- instead of two groupings, the day step 45-53 -> 39-42 ms on the daily
-- bench; the sums are exact there, so both give the same values, and B
-- is the group's total less D (T - D: exact sums of numeric(19,6) values,
-- a missing sum 0 on both sides), so only D's six sums and the counts test
-- the date of a line; each
-- sum rounded once on SQLite, which sums doubles, and not at all on
-- PostgreSQL, where a sum of numeric(19,6) values has six places and
-- ROUND(..., 6) would give it back unchanged; a group's sum of the values present, 0 when none is,
-- is the sum with a missing value as 0 without a test or an addition per
-- line), read as a derived table of the UPDATE that applies them (no
-- session table of sums). Then every posting
-- row with lines takes the counts; the opening moves forward by B and
-- the movements lose it; the end period's row keeps D as its movements and
-- loses from its year sums and closing what its movements held after EndDate
-- (its movements less B less D), so its lines after EndDate are never read.
-- Closed periods hold posted vouchers only, so the voucher condition is the
-- one the balance rows were made with in every period; PostedOnly applies
-- it whatever the frame's condition holds. The line's account
-- is joined as TA when that condition is not empty (its account range is on
-- TA); without it every line of an account counts, as every posting row
-- of the range is an account of the chart.
-- The rows with lines. In the end period what moved after EndDate is the
-- row's movement less B less D. DaySets (DailyBatches.cpp) applies it: on
-- PostgreSQL from the sums T and D as they are (ExactDaySets, B never
-- written out), the target updated from the sums' table without a second
-- instance of it joined by row id; with one currency chosen every posting
-- row and every sum is of that currency, so the rows are matched by period
-- and account alone (DayCurrencyJoin empty: no hash of the currency text
-- under the case-blind rule, ~1.3 ms a load), else by the currency too.
--#IF POSTGRESQL
UPDATE #TGLBalancePost SET DebitCount = S.DebitCount, CreditCount = S.CreditCount,
@ExactDaySets
FROM (SELECT TV.PeriodID, L.ItAcctID AS AcctID, @DayLineCurrency AS CurrCode,
        COUNT(CASE WHEN TV.DocDate >= '@BeginDate' AND L.ItDebit <> 0 THEN 1 END) AS DebitCount,
        COUNT(CASE WHEN TV.DocDate >= '@BeginDate' AND L.ItCredit <> 0 THEN 1 END) AS CreditCount,
        ISNULL(SUM(CASE WHEN L.ItDebit <> 0 THEN L.Qty END), 0) AS TDebitQty,
        ISNULL(SUM(L.ItDebit), 0) AS TDebit,
        ISNULL(SUM(L.ItDebitFC), 0) AS TDebitFC,
        ISNULL(SUM(CASE WHEN L.ItCredit <> 0 THEN L.Qty END), 0) AS TCreditQty,
        ISNULL(SUM(L.ItCredit), 0) AS TCredit,
        ISNULL(SUM(L.ItCreditFC), 0) AS TCreditFC,
        ISNULL(SUM(CASE WHEN TV.DocDate >= '@BeginDate' AND L.ItDebit <> 0 THEN L.Qty END), 0) AS DDebitQty,
        ISNULL(SUM(CASE WHEN TV.DocDate >= '@BeginDate' THEN L.ItDebit END), 0) AS DDebit,
        ISNULL(SUM(CASE WHEN TV.DocDate >= '@BeginDate' THEN L.ItDebitFC END), 0) AS DDebitFC,
        ISNULL(SUM(CASE WHEN TV.DocDate >= '@BeginDate' AND L.ItCredit <> 0 THEN L.Qty END), 0) AS DCreditQty,
        ISNULL(SUM(CASE WHEN TV.DocDate >= '@BeginDate' THEN L.ItCredit END), 0) AS DCredit,
        ISNULL(SUM(CASE WHEN TV.DocDate >= '@BeginDate' THEN L.ItCreditFC END), 0) AS DCreditFC
    FROM T0210120 L INNER JOIN T0210100 TV ON TV.DocEntry = L.DocEntry @DocAccount
    WHERE ISNULL(TV.DocStatus, '') <> 'CA' AND TV.PeriodID >= @BeginPeriod AND TV.PeriodID <= @EndPeriod
        AND TV.DocDate < '@DayAfterEnd' AND (TV.DocDate >= '@BeginDate' OR TV.PeriodID = @BeginPeriod) @DayCurrencyTest @PostedOnly @DocWhere
    GROUP BY @DayCurrencyKeyTV.PeriodID, L.ItAcctID) S
WHERE S.PeriodID = #TGLBalancePost.PeriodID AND S.AcctID = #TGLBalancePost.AcctID @DayCurrencyJoin
--#ELSE
UPDATE P SET DebitCount = S.DebitCount, CreditCount = S.CreditCount,
@DaySets
FROM #TGLBalancePost P INNER JOIN (
    SELECT S.PeriodID, S.AcctID, S.CurrCode, SUM(S.IsDay * S.DebitCount) AS DebitCount, SUM(S.IsDay * S.CreditCount) AS CreditCount,
        ROUND(SUM(CASE WHEN S.IsDay = 0 THEN S.DebitQty ELSE 0 END), 6) AS BDebitQty, ROUND(SUM(CASE WHEN S.IsDay = 0 THEN S.Debit ELSE 0 END), 6) AS BDebit,
        ROUND(SUM(CASE WHEN S.IsDay = 0 THEN S.DebitFC ELSE 0 END), 6) AS BDebitFC,
        ROUND(SUM(CASE WHEN S.IsDay = 0 THEN S.CreditQty ELSE 0 END), 6) AS BCreditQty, ROUND(SUM(CASE WHEN S.IsDay = 0 THEN S.Credit ELSE 0 END), 6) AS BCredit,
        ROUND(SUM(CASE WHEN S.IsDay = 0 THEN S.CreditFC ELSE 0 END), 6) AS BCreditFC,
        ROUND(SUM(CASE WHEN S.IsDay = 1 THEN S.DebitQty ELSE 0 END), 6) AS DDebitQty, ROUND(SUM(CASE WHEN S.IsDay = 1 THEN S.Debit ELSE 0 END), 6) AS DDebit,
        ROUND(SUM(CASE WHEN S.IsDay = 1 THEN S.DebitFC ELSE 0 END), 6) AS DDebitFC,
        ROUND(SUM(CASE WHEN S.IsDay = 1 THEN S.CreditQty ELSE 0 END), 6) AS DCreditQty, ROUND(SUM(CASE WHEN S.IsDay = 1 THEN S.Credit ELSE 0 END), 6) AS DCredit,
        ROUND(SUM(CASE WHEN S.IsDay = 1 THEN S.CreditFC ELSE 0 END), 6) AS DCreditFC
    FROM (SELECT TV.PeriodID, L.ItAcctID AS AcctID, @DayLineCurrency AS CurrCode,
            CASE WHEN TV.DocDate >= '@BeginDate' THEN 1 ELSE 0 END AS IsDay,
            COUNT(CASE WHEN L.ItDebit <> 0 THEN 1 END) AS DebitCount,
            COUNT(CASE WHEN L.ItCredit <> 0 THEN 1 END) AS CreditCount,
            ISNULL(SUM(CASE WHEN L.ItDebit <> 0 THEN L.Qty END), 0) AS DebitQty,
            ISNULL(SUM(L.ItDebit), 0) AS Debit, ISNULL(SUM(L.ItDebitFC), 0) AS DebitFC,
            ISNULL(SUM(CASE WHEN L.ItCredit <> 0 THEN L.Qty END), 0) AS CreditQty,
            ISNULL(SUM(L.ItCredit), 0) AS Credit, ISNULL(SUM(L.ItCreditFC), 0) AS CreditFC
        FROM T0210120 L INNER JOIN T0210100 TV ON TV.DocEntry = L.DocEntry @DocAccount
        WHERE ISNULL(TV.DocStatus, '') <> 'CA' AND TV.PeriodID >= @BeginPeriod AND TV.PeriodID <= @EndPeriod
            AND TV.DocDate < '@DayAfterEnd' AND (TV.DocDate >= '@BeginDate' OR TV.PeriodID = @BeginPeriod) @DayCurrencyTest @PostedOnly @DocWhere
        GROUP BY TV.PeriodID, L.ItAcctID, @DayCurrencyKeyCASE WHEN TV.DocDate >= '@BeginDate' THEN 1 ELSE 0 END) S
    GROUP BY S.PeriodID, S.AcctID, S.CurrCode) S ON S.PeriodID = P.PeriodID AND S.AcctID = P.AcctID AND S.CurrCode = P.CurrCode
--#ENDIF
-- The end period's rows without a line of B or D moved only after EndDate
-- (the rows with lines have their counts now, never NULL).
UPDATE #TGLBalancePost SET
    YearDebitQty = ROUND(ISNULL(YearDebitQty, 0) - ISNULL(DebitQty, 0), 6),
    YearDebit = ROUND(ISNULL(YearDebit, 0) - ISNULL(Debit, 0), 6),
    YearDebitFC = ROUND(ISNULL(YearDebitFC, 0) - ISNULL(DebitFC, 0), 6),
    YearCreditQty = ROUND(ISNULL(YearCreditQty, 0) - ISNULL(CreditQty, 0), 6),
    YearCredit = ROUND(ISNULL(YearCredit, 0) - ISNULL(Credit, 0), 6),
    YearCreditFC = ROUND(ISNULL(YearCreditFC, 0) - ISNULL(CreditFC, 0), 6),
    BalanceQty = ROUND(ISNULL(BalanceQty, 0) - ISNULL(DebitQty, 0) + ISNULL(CreditQty, 0), 6),
    Balance = ROUND(ISNULL(Balance, 0) - ISNULL(Debit, 0) + ISNULL(Credit, 0), 6),
    BalanceFC = ROUND(ISNULL(BalanceFC, 0) - ISNULL(DebitFC, 0) + ISNULL(CreditFC, 0), 6),
    DebitQty = NULL, Debit = NULL, DebitFC = NULL, CreditQty = NULL, Credit = NULL, CreditFC = NULL
WHERE PeriodID = @EndPeriod AND DebitCount IS NULL
