-- rights: 2083
-- Cash-flow statement: an empty #TFundsFlow (the statement rows the
-- providers QX_FinGLCashFlow reads), so that the list opens before the
-- first computation.
IF OBJECT_ID('tempdb..#TFundsFlow') IS NOT NULL DROP TABLE #TFundsFlow
CREATE TABLE #TFundsFlow (RowID int NOT NULL, DacvNum int NULL, DacvID int NULL, DacvLevel int NULL,
    DacvDesc nvarchar(256) NULL, DacvCode nvarchar(64) NULL, NumID int NULL, DacvLevels int NULL,
    DacvTotal numeric(19,6) NULL, DacvTotalFC numeric(19,6) NULL, LJTotal numeric(19,6) NULL, LJTotalFC numeric(19,6) NULL,
    NullStr nvarchar(1) NULL)
