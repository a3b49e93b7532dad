-- rights: 2083
-- Cash-flow statement, batch C: the statement rows into #TFundsFlowValue.
-- ItemAmounts fills #TFundsFlowAmt with the amounts of the items (the
-- statement: main and supplementary split lines of the range and the
-- openings; the opening values: the openings alone), every part kept, then
-- summed per item. Row kinds (DacvNum): 0 title, 1 category on one line,
-- 2 subtotal, 3 net amount, 9 item; codes: category code, "-A-" + item
-- code, "-E-", "-N-"; the closing block under the categories 14 and 15.
-- Category sums cover the items below the category code; net rows count
-- inflows ("D" or no direction) less outflows. Category 14 takes every
-- item not below category 15, inflows less outflows (no direction counts
-- as outflow there), before the items below one-line categories leave.
IF OBJECT_ID('tempdb..#TFundsFlowAmt') IS NOT NULL DROP TABLE #TFundsFlowAmt
CREATE TABLE #TFundsFlowAmt (DacvID int NOT NULL, DacvTotal numeric(19,6) NULL, DacvTotalFC numeric(19,6) NULL)
@ItemAmounts
IF OBJECT_ID('tempdb..#TFundsFlowValue') IS NOT NULL DROP TABLE #TFundsFlowValue
CREATE TABLE #TFundsFlowValue (DacvNum int NOT NULL, DacvID int NOT NULL, DacvLevel int NOT NULL,
    DacvDesc nvarchar(256) NULL, DacvCode nvarchar(64) NULL, DacvLevels int NULL, DacvDC nvarchar(1) NULL,
    DacvTotal numeric(19,6) NULL, DacvTotalFC numeric(19,6) NULL, SortCode nvarchar(64) NULL)
-- SortCode orders the rows (the tails RowID by it): the code with its
-- tail's letters but without the hyphens, so a category's items ("A")
-- come before its subtotal ("E"), its sub-categories before its net row
-- ("N"), the net increase's title before its opening and closing cash
-- ("A", "B"), and the change of cash and equivalents ("K") closes the
-- supplementary part after its categories.
-- 1. The items.
INSERT INTO #TFundsFlowValue (DacvNum, DacvID, DacvLevel, DacvDesc, DacvCode, DacvLevels, DacvDC, DacvTotal, DacvTotalFC, SortCode)
SELECT 9, I.DacvID, I.DacvLevel, I.DacvName, C.DacvLevelCode + '-A-' + ISNULL(I.DacvCode, ''), C.DacvLevels + 1, I.DacvDC,
    S.DacvTotal, S.DacvTotalFC, C.DacvLevelCode + 'A' + ISNULL(I.DacvCode, '')
FROM T0102055 I INNER JOIN T0102053 C ON C.DacvLevel = I.DacvLevel
LEFT JOIN (SELECT DacvID, ROUND(SUM(DacvTotal), 6) AS DacvTotal, ROUND(SUM(DacvTotalFC), 6) AS DacvTotalFC
    FROM #TFundsFlowAmt GROUP BY DacvID) S ON S.DacvID = I.DacvID
WHERE I.ACheckID = 0
DROP TABLE #TFundsFlowAmt
-- 2. The category sums and net amounts over the items with an amount.
IF OBJECT_ID('tempdb..#TFundsFlowSUMValue') IS NOT NULL DROP TABLE #TFundsFlowSUMValue
CREATE TABLE #TFundsFlowSUMValue (DacvLevel int NOT NULL, DacvTotal numeric(19,6) NULL, DacvTotalFC numeric(19,6) NULL,
    NetTotal numeric(19,6) NULL, NetTotalFC numeric(19,6) NULL)
INSERT INTO #TFundsFlowSUMValue (DacvLevel, DacvTotal, DacvTotalFC, NetTotal, NetTotalFC)
SELECT C.DacvLevel, ROUND(SUM(V.DacvTotal), 6), ROUND(SUM(V.DacvTotalFC), 6),
    ROUND(SUM(CASE WHEN ISNULL(V.DacvDC, '') = 'D' OR ISNULL(V.DacvDC, '') = '' THEN V.DacvTotal ELSE 0 - V.DacvTotal END), 6),
    ROUND(SUM(CASE WHEN ISNULL(V.DacvDC, '') = 'D' OR ISNULL(V.DacvDC, '') = '' THEN V.DacvTotalFC ELSE 0 - V.DacvTotalFC END), 6)
FROM T0102053 C INNER JOIN #TFundsFlowValue V
    ON V.DacvNum = 9 AND SUBSTRING(V.DacvCode, 1, LEN(C.DacvLevelCode)) = C.DacvLevelCode
