-- rights: 2043
-- The ageing analysis before its first load: an empty #GLComeGoDays with
-- four buckets and no foreign balance columns, so that the list can open
-- and give the grid its fields.
IF OBJECT_ID('tempdb..#GLComeGoDays') IS NOT NULL DROP TABLE #GLComeGoDays
CREATE TABLE #GLComeGoDays (RowID nvarchar(40) NULL, DC nvarchar(1) NULL, ItemCode nvarchar(64) NULL,
    ItemName nvarchar(128) NULL, AcctID int NULL, CurrCode nvarchar(8) NULL, BalanceSUM numeric(19,6) NULL,
    BalanceSUM1 numeric(19,6) NULL, BalanceSUM2 numeric(19,6) NULL, BalanceSUM3 numeric(19,6) NULL,
    BalanceSUM4 numeric(19,6) NULL, DebitSUM numeric(19,6) NULL, DebitSUMFC numeric(19,6) NULL,
    CreditSUM numeric(19,6) NULL, CreditSUMFC numeric(19,6) NULL, NULLStr nvarchar(64) NULL)
