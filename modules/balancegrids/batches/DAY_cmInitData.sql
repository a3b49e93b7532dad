-- The result table of the account daily report, empty: one row per
-- account and currency (RowID "<AcctID>-<CurrCode>"), per account type
-- ("-<type>-<CurrCode>", AcctID minus the type) and the total
-- ("0-<CurrCode>", AcctID 0). Figures as T0211007 keeps them, the two
-- prices numeric(19,6), the sides "D"/"C"/"E" (a credit balance is a
-- positive amount with "C"), the line counts integers.
IF OBJECT_ID('tempdb..#TAcctDaily') IS NOT NULL DROP TABLE #TAcctDaily
CREATE TABLE #TAcctDaily (RowID nvarchar(64) NOT NULL, AcctID int NOT NULL, CurrCode nvarchar(8) NULL,
    InitBalanceQty numeric(19,6) NULL, InitBalancePrice numeric(19,6) NULL, InitDC char(1) NULL,
    InitBalance numeric(19,6) NULL, InitBalanceFC numeric(19,6) NULL,
    DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL,
    BalanceQty numeric(19,6) NULL, BalancePrice numeric(19,6) NULL, DC char(1) NULL,
    Balance numeric(19,6) NULL, BalanceFC numeric(19,6) NULL,
    DebitCount int NULL, CreditCount int NULL)
