-- rights: 2061, 2071, 2072, 2073, 2091, 2092, 2093, 2095
-- reads: T0100000, T0102000, T0210100, T0210120, T0211007
-- General ledger, batch 1: the simulated posting of the open periods.
-- #T_VSum: the movement of the unposted, uncancelled vouchers from the
-- current GL period to EndPeriod (DueWhere "AND -1 = 1" takes none), per
-- period, line account and line currency; the quantity of a line counts on
-- the side whose amount is not 0. PeriodRoll is the voucher posting's own
-- roll (glbalance), one step per period: #TGLTempPost holds the rows of the
-- current GL period to EndPeriod as posting those vouchers would leave them.
DECLARE @GLNowPeriodID int
SELECT @GLNowPeriodID = ISNULL(GLNowPeriodID, 0) FROM T0100000 WHERE DefID = 1
@RangeTest
@SimulatedIF OBJECT_ID('tempdb..#T_VSum') IS NOT NULL DROP TABLE #T_VSum
@SimulatedCREATE TABLE #T_VSum (PeriodID int NOT NULL, AcctID int NOT NULL, CurrCode nvarchar(8) NOT NULL,
    DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL)
-- The movement sums of the chosen lines (L, header H) with their FROM and
-- WHERE are one text, filled in twice. The lines are grouped by period and
-- account alone: on PostgreSQL grouping them by the currency text as well
-- (a comparison under the text collation per line) made the pass 40 %
-- longer. A pair whose lines all have one currency (MIN = MAX, none NULL) is
-- a movement row as it stands; only the pairs with several currencies are
-- read again, grouped by currency too. PairPass fills #T_VPair: the lines
-- grouped by period and account (the balance books: the table made anew by
-- SELECT ... INTO, which PostgreSQL may read with parallel workers), or for
-- the general ledger its line pass (GL_cmLinePass.sql), which groups the
-- voucher numbers as well. RangeTest is empty, or for a reader of the
-- rows from BeginPeriod on sets @RangeForm (GLLedgerBatches.cpp): then the
-- lines of the periods it collapses are one group per account (and
-- currency), with the first period they move in (MixedPeriod, MixedMatch
-- and MixedGroup give the mixed read that grouping). Simulated is empty,
-- or for such a reader "IF @RangeForm >= 0 ": the statements behind it do
-- not run when the range ends before the current GL period (@RangeForm -1;
-- the roll then leaves #TGLTempPost empty, which PeriodRoll makes so).
-- The drops before the tables are made are behind Simulated too: with
-- @RangeForm -1 no statement of the batch reads #T_VSum or #T_VPair (a
-- table a failed load left stays until the roll's end drops #T_VSum and a
-- later load drops #T_VPair before it makes it), and each drop is a
-- round trip on PostgreSQL.
@SimulatedIF OBJECT_ID('tempdb..#T_VPair') IS NOT NULL DROP TABLE #T_VPair
@SimulatedCREATE TABLE #T_VPair (PeriodID int NOT NULL, AcctID int NOT NULL, CurrCode nvarchar(8) NULL, Mixed int NOT NULL,
    DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL)
@PairPass
@SimulatedINSERT INTO #T_VSum (PeriodID, AcctID, CurrCode, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC)
SELECT PeriodID, AcctID, CurrCode, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC FROM #T_VPair WHERE Mixed = 0
@SimulatedIF EXISTS (SELECT 1 FROM #T_VPair WHERE Mixed = 1)
    INSERT INTO #T_VSum (PeriodID, AcctID, CurrCode, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC)
    SELECT @MixedPeriod, L.ItAcctID, L.ItCur,
@UnpostedMovement
        AND EXISTS (SELECT 1 FROM #T_VPair M WHERE M.Mixed = 1 AND @MixedMatch M.AcctID = L.ItAcctID)
    GROUP BY @MixedGroup, L.ItAcctID, L.ItCur
@SimulatedDROP TABLE #T_VPair
-- The roll joins the movement by period, account and currency.
@SimulatedCREATE INDEX IX_T_VSum ON #T_VSum (PeriodID, AcctID, CurrCode)
@PeriodRoll
