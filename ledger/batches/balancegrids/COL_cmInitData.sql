-- The result table of the account summary, empty: one row per account,
-- account type (AcctID = minus the type) and the total (AcctID 0) in the
-- row currency. Amounts, quantities and prices numeric(19,6), the line
-- counts int; NullString is an always-empty column of the list.
IF OBJECT_ID('tempdb..#TAcctCollect') IS NOT NULL DROP TABLE #TAcctCollect
CREATE TABLE #TAcctCollect (RowID nvarchar(64) NULL, AcctID int NOT NULL, CurrCode nvarchar(8) NULL,
    Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL,
    DebitQty numeric(19,6) NULL, DebitPrice numeric(19,6) NULL, CreditQty numeric(19,6) NULL,
    CreditPrice numeric(19,6) NULL, DebitCount int NULL, CreditCount int NULL, NullString char(1) NULL)
