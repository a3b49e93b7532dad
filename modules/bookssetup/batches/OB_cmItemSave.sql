-- rights: 2003
-- writes: T0211007, T0211008, T0211018
-- The check-item balances (T0211008) of account @AcctID in '@CurrCode' at
-- the start period @PeriodID rebuilt from its item openings (T0211018),
-- keeping the posted movement: the openings and the year-to-date before
-- the period removed, a row added for every combination without one, then
-- per combination the openings summed (debit positive: a row whose InitDC
-- is not "D" counts negated) and the year-to-date added, the closing
-- recomputed; zero is NULL and rows left all zero are deleted. Two rows
-- have one combination when every check item is equal, a NULL id counting
-- as 0 and a NULL code as ''. The openings are summed per combination in
-- one grouping (S) that each balance row of the account joins by its
-- combination; a row without openings keeps what the first UPDATE left
-- (no opening, the year-to-date its own movement).
DELETE FROM T0211018 WHERE PeriodID = @PeriodID AND AcctID = @AcctID AND DataType = 0 AND CurrCode = '@CurrCode' AND ISNULL(InitBalanceQty, 0) = 0 AND ISNULL(InitBalance, 0) = 0 AND ISNULL(InitBalanceFC, 0) = 0 AND ISNULL(DebitQty, 0) = 0 AND ISNULL(Debit, 0) = 0 AND ISNULL(DebitFC, 0) = 0 AND ISNULL(CreditQty, 0) = 0 AND ISNULL(Credit, 0) = 0 AND ISNULL(CreditFC, 0) = 0 AND ISNULL(YearDebitQty, 0) = 0 AND ISNULL(YearDebit, 0) = 0 AND ISNULL(YearDebitFC, 0) = 0 AND ISNULL(YearCreditQty, 0) = 0 AND ISNULL(YearCredit, 0) = 0 AND ISNULL(YearCreditFC, 0) = 0 AND ISNULL(BalanceQty, 0) = 0 AND ISNULL(Balance, 0) = 0 AND ISNULL(BalanceFC, 0) = 0
UPDATE T0211008 SET InitBalanceQty = NULL, InitBalance = NULL, InitBalanceFC = NULL, YearDebitQty = DebitQty, YearDebit = Debit, YearDebitFC = DebitFC, YearCreditQty = CreditQty, YearCredit = Credit, YearCreditFC = CreditFC
WHERE PeriodID = @PeriodID AND AcctID = @AcctID AND DataType = 0 AND CurrCode = '@CurrCode'
INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, Project, SupplierID, CustomerID, DeptID, EmpID, PartID, POCode, OGCode, SOCode, FTCode, WHCode, DefRef1, DefRef2, DefRef3, DefRef4, DefRef5, DefRef6, DefRef7, DefRef8)
SELECT @PeriodID, @AcctID, 0, '@CurrCode', MIN(I.Project), MIN(I.SupplierID), MIN(I.CustomerID), MIN(I.DeptID), MIN(I.EmpID), MIN(I.PartID), MIN(I.POCode), MIN(I.OGCode), MIN(I.SOCode), MIN(I.FTCode), MIN(I.WHCode), MIN(I.DefRef1), MIN(I.DefRef2), MIN(I.DefRef3), MIN(I.DefRef4), MIN(I.DefRef5), MIN(I.DefRef6), MIN(I.DefRef7), MIN(I.DefRef8)
FROM T0211018 I WHERE I.PeriodID = @PeriodID AND I.AcctID = @AcctID AND I.CurrCode = '@CurrCode'
  AND NOT EXISTS (SELECT 1 FROM T0211008 B WHERE B.PeriodID = @PeriodID AND B.AcctID = @AcctID AND B.DataType = 0 AND B.CurrCode = '@CurrCode'
    AND ISNULL(B.Project, '') = ISNULL(I.Project, '') AND ISNULL(B.SupplierID, 0) = ISNULL(I.SupplierID, 0) AND ISNULL(B.CustomerID, 0) = ISNULL(I.CustomerID, 0) AND ISNULL(B.DeptID, 0) = ISNULL(I.DeptID, 0) AND ISNULL(B.EmpID, 0) = ISNULL(I.EmpID, 0) AND ISNULL(B.PartID, 0) = ISNULL(I.PartID, 0) AND ISNULL(B.POCode, '') = ISNULL(I.POCode, '') AND ISNULL(B.OGCode, '') = ISNULL(I.OGCode, '') AND ISNULL(B.SOCode, '') = ISNULL(I.SOCode, '') AND ISNULL(B.FTCode, '') = ISNULL(I.FTCode, '') AND ISNULL(B.WHCode, '') = ISNULL(I.WHCode, '') AND ISNULL(B.DefRef1, 0) = ISNULL(I.DefRef1, 0) AND ISNULL(B.DefRef2, 0) = ISNULL(I.DefRef2, 0) AND ISNULL(B.DefRef3, 0) = ISNULL(I.DefRef3, 0) AND ISNULL(B.DefRef4, 0) = ISNULL(I.DefRef4, 0) AND ISNULL(B.DefRef5, 0) = ISNULL(I.DefRef5, 0) AND ISNULL(B.DefRef6, 0) = ISNULL(I.DefRef6, 0) AND ISNULL(B.DefRef7, 0) = ISNULL(I.DefRef7, 0) AND ISNULL(B.DefRef8, 0) = ISNULL(I.DefRef8, 0))