WHERE C.ACheckID = 0 AND (V.DacvTotal IS NOT NULL OR V.DacvTotalFC IS NOT NULL)
GROUP BY C.DacvLevel
-- 3. Titles.
INSERT INTO #TFundsFlowValue (DacvNum, DacvID, DacvLevel, DacvDesc, DacvCode, DacvLevels, SortCode)
SELECT 0, 0, C.DacvLevel, C.DacvClassName, C.DacvLevelCode, C.DacvLevels, C.DacvLevelCode FROM T0102053 C
WHERE C.ACheckID = 0 AND (C.DacvTitleTag = 1 OR C.DacvCalTag = 1)
-- 4. Categories on one line.
INSERT INTO #TFundsFlowValue (DacvNum, DacvID, DacvLevel, DacvDesc, DacvCode, DacvLevels, DacvTotal, DacvTotalFC, SortCode)
SELECT 1, 0, C.DacvLevel, C.DacvClassName, C.DacvLevelCode, C.DacvLevels, S.DacvTotal, S.DacvTotalFC, C.DacvLevelCode
FROM T0102053 C LEFT JOIN #TFundsFlowSUMValue S ON S.DacvLevel = C.DacvLevel
WHERE C.ACheckID = 0 AND C.DacvGroupTag = 1
-- 5. Subtotals.
INSERT INTO #TFundsFlowValue (DacvNum, DacvID, DacvLevel, DacvDesc, DacvCode, DacvLevels, DacvTotal, DacvTotalFC, SortCode)
SELECT 2, 0, C.DacvLevel, C.DacvClassName + '小计', C.DacvLevelCode + '-E-', C.DacvLevels, S.DacvTotal, S.DacvTotalFC,
    C.DacvLevelCode + 'E'
FROM T0102053 C LEFT JOIN #TFundsFlowSUMValue S ON S.DacvLevel = C.DacvLevel
WHERE C.ACheckID = 0 AND (@SubtotalTags)
-- 6. Net amounts.
INSERT INTO #TFundsFlowValue (DacvNum, DacvID, DacvLevel, DacvDesc, DacvCode, DacvLevels, DacvTotal, DacvTotalFC, SortCode)
SELECT 3, 0, C.DacvLevel, C.DacvClassName + '净额', C.DacvLevelCode + '-N-', C.DacvLevels + 1, S.NetTotal, S.NetTotalFC,
    C.DacvLevelCode + 'N'
FROM T0102053 C LEFT JOIN #TFundsFlowSUMValue S ON S.DacvLevel = C.DacvLevel
WHERE C.ACheckID = 0 AND C.DacvCalTag = 1
-- 9. The net increase (category 14), from every item not below category
-- 15, taken while all items are still there.
DECLARE @Code14 nvarchar(200), @Code15 nvarchar(200), @Net numeric(19,6), @NetFC numeric(19,6)
SELECT @Code14 = DacvLevelCode FROM T0102053 WHERE DacvLevel = 14
SELECT @Code15 = DacvLevelCode FROM T0102053 WHERE DacvLevel = 15
SELECT @Net = ROUND(SUM(CASE WHEN V.DacvDC = 'D' THEN V.DacvTotal ELSE 0 - V.DacvTotal END), 6),
    @NetFC = ROUND(SUM(CASE WHEN V.DacvDC = 'D' THEN V.DacvTotalFC ELSE 0 - V.DacvTotalFC END), 6)
FROM #TFundsFlowValue V
WHERE V.DacvNum = 9 AND (@Code15 IS NULL OR SUBSTRING(V.DacvCode, 1, LEN(@Code15)) <> @Code15)
IF @Net = 0 SELECT @Net = NULL
IF @NetFC = 0 SELECT @NetFC = NULL
UPDATE #TFundsFlowValue SET DacvTotal = @Net, DacvTotalFC = @NetFC WHERE DacvLevel = 14 AND DacvNum <> 9
-- 7. The items below a category shown on one line (or as its subtotal alone).
UPDATE V SET DacvNum = -9 FROM #TFundsFlowValue V INNER JOIN T0102053 C
    ON C.ACheckID = 0 AND (@HiddenTags) AND SUBSTRING(V.DacvCode, 1, LEN(C.DacvLevelCode)) = C.DacvLevelCode
WHERE V.DacvNum = 9
DELETE FROM #TFundsFlowValue WHERE DacvNum = -9
-- 8. The opening and the closing cash under category 14.
IF @Code14 IS NOT NULL
    INSERT INTO #TFundsFlowValue (DacvNum, DacvID, DacvLevel, DacvDesc, DacvCode, DacvLevels, SortCode) VALUES
    (3, -100, 0, '加：期初现金及现金等价物余额', @Code14 + '-A', 2, @Code14 + 'A'),
    (0, -101, 0, '期末现金及现金等价物余额', @Code14 + '-B', 1, @Code14 + 'B')
