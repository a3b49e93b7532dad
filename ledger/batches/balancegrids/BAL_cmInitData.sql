-- The result table of the balance tables, empty (dropped first): one row
-- per account, account type and total and currency, keyed by RowID; the
-- opening, the movements of the range, the year movements reached at its
-- end and the closing, each amount absolute with its direction (D, C, E),
-- the opening and closing split on the debit and credit side, the trial
-- balance's check on the total row, then the counts of a table built on
-- the engine. Every value as T0211007 keeps it (numeric(19,6)).
IF OBJECT_ID('tempdb..@ResultName') IS NOT NULL DROP TABLE @ResultName
CREATE TABLE @ResultName (RowID nvarchar(64) NOT NULL, AcctID int NOT NULL, CurrCode nvarchar(8) NULL,
    InitBalanceQty numeric(19,6) NULL, InitBalancePrice numeric(19,6) NULL, InitDC char(1) NULL,
    InitBalance numeric(19,6) NULL, InitBalanceFC numeric(19,6) NULL,
    InitDebit numeric(19,6) NULL, InitDebitFC numeric(19,6) NULL, InitCredit numeric(19,6) NULL, InitCreditFC numeric(19,6) NULL,
    DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL,
    YearDebitQty numeric(19,6) NULL, YearDebit numeric(19,6) NULL, YearDebitFC numeric(19,6) NULL,
    YearCreditQty numeric(19,6) NULL, YearCredit numeric(19,6) NULL, YearCreditFC numeric(19,6) NULL,
    BalanceQty numeric(19,6) NULL, BalancePrice numeric(19,6) NULL, DC char(1) NULL,
    Balance numeric(19,6) NULL, BalanceFC numeric(19,6) NULL,
    BalanceDebit numeric(19,6) NULL, BalanceDebitFC numeric(19,6) NULL,
    BalanceCredit numeric(19,6) NULL, BalanceCreditFC numeric(19,6) NULL,
    TrialDiff numeric(19,6) NULL @CountColumnTypes)