GROUP BY ISNULL(I.Project, ''), ISNULL(I.SupplierID, 0), ISNULL(I.CustomerID, 0), ISNULL(I.DeptID, 0), ISNULL(I.EmpID, 0), ISNULL(I.PartID, 0), ISNULL(I.POCode, ''), ISNULL(I.OGCode, ''), ISNULL(I.SOCode, ''), ISNULL(I.FTCode, ''), ISNULL(I.WHCode, ''), ISNULL(I.DefRef1, 0), ISNULL(I.DefRef2, 0), ISNULL(I.DefRef3, 0), ISNULL(I.DefRef4, 0), ISNULL(I.DefRef5, 0), ISNULL(I.DefRef6, 0), ISNULL(I.DefRef7, 0), ISNULL(I.DefRef8, 0)
UPDATE T0211008 SET InitBalanceQty = S.InitQty,
    InitBalance = S.InitHome,
    InitBalanceFC = S.InitFC,
    YearDebitQty = ROUND(ISNULL(T0211008.YearDebitQty, 0) + ISNULL(S.YearDebitQty, 0), 6),
    YearDebit = ROUND(ISNULL(T0211008.YearDebit, 0) + ISNULL(S.YearDebitHome, 0), 6),
    YearDebitFC = ROUND(ISNULL(T0211008.YearDebitFC, 0) + ISNULL(S.YearDebitFC, 0), 6),
    YearCreditQty = ROUND(ISNULL(T0211008.YearCreditQty, 0) + ISNULL(S.YearCreditQty, 0), 6),
    YearCredit = ROUND(ISNULL(T0211008.YearCredit, 0) + ISNULL(S.YearCreditHome, 0), 6),
    YearCreditFC = ROUND(ISNULL(T0211008.YearCreditFC, 0) + ISNULL(S.YearCreditFC, 0), 6)