-- 10. The closing block under category 15.
IF @Code15 IS NOT NULL
    INSERT INTO #TFundsFlowValue (DacvNum, DacvID, DacvLevel, DacvDesc, DacvCode, DacvLevels, SortCode) VALUES
    (0, 0, 0, '现金及现金等价物净变动情况', @Code15 + '-K-00', 2, @Code15 + 'K00'),
    (9, -1, 0, '现金的期末余额', @Code15 + '-K-01', 3, @Code15 + 'K01'),
    (9, -2, 0, '减：现金的期初余额', @Code15 + '-K-02', 3, @Code15 + 'K02'),
    (9, -3, 0, '加：现金等价物的期末余额', @Code15 + '-K-03', 3, @Code15 + 'K03'),
    (9, -4, 0, '减：现金等价物的期初余额', @Code15 + '-K-04', 3, @Code15 + 'K04'),
    (3, -5, 0, '现金及现金等价物净增加额', @Code15 + '-K-05', 3, @Code15 + 'K05')
-- 11. The cash, bank and equivalent balances (the statement only).
@ClosingBalances
-- 12. The opening values of the closing block.
IF OBJECT_ID('tempdb..#TFundsFlowInit') IS NOT NULL DROP TABLE #TFundsFlowInit
CREATE TABLE #TFundsFlowInit (DacvID int NOT NULL, InitValue numeric(19,6) NULL, InitValueFC numeric(19,6) NULL)
INSERT INTO #TFundsFlowInit (DacvID, InitValue, InitValueFC)
SELECT TB.DacvID, ROUND(SUM(TB.InitValue), 6), ROUND(SUM(TB.InitValueFC), 6) FROM T0211006 TB
WHERE TB.DacvID >= -4 AND TB.DacvID <= -1 AND @InitPeriod @CurrCode
GROUP BY TB.DacvID
UPDATE V SET DacvTotal = CASE WHEN V.DacvTotal IS NULL AND I.InitValue IS NULL THEN NULL
        ELSE ISNULL(V.DacvTotal, 0) + ISNULL(I.InitValue, 0) END,
    DacvTotalFC = CASE WHEN V.DacvTotalFC IS NULL AND I.InitValueFC IS NULL THEN NULL
        ELSE ISNULL(V.DacvTotalFC, 0) + ISNULL(I.InitValueFC, 0) END
FROM #TFundsFlowValue V INNER JOIN #TFundsFlowInit I ON I.DacvID = V.DacvID
DROP TABLE #TFundsFlowInit
-- 13. The supplementary part moves one level up (its items excepted).
IF @Code15 IS NOT NULL
    UPDATE #TFundsFlowValue SET DacvLevels = DacvLevels - 1
    WHERE DacvNum <> 9 AND SUBSTRING(DacvCode, 1, LEN(@Code15)) = @Code15 AND DacvCode <> @Code15
-- 14. The net increase from the closing block, and the cash at the start
-- and at the end of the range.
DECLARE @O numeric(19,6), @OFC numeric(19,6), @C numeric(19,6), @CFC numeric(19,6), @N14 numeric(19,6), @N14FC numeric(19,6)
SELECT @O = ROUND(SUM(CASE WHEN DacvID IN (-2, -4) THEN ISNULL(DacvTotal, 0) ELSE 0 END), 6),
    @OFC = ROUND(SUM(CASE WHEN DacvID IN (-2, -4) THEN ISNULL(DacvTotalFC, 0) ELSE 0 END), 6),
    @C = ROUND(SUM(CASE WHEN DacvID IN (-1, -3) THEN ISNULL(DacvTotal, 0) ELSE 0 END), 6),
    @CFC = ROUND(SUM(CASE WHEN DacvID IN (-1, -3) THEN ISNULL(DacvTotalFC, 0) ELSE 0 END), 6)
FROM #TFundsFlowValue WHERE DacvID >= -4 AND DacvID <= -1
SELECT @O = ISNULL(@O, 0), @OFC = ISNULL(@OFC, 0), @C = ISNULL(@C, 0), @CFC = ISNULL(@CFC, 0)
SELECT @N14 = ISNULL(@Net, 0), @N14FC = ISNULL(@NetFC, 0)
UPDATE #TFundsFlowValue SET DacvTotal = CASE WHEN @C - @O = 0 THEN NULL ELSE @C - @O END,
    DacvTotalFC = CASE WHEN @CFC - @OFC = 0 THEN NULL ELSE @CFC - @OFC END WHERE DacvID = -5
UPDATE #TFundsFlowValue SET DacvTotal = CASE WHEN @O = 0 THEN NULL ELSE @O END,
    DacvTotalFC = CASE WHEN @OFC = 0 THEN NULL ELSE @OFC END, DacvLevels = 2 WHERE DacvID = -100
UPDATE #TFundsFlowValue SET DacvTotal = CASE WHEN @O + @N14 = 0 THEN NULL ELSE @O + @N14 END,
    DacvTotalFC = CASE WHEN @OFC + @N14FC = 0 THEN NULL ELSE @OFC + @N14FC END, DacvLevels = 1 WHERE DacvID = -101
DROP TABLE #TFundsFlowSUMValue
