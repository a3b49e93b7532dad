-- The result table of the general ledger, empty: one row per account,
-- period and row kind (DataType 1 opening, 3 period totals, 4 year totals),
-- the amounts as T0211007 keeps them, a credit balance as a positive amount
-- with DC 'C', a zero one with 'E', and the display format of the row's
-- currency (FormatStr of T0100035, NULL when it has no row there).
IF OBJECT_ID('tempdb..#TGLBalance') IS NOT NULL DROP TABLE #TGLBalance
CREATE TABLE #TGLBalance (AcctID int NOT NULL, PeriodID int NOT NULL, CurrCode nvarchar(8) NULL, DataType int NOT NULL,
    IID int NULL, DocNumStr nvarchar(256) NULL,
    DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL,
    BalanceQty numeric(19,6) NULL, DC char(1) NULL, Balance numeric(19,6) NULL, BalanceFC numeric(19,6) NULL,
    FormatStr nvarchar(50) NULL)
-- No index: the rows are written once and read whole (the reader sorts
-- them), so an index would only cost each of their inserts.
