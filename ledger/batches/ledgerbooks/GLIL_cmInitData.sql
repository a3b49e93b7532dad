-- The result of the check-item general ledger, empty: per item and period
-- an opening row (DataType 1, at the item's first period shown), a period
-- row (2) and a year-to-date row (3). GroupKey is the item's key as the
-- key step wrote it (the shown ItemCode may be shared: sales offices show
-- their department's code). Amounts as T0211008 keeps them; the closing
-- as a positive amount with its direction DC (D, C, E).
IF OBJECT_ID('tempdb..#TGLItem') IS NOT NULL DROP TABLE #TGLItem
CREATE TABLE #TGLItem (RowID int NOT NULL, IndexNo int NULL, DocMonth int NULL, DocDay int NULL, DataType int NOT NULL,
    CurrCode nvarchar(8) NULL, PeriodID int NOT NULL, ItemLevelCode nvarchar(256) NULL, ItemID int NULL,
    ItemCode nvarchar(256) NULL, ItemName nvarchar(256) NULL, FTCode nvarchar(32) NULL, GroupKey nvarchar(256) NULL,
    DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL,
    BalanceQty numeric(19,6) NULL, BalancePrice numeric(19,6) NULL, DC char(1) NULL,
    Balance numeric(19,6) NULL, BalanceFC numeric(19,6) NULL, DocSNum nvarchar(256) NULL, NULLStr nvarchar(256) NULL)
