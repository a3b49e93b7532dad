-- rights: 2083
-- Cash-flow statement, tail of the year column: the rows of
-- #TFundsFlowValue in SortCode order (batch C says why) into
-- #TFinLJCashFlow (RowID 1, 2, …), zero amounts empty. The period column's tail takes its amounts by RowID.
IF OBJECT_ID('tempdb..#TFinLJCashFlow') IS NOT NULL DROP TABLE #TFinLJCashFlow
CREATE TABLE #TFinLJCashFlow (RowID int NOT NULL, DacvNum int NULL, DacvID int NULL, DacvLevel int NULL,
    DacvDesc nvarchar(256) NULL, DacvCode nvarchar(64) NULL, NumID int NULL, DacvLevels int NULL,
    DacvTotal numeric(19,6) NULL, DacvTotalFC numeric(19,6) NULL, NullStr nvarchar(1) NULL)
INSERT INTO #TFinLJCashFlow (RowID, DacvNum, DacvID, DacvLevel, DacvDesc, DacvCode, NumID, DacvLevels, DacvTotal, DacvTotalFC, NullStr)
SELECT ROW_NUMBER() OVER (ORDER BY SortCode, DacvCode, DacvID), DacvNum, DacvID, DacvLevel, DacvDesc, DacvCode, NULL, DacvLevels,
    CASE WHEN DacvTotal = 0 THEN NULL ELSE DacvTotal END, CASE WHEN DacvTotalFC = 0 THEN NULL ELSE DacvTotalFC END, ''
FROM #TFundsFlowValue
DROP TABLE #TFundsFlowValue
