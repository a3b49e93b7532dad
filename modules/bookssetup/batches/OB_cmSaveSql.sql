-- rights: 2003
-- writes: T0211007, T0211008, T0211018
-- The opening balance entry's save of @PeriodID (the GL start period) in
-- '@CurrCode' from the work table #TInitBalance, whose openings and
-- year-start balances stand in the account's direction: both made
-- debit-positive; when the start period is not the first of its year
-- (@YearPeriodID), the year's first period rewritten (opening := the
-- year-start balance, turnover := the turnover before the start period,
-- closing := the start opening); the start period's rows written from the
-- work table: every account of @AcctWhere has its row there, so each of
-- its stored rows takes the opening, the year sums (the entered ones plus
-- the period's own turnover) and the closing (opening plus movement) from
-- it, and no stored opening of those accounts is left to clear first; rows
-- left all zero deleted; the values written there are NULL for zero (what
-- OB_cmIsNull.sql stores after the save), so its pass finds them done.
-- Every amount exact (numeric(19,6), ROUND(…, 6) where SQLite sums
-- doubles). @AcctWhere narrows it to the accounts written: the edited
-- rows ("AND AcctID IN (SELECT AcctID FROM #TInitEdits)", the entry's
-- save) or one account ("AND AcctID = n", the by-item entry's save).
UPDATE #TInitBalance SET InitDC = 'D', InitBalanceQty = 0 - ISNULL(InitBalanceQty, 0), InitBalance = 0 - ISNULL(InitBalance, 0), InitBalanceFC = 0 - ISNULL(InitBalanceFC, 0) WHERE InitDC = 'C' @AcctWhere
UPDATE #TInitBalance SET DC = 'D', BalanceQty = 0 - ISNULL(BalanceQty, 0), Balance = 0 - ISNULL(Balance, 0), BalanceFC = 0 - ISNULL(BalanceFC, 0) WHERE DC = 'C' AND @PeriodID <> @YearPeriodID @AcctWhere
DELETE FROM T0211007 WHERE PeriodID = @YearPeriodID AND DataType = 0 AND CurrCode = '@CurrCode' AND @PeriodID <> @YearPeriodID @AcctWhere
INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC)
SELECT @YearPeriodID, W.AcctID, 0, '@CurrCode', W.BalanceQty, W.Balance, W.BalanceFC, W.YearDebitQty, W.YearDebit, W.YearDebitFC, W.YearCreditQty, W.YearCredit, W.YearCreditFC, W.YearDebitQty, W.YearDebit, W.YearDebitFC, W.YearCreditQty, W.YearCredit, W.YearCreditFC, W.InitBalanceQty, W.InitBalance, W.InitBalanceFC
FROM #TInitBalance W WHERE W.AcctID > 0 AND @PeriodID <> @YearPeriodID @AcctWhere
  AND (ISNULL(W.InitBalanceQty, 0) <> 0 OR ISNULL(W.InitBalance, 0) <> 0 OR ISNULL(W.InitBalanceFC, 0) <> 0 OR ISNULL(W.DebitQty, 0) <> 0 OR ISNULL(W.Debit, 0) <> 0 OR ISNULL(W.DebitFC, 0) <> 0 OR ISNULL(W.CreditQty, 0) <> 0 OR ISNULL(W.Credit, 0) <> 0 OR ISNULL(W.CreditFC, 0) <> 0 OR ISNULL(W.YearDebitQty, 0) <> 0 OR ISNULL(W.YearDebit, 0) <> 0 OR ISNULL(W.YearDebitFC, 0) <> 0 OR ISNULL(W.YearCreditQty, 0) <> 0 OR ISNULL(W.YearCredit, 0) <> 0 OR ISNULL(W.YearCreditFC, 0) <> 0 OR ISNULL(W.BalanceQty, 0) <> 0 OR ISNULL(W.Balance, 0) <> 0 OR ISNULL(W.BalanceFC, 0) <> 0)
INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode)
SELECT @PeriodID, W.AcctID, 0, '@CurrCode' FROM #TInitBalance W
WHERE W.AcctID > 0 @AcctWhere AND (ISNULL(W.InitBalanceQty, 0) <> 0 OR ISNULL(W.InitBalance, 0) <> 0 OR ISNULL(W.InitBalanceFC, 0) <> 0 OR ISNULL(W.DebitQty, 0) <> 0 OR ISNULL(W.Debit, 0) <> 0 OR ISNULL(W.DebitFC, 0) <> 0 OR ISNULL(W.CreditQty, 0) <> 0 OR ISNULL(W.Credit, 0) <> 0 OR ISNULL(W.CreditFC, 0) <> 0 OR ISNULL(W.YearDebitQty, 0) <> 0 OR ISNULL(W.YearDebit, 0) <> 0 OR ISNULL(W.YearDebitFC, 0) <> 0 OR ISNULL(W.YearCreditQty, 0) <> 0 OR ISNULL(W.YearCredit, 0) <> 0 OR ISNULL(W.YearCreditFC, 0) <> 0 OR ISNULL(W.BalanceQty, 0) <> 0 OR ISNULL(W.Balance, 0) <> 0 OR ISNULL(W.BalanceFC, 0) <> 0)
  AND NOT EXISTS (SELECT 1 FROM T0211007 T WHERE T.PeriodID = @PeriodID AND T.AcctID = W.AcctID AND T.DataType = 0 AND T.CurrCode = '@CurrCode')