FROM (SELECT ISNULL(I.Project, '') AS K_Project, ISNULL(I.SupplierID, 0) AS K_SupplierID, ISNULL(I.CustomerID, 0) AS K_CustomerID, ISNULL(I.DeptID, 0) AS K_DeptID, ISNULL(I.EmpID, 0) AS K_EmpID, ISNULL(I.PartID, 0) AS K_PartID, ISNULL(I.POCode, '') AS K_POCode, ISNULL(I.OGCode, '') AS K_OGCode, ISNULL(I.SOCode, '') AS K_SOCode, ISNULL(I.FTCode, '') AS K_FTCode, ISNULL(I.WHCode, '') AS K_WHCode, ISNULL(I.DefRef1, 0) AS K_DefRef1, ISNULL(I.DefRef2, 0) AS K_DefRef2, ISNULL(I.DefRef3, 0) AS K_DefRef3, ISNULL(I.DefRef4, 0) AS K_DefRef4, ISNULL(I.DefRef5, 0) AS K_DefRef5, ISNULL(I.DefRef6, 0) AS K_DefRef6, ISNULL(I.DefRef7, 0) AS K_DefRef7, ISNULL(I.DefRef8, 0) AS K_DefRef8,
    ROUND(SUM(CASE WHEN I.InitDC = 'D' THEN ISNULL(I.InitBalanceQty, 0) ELSE 0 - ISNULL(I.InitBalanceQty, 0) END), 6) AS InitQty,
    ROUND(SUM(CASE WHEN I.InitDC = 'D' THEN ISNULL(I.InitBalance, 0) ELSE 0 - ISNULL(I.InitBalance, 0) END), 6) AS InitHome,
    ROUND(SUM(CASE WHEN I.InitDC = 'D' THEN ISNULL(I.InitBalanceFC, 0) ELSE 0 - ISNULL(I.InitBalanceFC, 0) END), 6) AS InitFC,
    ROUND(SUM(ISNULL(I.YearDebitQty, 0)), 6) AS YearDebitQty,
    ROUND(SUM(ISNULL(I.YearDebit, 0)), 6) AS YearDebitHome,
    ROUND(SUM(ISNULL(I.YearDebitFC, 0)), 6) AS YearDebitFC,
    ROUND(SUM(ISNULL(I.YearCreditQty, 0)), 6) AS YearCreditQty,
    ROUND(SUM(ISNULL(I.YearCredit, 0)), 6) AS YearCreditHome,
    ROUND(SUM(ISNULL(I.YearCreditFC, 0)), 6) AS YearCreditFC
    FROM T0211018 I WHERE I.PeriodID = @PeriodID AND I.AcctID = @AcctID AND I.CurrCode = '@CurrCode'
    GROUP BY ISNULL(I.Project, ''), ISNULL(I.SupplierID, 0), ISNULL(I.CustomerID, 0), ISNULL(I.DeptID, 0), ISNULL(I.EmpID, 0), ISNULL(I.PartID, 0), ISNULL(I.POCode, ''), ISNULL(I.OGCode, ''), ISNULL(I.SOCode, ''), ISNULL(I.FTCode, ''), ISNULL(I.WHCode, ''), ISNULL(I.DefRef1, 0), ISNULL(I.DefRef2, 0), ISNULL(I.DefRef3, 0), ISNULL(I.DefRef4, 0), ISNULL(I.DefRef5, 0), ISNULL(I.DefRef6, 0), ISNULL(I.DefRef7, 0), ISNULL(I.DefRef8, 0)) S
WHERE T0211008.PeriodID = @PeriodID AND T0211008.AcctID = @AcctID AND T0211008.DataType = 0 AND T0211008.CurrCode = '@CurrCode'
  AND S.K_Project = ISNULL(T0211008.Project, '') AND S.K_SupplierID = ISNULL(T0211008.SupplierID, 0) AND S.K_CustomerID = ISNULL(T0211008.CustomerID, 0) AND S.K_DeptID = ISNULL(T0211008.DeptID, 0) AND S.K_EmpID = ISNULL(T0211008.EmpID, 0) AND S.K_PartID = ISNULL(T0211008.PartID, 0) AND S.K_POCode = ISNULL(T0211008.POCode, '') AND S.K_OGCode = ISNULL(T0211008.OGCode, '') AND S.K_SOCode = ISNULL(T0211008.SOCode, '') AND S.K_FTCode = ISNULL(T0211008.FTCode, '') AND S.K_WHCode = ISNULL(T0211008.WHCode, '') AND S.K_DefRef1 = ISNULL(T0211008.DefRef1, 0) AND S.K_DefRef2 = ISNULL(T0211008.DefRef2, 0) AND S.K_DefRef3 = ISNULL(T0211008.DefRef3, 0) AND S.K_DefRef4 = ISNULL(T0211008.DefRef4, 0) AND S.K_DefRef5 = ISNULL(T0211008.DefRef5, 0) AND S.K_DefRef6 = ISNULL(T0211008.DefRef6, 0) AND S.K_DefRef7 = ISNULL(T0211008.DefRef7, 0) AND S.K_DefRef8 = ISNULL(T0211008.DefRef8, 0)
