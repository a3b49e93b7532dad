-- The added rows and the sort key of the check-item detailed ledger, on the
-- voucher lines of #TGLItemDetailed and the balance rows of #TGLItemBalance
-- (group rows DataType 0, collecting rows 1, the total -10). Rows are
-- matched by the keys the key step wrote (ItemID, StatID, or ItemKey,
-- StatKey for the types keyed by code), the account where the group has one: GroupKey, GroupMatch, CollectKey, CollectMatch
-- and DetailKey are the frame's grouping, collecting and detail keys in
-- those columns (D a ledger row, I an index row).
-- Openings and subtotals of the groups: an opening where the group has one,
-- a subtotal where it moved.
INSERT INTO #TGLItemDetailed (IndexNo, DataType, Explanation, CurrCode, AcctID, ItemID, ItemCode, ItemName, FTCode,
    StatID, StatCode, StatName, ItemLevelCode, StatLevelCode, ItemKey, StatKey, BalanceQty, DC, Balance, BalanceFC)
SELECT '0.', 1, '期初余额', '@CurrCode', AcctID, ItemID, ItemCode, ItemName, FTCode, StatID, StatCode, StatName,
    ItemLevelCode, StatLevelCode, ItemKey, StatKey, InitBalanceQty, InitDC, InitBalance, InitBalanceFC
FROM #TGLItemBalance WHERE DataType = 0 AND ISNULL(InitBalance, 0) <> 0
INSERT INTO #TGLItemDetailed (IndexNo, DataType, Explanation, CurrCode, AcctID, ItemID, ItemCode, ItemName, FTCode,
    StatID, StatCode, StatName, ItemLevelCode, StatLevelCode, ItemKey, StatKey, DebitQty, Debit, DebitFC, CreditQty,
    Credit, CreditFC, BalanceQty, DC, Balance, BalanceFC)
SELECT '0.', -1, '小计', '@CurrCode', AcctID, ItemID, ItemCode, ItemName, FTCode, StatID, StatCode, StatName,
    ItemLevelCode, StatLevelCode, ItemKey, StatKey, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, BalanceQty,
    DC, Balance, BalanceFC
FROM #TGLItemBalance WHERE DataType = 0 AND (ISNULL(Debit, 0) <> 0 OR ISNULL(Credit, 0) <> 0)
-- The sort index: one row per balance row but the total, numbered in the
-- book's order (ties by the keys), as eight digits.
IF object_id('tempdb..#TGLItemDetailedIndex') IS NOT NULL DROP TABLE #TGLItemDetailedIndex
CREATE TABLE #TGLItemDetailedIndex (ID int NOT NULL, IndexNo nvarchar(256) NULL, AcctID int NULL, ItemID int NULL,
    ItemCode nvarchar(256) NULL, StatID int NULL, StatCode nvarchar(256) NULL, ItemKey nvarchar(256) NULL,
    StatKey nvarchar(256) NULL)
INSERT INTO #TGLItemDetailedIndex (ID, AcctID, ItemID, ItemCode, StatID, StatCode, ItemKey, StatKey)
SELECT ROW_NUMBER() OVER (ORDER BY @IndexOrder, B.StatKey, B.ItemKey, B.AcctID), B.AcctID, B.ItemID, B.ItemCode,
    B.StatID, B.StatCode, B.ItemKey, B.StatKey
FROM #TGLItemBalance B LEFT JOIN T0102010 TA ON TA.AcctID = B.AcctID
WHERE B.DataType <> -10
UPDATE #TGLItemDetailedIndex SET IndexNo = SUBSTRING(CAST(100000000 + ID AS nvarchar(12)), 2, 8)
CREATE INDEX IX_TGLItemDetailedIndex_Group ON #TGLItemDetailedIndex (@GroupKey)
CREATE INDEX IX_TGLItemDetailedIndex_Collect ON #TGLItemDetailedIndex (@CollectKey)
-- With details shown, a group under a collecting row sorts under it: the
-- collecting row's number, a point, its own.
IF object_id('tempdb..#TGLItemDetailedCollect') IS NOT NULL DROP TABLE #TGLItemDetailedCollect
CREATE TABLE #TGLItemDetailedCollect (IndexNo nvarchar(256) NULL, AcctID int NULL, ItemID int NULL,
    ItemKey nvarchar(256) NULL, StatID int NULL, StatKey nvarchar(256) NULL)
INSERT INTO #TGLItemDetailedCollect (IndexNo, AcctID, ItemID, ItemKey, StatID, StatKey)
SELECT IndexNo, AcctID, ItemID, ItemKey, StatID, StatKey FROM #TGLItemDetailedIndex WHERE @DetailKey IS NULL
IF @HideDetailTag = 0 UPDATE I SET IndexNo = C.IndexNo + '.' + I.IndexNo
    FROM #TGLItemDetailedIndex I INNER JOIN #TGLItemDetailedCollect C ON C.@CollectKey = I.@CollectKey
    WHERE I.@DetailKey IS NOT NULL
