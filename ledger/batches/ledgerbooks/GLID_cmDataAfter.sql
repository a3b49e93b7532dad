-- The sort index and the added rows of the check-item detailed ledger, from
-- the balance rows of #TGLItemBalance (group rows DataType 0, collecting
-- rows 1, the total -10). Keys are compared as the key step wrote them
-- (ItemID, StatID, or ItemKey, StatKey for the types keyed by code), with
-- the account where the group has one: GroupKey, CollectKey and DetailKey
-- are the frame's grouping, collecting and detail keys in those columns.
-- The sort index: one row per balance row but the total, numbered in the
-- book's order (ties by the keys), as eight digits.
IF object_id('tempdb..#TGLItemDetailedIndex') IS NOT NULL DROP TABLE #TGLItemDetailedIndex
CREATE TABLE #TGLItemDetailedIndex (ID int NOT NULL, BalanceRowID int NOT NULL, IndexNo nvarchar(256) NULL,
    AcctID int NULL, ItemID int NULL, ItemCode nvarchar(256) NULL, StatID int NULL, StatCode nvarchar(256) NULL,
    ItemKey nvarchar(256) NULL, StatKey nvarchar(256) NULL)
INSERT INTO #TGLItemDetailedIndex (ID, BalanceRowID, AcctID, ItemID, ItemCode, StatID, StatCode, ItemKey, StatKey)
SELECT ROW_NUMBER() OVER (ORDER BY @IndexOrder, B.StatKey, B.StatID, B.ItemKey, B.ItemID, B.AcctID), B.RowID,
    B.AcctID, B.ItemID, B.ItemCode, B.StatID, B.StatCode, B.ItemKey, B.StatKey
FROM #TGLItemBalance B LEFT JOIN T0102010 TA ON TA.AcctID = B.AcctID
WHERE B.DataType <> -10
UPDATE #TGLItemDetailedIndex SET IndexNo = SUBSTRING(CAST(100000000 + ID AS nvarchar(12)), 2, 8)
CREATE INDEX IX_TGLItemDetailedIndex_Group ON #TGLItemDetailedIndex (@GroupKey)
CREATE INDEX IX_TGLItemDetailedIndex_Collect ON #TGLItemDetailedIndex (@CollectKey)
CREATE INDEX IX_TGLItemDetailedIndex_Row ON #TGLItemDetailedIndex (BalanceRowID)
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
DROP TABLE #TGLItemDetailedCollect
-- Collecting rows shown: every one when the details are hidden, else those
-- whose collecting key has more than one group among the group rows and
-- the voucher lines (their keys: #TGLItemDetailedKey).
IF @CollectTag = 1 UPDATE #TGLItemBalance SET IndexNo = 0
IF object_id('tempdb..#TGLItemDetailedMulti') IS NOT NULL DROP TABLE #TGLItemDetailedMulti
CREATE TABLE #TGLItemDetailedMulti (AcctID int NULL, ItemID int NULL, ItemKey nvarchar(256) NULL, StatID int NULL,
    StatKey nvarchar(256) NULL)
IF @CollectTag = 1 INSERT INTO #TGLItemDetailedMulti (@CollectKey)
    SELECT @CollectKey FROM (SELECT @GroupKey FROM #TGLItemBalance WHERE DataType = 0
        UNION SELECT @GroupKey FROM #TGLItemDetailedKey) G
    GROUP BY @CollectKey HAVING COUNT(*) > 1
IF @CollectTag = 1 UPDATE B SET IndexNo = 2
    FROM #TGLItemBalance B INNER JOIN #TGLItemDetailedMulti M ON M.@CollectKey = B.@CollectKey WHERE B.DataType = 1
DROP TABLE #TGLItemDetailedMulti
-- Openings where a group (a collecting key shown) has one, subtotals where
-- it moved, each under its index number: ".0." before the lines (".1."),
-- ".A." after them.
INSERT INTO #TGLItemDetailed (IndexNo, DataType, Explanation, CurrCode, AcctID, ItemID, ItemCode, ItemName, FTCode,
    StatID, StatCode, StatName, ItemLevelCode, StatLevelCode, ItemKey, StatKey, BalanceQty, DC, Balance, BalanceFC)
SELECT '0.' + I.IndexNo + '.0.', CASE WHEN B.DataType = 0 THEN 1 ELSE 2 END, '期初余额', '@CurrCode', B.AcctID, B.ItemID,
    B.ItemCode, B.ItemName, B.FTCode, B.StatID, B.StatCode, B.StatName, B.ItemLevelCode, B.StatLevelCode, B.ItemKey,
    B.StatKey, B.InitBalanceQty, B.InitDC, B.InitBalance, B.InitBalanceFC
FROM #TGLItemBalance B INNER JOIN #TGLItemDetailedIndex I ON I.BalanceRowID = B.RowID
WHERE (B.DataType = 0 OR (B.DataType = 1 AND (B.IndexNo > 1 OR @HideDetailTag = 1))) AND ISNULL(B.InitBalance, 0) <> 0
INSERT INTO #TGLItemDetailed (IndexNo, DataType, Explanation, CurrCode, AcctID, ItemID, ItemCode, ItemName, FTCode,
    StatID, StatCode, StatName, ItemLevelCode, StatLevelCode, ItemKey, StatKey, DebitQty, Debit, DebitFC, CreditQty,
    Credit, CreditFC, BalanceQty, DC, Balance, BalanceFC)
SELECT '0.' + I.IndexNo + '.A.', CASE WHEN B.DataType = 0 THEN -1 ELSE -2 END, '小计', '@CurrCode', B.AcctID, B.ItemID,
    B.ItemCode, B.ItemName, B.FTCode, B.StatID, B.StatCode, B.StatName, B.ItemLevelCode, B.StatLevelCode, B.ItemKey,
    B.StatKey, B.DebitQty, B.Debit, B.DebitFC, B.CreditQty, B.Credit, B.CreditFC, B.BalanceQty, B.DC, B.Balance,
    B.BalanceFC
FROM #TGLItemBalance B INNER JOIN #TGLItemDetailedIndex I ON I.BalanceRowID = B.RowID
WHERE (B.DataType = 0 OR (B.DataType = 1 AND (B.IndexNo > 1 OR @HideDetailTag = 1)))
    AND (ISNULL(B.Debit, 0) <> 0 OR ISNULL(B.Credit, 0) <> 0)
-- The grand total sorts last ("1." after every "0.…").
INSERT INTO #TGLItemDetailed (IndexNo, DataType, Explanation, CurrCode, DebitQty, Debit, DebitFC, CreditQty, Credit,
    CreditFC, BalanceQty, DC, Balance, BalanceFC)
SELECT '1.', -10, '合计', '@CurrCode', DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, BalanceQty, DC, Balance,
    BalanceFC
FROM #TGLItemBalance WHERE DataType = -10