UPDATE T0211007 SET InitBalanceQty = NULLIF(W.InitBalanceQty, 0),
    InitBalance = NULLIF(W.InitBalance, 0),
    InitBalanceFC = NULLIF(W.InitBalanceFC, 0),
    YearDebitQty = NULLIF(ROUND(ISNULL(W.YearDebitQty, 0) + ISNULL(T0211007.DebitQty, 0), 6), 0),
    YearDebit = NULLIF(ROUND(ISNULL(W.YearDebit, 0) + ISNULL(T0211007.Debit, 0), 6), 0),
    YearDebitFC = NULLIF(ROUND(ISNULL(W.YearDebitFC, 0) + ISNULL(T0211007.DebitFC, 0), 6), 0),
    YearCreditQty = NULLIF(ROUND(ISNULL(W.YearCreditQty, 0) + ISNULL(T0211007.CreditQty, 0), 6), 0),
    YearCredit = NULLIF(ROUND(ISNULL(W.YearCredit, 0) + ISNULL(T0211007.Credit, 0), 6), 0),
    YearCreditFC = NULLIF(ROUND(ISNULL(W.YearCreditFC, 0) + ISNULL(T0211007.CreditFC, 0), 6), 0),
    BalanceQty = NULLIF(ROUND(ISNULL(W.InitBalanceQty, 0) + ISNULL(T0211007.DebitQty, 0) - ISNULL(T0211007.CreditQty, 0), 6), 0),
    Balance = NULLIF(ROUND(ISNULL(W.InitBalance, 0) + ISNULL(T0211007.Debit, 0) - ISNULL(T0211007.Credit, 0), 6), 0),
    BalanceFC = NULLIF(ROUND(ISNULL(W.InitBalanceFC, 0) + ISNULL(T0211007.DebitFC, 0) - ISNULL(T0211007.CreditFC, 0), 6), 0)
FROM (SELECT * FROM #TInitBalance WHERE 1 = 1 @AcctWhere) W
WHERE W.AcctID = T0211007.AcctID AND T0211007.PeriodID = @PeriodID AND T0211007.DataType = 0 AND T0211007.CurrCode = '@CurrCode'
DELETE FROM T0211007 WHERE PeriodID IN (@PeriodID, @YearPeriodID) AND DataType = 0 AND CurrCode = '@CurrCode' @AcctWhere
  AND ISNULL(InitBalanceQty, 0) = 0 AND ISNULL(InitBalance, 0) = 0 AND ISNULL(InitBalanceFC, 0) = 0 AND ISNULL(DebitQty, 0) = 0 AND ISNULL(Debit, 0) = 0 AND ISNULL(DebitFC, 0) = 0 AND ISNULL(CreditQty, 0) = 0 AND ISNULL(Credit, 0) = 0 AND ISNULL(CreditFC, 0) = 0 AND ISNULL(YearDebitQty, 0) = 0 AND ISNULL(YearDebit, 0) = 0 AND ISNULL(YearDebitFC, 0) = 0 AND ISNULL(YearCreditQty, 0) = 0 AND ISNULL(YearCredit, 0) = 0 AND ISNULL(YearCreditFC, 0) = 0 AND ISNULL(BalanceQty, 0) = 0 AND ISNULL(Balance, 0) = 0 AND ISNULL(BalanceFC, 0) = 0
