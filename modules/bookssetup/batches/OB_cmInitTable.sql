-- rights: 2003
-- writes: T0211007, T0211008, T0211018
-- The work table #TInitBalance of the opening balance entry, empty: one row
-- per account (and, in the consolidated view, per account type and the
-- total), its opening and year-start balance with their directions and the
-- turnover of the period and of the year before it. Made before the
-- consolidated view fills it, and by each save of one currency for the rows
-- it writes; no index: each of its statements reads it whole or a few rows.
IF OBJECT_ID('tempdb..#TInitBalance') IS NOT NULL DROP TABLE #TInitBalance
CREATE TABLE #TInitBalance (RowID nvarchar(64) NOT NULL, AcctID int NOT NULL, CurrCode nvarchar(8) NULL,
    InitBalanceQty numeric(19,6) NULL, InitBalance numeric(19,6) NULL, InitBalanceFC numeric(19,6) NULL,
    InitBalancePrice numeric(19,6) NULL, InitDC nvarchar(1) NULL,
    DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL,
    YearDebitQty numeric(19,6) NULL, YearDebit numeric(19,6) NULL, YearDebitFC numeric(19,6) NULL,
    YearCreditQty numeric(19,6) NULL, YearCredit numeric(19,6) NULL, YearCreditFC numeric(19,6) NULL,
    BalanceQty numeric(19,6) NULL, Balance numeric(19,6) NULL, BalanceFC numeric(19,6) NULL,
    BalancePrice numeric(19,6) NULL, DC nvarchar(1) NULL)
