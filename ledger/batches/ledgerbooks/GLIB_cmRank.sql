-- rights: 2067, 2076
-- The group ranking of a value sort: the collecting rows numbered from 1
-- in ascending order of the value (ties in descending key order), and
-- every group row of the same collecting key given that number.
IF OBJECT_ID('tempdb..#TGLItemBalanceIndex') IS NOT NULL DROP TABLE #TGLItemBalanceIndex
SELECT ROW_NUMBER() OVER (ORDER BY @RankValue, @RankKey DESC) AS IndexNo, @RankKey AS RankKey
INTO #TGLItemBalanceIndex FROM #TGLItemBalance WHERE DataType = 1
UPDATE #TGLItemBalance SET IndexNo = #TGLItemBalanceIndex.IndexNo FROM #TGLItemBalanceIndex
WHERE #TGLItemBalance.DataType >= 0 AND (#TGLItemBalance.@RankKey = #TGLItemBalanceIndex.RankKey
    OR (#TGLItemBalance.@RankKey IS NULL AND #TGLItemBalanceIndex.RankKey IS NULL))
DROP TABLE #TGLItemBalanceIndex
