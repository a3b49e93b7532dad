-- rights: 2091, 2092, 2093, 2095
-- reads: T0102010
-- Statements, account value set: the balance engine's rows (@Source, one
-- per account and currency, per account type and the total; amounts
-- absolute with InitDC/DC "D", "C" or "E", zero as NULL) into
-- #TFinReportPost with the statements' signs: opening, movement, year and
-- closing amounts (and their quantities and foreign amounts) as debit
-- minus credit, negated for accounts of direction "C" so that they read
-- positive on the account's own side; type and total rows keep debit minus
-- credit. The splits are the engine's (the net balance on one side), zero
-- as 0. DirectionC is the InitDC/DC of an account of direction "C" ("C"
-- for all currencies, "D" for one currency).
IF OBJECT_ID('tempdb..#TFinReportPost') IS NOT NULL DROP TABLE #TFinReportPost
CREATE TABLE #TFinReportPost (RowID nvarchar(64) NOT NULL, AcctID int NOT NULL, CurrCode nvarchar(8) NULL,
    InitBalanceQty numeric(19,6) NULL, InitBalancePrice numeric(19,6) NULL, InitDC nvarchar(1) NULL,
    InitBalance numeric(19,6) NULL, InitBalanceFC numeric(19,6) NULL,
    InitDebit numeric(19,6) NULL, InitDebitFC numeric(19,6) NULL, InitCredit numeric(19,6) NULL, InitCreditFC numeric(19,6) NULL,
    HappenBalance numeric(19,6) NULL, HappenBalanceFC numeric(19,6) NULL,
    DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL,
    YearDebitQty numeric(19,6) NULL, YearDebit numeric(19,6) NULL, YearDebitFC numeric(19,6) NULL,
    YearCreditQty numeric(19,6) NULL, YearCredit numeric(19,6) NULL, YearCreditFC numeric(19,6) NULL,
    YearBalance numeric(19,6) NULL, YearBalanceFC numeric(19,6) NULL,
    BalanceQty numeric(19,6) NULL, BalancePrice numeric(19,6) NULL, DC nvarchar(1) NULL,
    Balance numeric(19,6) NULL, BalanceFC numeric(19,6) NULL,
    BalanceDebit numeric(19,6) NULL, BalanceDebitFC numeric(19,6) NULL,
    BalanceCredit numeric(19,6) NULL, BalanceCreditFC numeric(19,6) NULL)
INSERT INTO #TFinReportPost (RowID, AcctID, CurrCode, InitBalanceQty, InitBalancePrice, InitDC, InitBalance, InitBalanceFC,
    InitDebit, InitDebitFC, InitCredit, InitCreditFC, HappenBalance, HappenBalanceFC, DebitQty, Debit, DebitFC,
    CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC,
    YearBalance, YearBalanceFC, BalanceQty, BalancePrice, DC, Balance, BalanceFC,
    BalanceDebit, BalanceDebitFC, BalanceCredit, BalanceCreditFC)
SELECT R.RowID, R.AcctID, R.CurrCode,
    S.Side * (CASE WHEN R.InitDC = 'C' THEN 0 - ISNULL(R.InitBalanceQty, 0) ELSE ISNULL(R.InitBalanceQty, 0) END),
    R.InitBalancePrice, S.Dir,
    S.Side * (CASE WHEN R.InitDC = 'C' THEN 0 - ISNULL(R.InitBalance, 0) ELSE ISNULL(R.InitBalance, 0) END),
    S.Side * (CASE WHEN R.InitDC = 'C' THEN 0 - ISNULL(R.InitBalanceFC, 0) ELSE ISNULL(R.InitBalanceFC, 0) END),
    ISNULL(R.InitDebit, 0), ISNULL(R.InitDebitFC, 0), ISNULL(R.InitCredit, 0), ISNULL(R.InitCreditFC, 0),
    S.Side * (ISNULL(R.Debit, 0) - ISNULL(R.Credit, 0)), S.Side * (ISNULL(R.DebitFC, 0) - ISNULL(R.CreditFC, 0)),
    ISNULL(R.DebitQty, 0), ISNULL(R.Debit, 0), ISNULL(R.DebitFC, 0),
    ISNULL(R.CreditQty, 0), ISNULL(R.Credit, 0), ISNULL(R.CreditFC, 0),
    ISNULL(R.YearDebitQty, 0), ISNULL(R.YearDebit, 0), ISNULL(R.YearDebitFC, 0),
    ISNULL(R.YearCreditQty, 0), ISNULL(R.YearCredit, 0), ISNULL(R.YearCreditFC, 0),
    S.Side * (ISNULL(R.YearDebit, 0) - ISNULL(R.YearCredit, 0)), S.Side * (ISNULL(R.YearDebitFC, 0) - ISNULL(R.YearCreditFC, 0)),
    S.Side * (CASE WHEN R.DC = 'C' THEN 0 - ISNULL(R.BalanceQty, 0) ELSE ISNULL(R.BalanceQty, 0) END),
    R.BalancePrice, S.Dir,
    S.Side * (CASE WHEN R.DC = 'C' THEN 0 - ISNULL(R.Balance, 0) ELSE ISNULL(R.Balance, 0) END),
    S.Side * (CASE WHEN R.DC = 'C' THEN 0 - ISNULL(R.BalanceFC, 0) ELSE ISNULL(R.BalanceFC, 0) END),
    ISNULL(R.BalanceDebit, 0), ISNULL(R.BalanceDebitFC, 0), ISNULL(R.BalanceCredit, 0), ISNULL(R.BalanceCreditFC, 0)
FROM @Source R
INNER JOIN (SELECT B.AcctID, CASE WHEN A.DC = 'C' THEN -1 ELSE 1 END AS Side,
        CASE WHEN A.DC = 'C' THEN '@DirectionC' ELSE 'D' END AS Dir
    FROM (SELECT DISTINCT AcctID FROM @Source) B LEFT JOIN T0102010 A ON A.AcctID = B.AcctID) S ON S.AcctID = R.AcctID
DROP TABLE @Source
