-- rights: 2083
-- Cash-flow statement, tail of the period column: the rows of
-- #TFundsFlowValue in SortCode order (batch C says why) into #TFundsFlow
-- (RowID 1, 2, …; the readers order by it), zero amounts empty; with
-- YearColumn the year-to-date amounts of the #TFinLJCashFlow row of the
-- same RowID (both runs give the same rows in the same order).
IF OBJECT_ID('tempdb..#TFundsFlow') IS NOT NULL DROP TABLE #TFundsFlow
CREATE TABLE #TFundsFlow (RowID int NOT NULL, DacvNum int NULL, DacvID int NULL, DacvLevel int NULL,
    DacvDesc nvarchar(256) NULL, DacvCode nvarchar(64) NULL, NumID int NULL, DacvLevels int NULL,
    DacvTotal numeric(19,6) NULL, DacvTotalFC numeric(19,6) NULL, LJTotal numeric(19,6) NULL, LJTotalFC numeric(19,6) NULL,
    NullStr nvarchar(1) NULL)
INSERT INTO #TFundsFlow (RowID, DacvNum, DacvID, DacvLevel, DacvDesc, DacvCode, NumID, DacvLevels, DacvTotal, DacvTotalFC, NullStr)
SELECT ROW_NUMBER() OVER (ORDER BY SortCode, DacvCode, DacvID), DacvNum, DacvID, DacvLevel, DacvDesc, DacvCode, NULL, DacvLevels,
    CASE WHEN DacvTotal = 0 THEN NULL ELSE DacvTotal END, CASE WHEN DacvTotalFC = 0 THEN NULL ELSE DacvTotalFC END, ''
FROM #TFundsFlowValue
DROP TABLE #TFundsFlowValue
@YearColumn
