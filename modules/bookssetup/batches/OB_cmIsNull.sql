-- rights: 2003
-- writes: T0211007, T0211008, T0211018
-- Every zero value of the balance rows the save wrote (@PeriodID and
-- @YearPeriodID in '@CurrCode', @AcctWhere) stored as NULL.
UPDATE T0211007 SET InitBalanceQty = CASE WHEN InitBalanceQty = 0 THEN NULL ELSE InitBalanceQty END,
    InitBalance = CASE WHEN InitBalance = 0 THEN NULL ELSE InitBalance END,
    InitBalanceFC = CASE WHEN InitBalanceFC = 0 THEN NULL ELSE InitBalanceFC END,
    DebitQty = CASE WHEN DebitQty = 0 THEN NULL ELSE DebitQty END,
    Debit = CASE WHEN Debit = 0 THEN NULL ELSE Debit END,
    DebitFC = CASE WHEN DebitFC = 0 THEN NULL ELSE DebitFC END,
    CreditQty = CASE WHEN CreditQty = 0 THEN NULL ELSE CreditQty END,
    Credit = CASE WHEN Credit = 0 THEN NULL ELSE Credit END,
    CreditFC = CASE WHEN CreditFC = 0 THEN NULL ELSE CreditFC END,
    YearDebitQty = CASE WHEN YearDebitQty = 0 THEN NULL ELSE YearDebitQty END,
    YearDebit = CASE WHEN YearDebit = 0 THEN NULL ELSE YearDebit END,
    YearDebitFC = CASE WHEN YearDebitFC = 0 THEN NULL ELSE YearDebitFC END,
    YearCreditQty = CASE WHEN YearCreditQty = 0 THEN NULL ELSE YearCreditQty END,
    YearCredit = CASE WHEN YearCredit = 0 THEN NULL ELSE YearCredit END,
    YearCreditFC = CASE WHEN YearCreditFC = 0 THEN NULL ELSE YearCreditFC END,
    BalanceQty = CASE WHEN BalanceQty = 0 THEN NULL ELSE BalanceQty END,
    Balance = CASE WHEN Balance = 0 THEN NULL ELSE Balance END,
    BalanceFC = CASE WHEN BalanceFC = 0 THEN NULL ELSE BalanceFC END
WHERE PeriodID IN (@PeriodID, @YearPeriodID) AND CurrCode = '@CurrCode' @AcctWhere AND (InitBalanceQty = 0 OR InitBalance = 0 OR InitBalanceFC = 0 OR DebitQty = 0 OR Debit = 0 OR DebitFC = 0 OR CreditQty = 0 OR Credit = 0 OR CreditFC = 0 OR YearDebitQty = 0 OR YearDebit = 0 OR YearDebitFC = 0 OR YearCreditQty = 0 OR YearCredit = 0 OR YearCreditFC = 0 OR BalanceQty = 0 OR Balance = 0 OR BalanceFC = 0)