-- Collecting rows: openings and subtotals of every collecting key when the
-- details are hidden, else of those with more than one group.
IF @CollectTag = 1 UPDATE #TGLItemBalance SET IndexNo = 0
IF object_id('tempdb..#TGLItemDetailedMulti') IS NOT NULL DROP TABLE #TGLItemDetailedMulti
CREATE TABLE #TGLItemDetailedMulti (AcctID int NULL, ItemID int NULL, ItemKey nvarchar(256) NULL, StatID int NULL,
    StatKey nvarchar(256) NULL)
IF @CollectTag = 1 INSERT INTO #TGLItemDetailedMulti (@CollectKey)
    SELECT @CollectKey FROM (SELECT @GroupKey FROM #TGLItemDetailed GROUP BY @GroupKey) G
    GROUP BY @CollectKey HAVING COUNT(*) > 1
IF @CollectTag = 1 UPDATE B SET IndexNo = 2
    FROM #TGLItemBalance B INNER JOIN #TGLItemDetailedMulti M ON M.@CollectKey = B.@CollectKey WHERE B.DataType = 1
INSERT INTO #TGLItemDetailed (IndexNo, DataType, Explanation, CurrCode, AcctID, ItemID, ItemCode, ItemName, FTCode,
    StatID, StatCode, StatName, ItemLevelCode, StatLevelCode, ItemKey, StatKey, BalanceQty, DC, Balance, BalanceFC)
SELECT '0.', 2, '期初余额', '@CurrCode', AcctID, ItemID, ItemCode, ItemName, FTCode, StatID, StatCode, StatName,
    ItemLevelCode, StatLevelCode, ItemKey, StatKey, InitBalanceQty, InitDC, InitBalance, InitBalanceFC
FROM #TGLItemBalance WHERE DataType = 1 AND (IndexNo > 1 OR @HideDetailTag = 1) AND ISNULL(InitBalance, 0) <> 0
INSERT INTO #TGLItemDetailed (IndexNo, DataType, Explanation, CurrCode, AcctID, ItemID, ItemCode, ItemName, FTCode,
    StatID, StatCode, StatName, ItemLevelCode, StatLevelCode, ItemKey, StatKey, DebitQty, Debit, DebitFC, CreditQty,
    Credit, CreditFC, BalanceQty, DC, Balance, BalanceFC)
SELECT '0.', -2, '小计', '@CurrCode', AcctID, ItemID, ItemCode, ItemName, FTCode, StatID, StatCode, StatName,
    ItemLevelCode, StatLevelCode, ItemKey, StatKey, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, BalanceQty,
    DC, Balance, BalanceFC
FROM #TGLItemBalance
WHERE DataType = 1 AND (IndexNo > 1 OR @HideDetailTag = 1) AND (ISNULL(Debit, 0) <> 0 OR ISNULL(Credit, 0) <> 0)
-- The grand total sorts last ("1." after every "0.…").
INSERT INTO #TGLItemDetailed (IndexNo, DataType, Explanation, CurrCode, DebitQty, Debit, DebitFC, CreditQty, Credit,
    CreditFC, BalanceQty, DC, Balance, BalanceFC)
SELECT '1.', -10, '合计', '@CurrCode', DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, BalanceQty, DC, Balance,
    BalanceFC
FROM #TGLItemBalance WHERE DataType = -10
-- The sort key: the index number, then ".0." for openings, ".1." for
-- voucher lines, ".A." for subtotals. With details shown the lines, the
-- groups' openings and subtotals go under their group, the collecting
-- rows' under their collecting key; with details hidden every row under its
-- collecting key.
IF @HideDetailTag = 0 UPDATE D
    SET IndexNo = D.IndexNo + I.IndexNo + CASE WHEN D.DataType > 0 THEN '.0.' WHEN D.DataType = 0 THEN '.1.' ELSE '.A.' END
    FROM #TGLItemDetailed D INNER JOIN #TGLItemDetailedIndex I ON @GroupMatch
    WHERE D.DataType IN (0, 1, -1) AND I.@DetailKey IS NOT NULL
IF @HideDetailTag = 0 UPDATE D
    SET IndexNo = D.IndexNo + I.IndexNo + CASE WHEN D.DataType > 0 THEN '.0.' ELSE '.A.' END
    FROM #TGLItemDetailed D INNER JOIN #TGLItemDetailedIndex I ON @CollectMatch
    WHERE D.DataType IN (2, -2) AND I.@DetailKey IS NULL
IF @HideDetailTag = 1 UPDATE D
    SET IndexNo = D.IndexNo + I.IndexNo + CASE WHEN D.DataType > 0 THEN '.0.' WHEN D.DataType = 0 THEN '.1.' ELSE '.A.' END
    FROM #TGLItemDetailed D INNER JOIN #TGLItemDetailedIndex I ON @CollectMatch
    WHERE D.DataType <> -10
DROP TABLE #TGLItemDetailedCollect
DROP TABLE #TGLItemDetailedMulti