UPDATE T0211008 SET BalanceQty = ROUND(ISNULL(InitBalanceQty, 0) + ISNULL(DebitQty, 0) - ISNULL(CreditQty, 0), 6), Balance = ROUND(ISNULL(InitBalance, 0) + ISNULL(Debit, 0) - ISNULL(Credit, 0), 6), BalanceFC = ROUND(ISNULL(InitBalanceFC, 0) + ISNULL(DebitFC, 0) - ISNULL(CreditFC, 0), 6)
WHERE PeriodID = @PeriodID AND AcctID = @AcctID AND DataType = 0 AND CurrCode = '@CurrCode'
UPDATE T0211008 SET InitBalanceQty = CASE WHEN InitBalanceQty = 0 THEN NULL ELSE InitBalanceQty END, InitBalance = CASE WHEN InitBalance = 0 THEN NULL ELSE InitBalance END, InitBalanceFC = CASE WHEN InitBalanceFC = 0 THEN NULL ELSE InitBalanceFC END, DebitQty = CASE WHEN DebitQty = 0 THEN NULL ELSE DebitQty END, Debit = CASE WHEN Debit = 0 THEN NULL ELSE Debit END, DebitFC = CASE WHEN DebitFC = 0 THEN NULL ELSE DebitFC END, CreditQty = CASE WHEN CreditQty = 0 THEN NULL ELSE CreditQty END, Credit = CASE WHEN Credit = 0 THEN NULL ELSE Credit END, CreditFC = CASE WHEN CreditFC = 0 THEN NULL ELSE CreditFC END, YearDebitQty = CASE WHEN YearDebitQty = 0 THEN NULL ELSE YearDebitQty END, YearDebit = CASE WHEN YearDebit = 0 THEN NULL ELSE YearDebit END, YearDebitFC = CASE WHEN YearDebitFC = 0 THEN NULL ELSE YearDebitFC END, YearCreditQty = CASE WHEN YearCreditQty = 0 THEN NULL ELSE YearCreditQty END, YearCredit = CASE WHEN YearCredit = 0 THEN NULL ELSE YearCredit END, YearCreditFC = CASE WHEN YearCreditFC = 0 THEN NULL ELSE YearCreditFC END, BalanceQty = CASE WHEN BalanceQty = 0 THEN NULL ELSE BalanceQty END, Balance = CASE WHEN Balance = 0 THEN NULL ELSE Balance END, BalanceFC = CASE WHEN BalanceFC = 0 THEN NULL ELSE BalanceFC END
WHERE PeriodID = @PeriodID AND AcctID = @AcctID AND DataType = 0 AND CurrCode = '@CurrCode'
DELETE FROM T0211008 WHERE PeriodID = @PeriodID AND AcctID = @AcctID AND DataType = 0 AND CurrCode = '@CurrCode' AND ISNULL(InitBalanceQty, 0) = 0 AND ISNULL(InitBalance, 0) = 0 AND ISNULL(InitBalanceFC, 0) = 0 AND ISNULL(DebitQty, 0) = 0 AND ISNULL(Debit, 0) = 0 AND ISNULL(DebitFC, 0) = 0 AND ISNULL(CreditQty, 0) = 0 AND ISNULL(Credit, 0) = 0 AND ISNULL(CreditFC, 0) = 0 AND ISNULL(YearDebitQty, 0) = 0 AND ISNULL(YearDebit, 0) = 0 AND ISNULL(YearDebitFC, 0) = 0 AND ISNULL(YearCreditQty, 0) = 0 AND ISNULL(YearCredit, 0) = 0 AND ISNULL(YearCreditFC, 0) = 0 AND ISNULL(BalanceQty, 0) = 0 AND ISNULL(Balance, 0) = 0 AND ISNULL(BalanceFC, 0) = 0
