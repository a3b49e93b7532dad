-- rights: 2003
-- writes: T0211007, T0211008, T0211018
-- The stored balance rows of the entry's period @PeriodID and year period
-- @YearPeriodID in '@CurrCode' as the load saw them (#TInitStored): the
-- save refuses when they changed since. With it the load's scope
-- #TInitScope (one row: the period the entry shows and the currency), which
-- the entry's rows (QX_FINOpeningBalanceRows) are computed under, and the
-- version of the stored rows (T0211019: see OB_cmVersion.sql) when it is
-- not marked Changed and @PeriodID is the start period, else NULL. The
-- version is read before the rows: a change committed between the two
-- marks it Changed, and the save compares the rows. The
-- snapshot has no index: its readers join it whole (the rows shown, the
-- save's check) or by the few accounts a save wrote; on PostgreSQL a load,
-- a save and a by-item save each ran slower with one.
IF OBJECT_ID('tempdb..#TInitStored') IS NOT NULL DROP TABLE #TInitStored
IF OBJECT_ID('tempdb..#TInitScope') IS NOT NULL DROP TABLE #TInitScope
CREATE TABLE #TInitScope (PeriodID int NOT NULL, CurrCode nvarchar(8) NOT NULL, Version bigint NULL)
INSERT INTO #TInitScope (PeriodID, CurrCode, Version)
SELECT @PeriodID, '@CurrCode', (SELECT V.Version FROM T0211019 V WHERE V.DefID = 1 AND V.Changed = 0 AND V.StartPeriodID = @PeriodID)
CREATE TABLE #TInitStored (PeriodID int NOT NULL, AcctID int NOT NULL, InitBalanceQty numeric(19,6) NULL, InitBalance numeric(19,6) NULL, InitBalanceFC numeric(19,6) NULL, DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL, CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL, YearDebitQty numeric(19,6) NULL, YearDebit numeric(19,6) NULL, YearDebitFC numeric(19,6) NULL, YearCreditQty numeric(19,6) NULL, YearCredit numeric(19,6) NULL, YearCreditFC numeric(19,6) NULL, BalanceQty numeric(19,6) NULL, Balance numeric(19,6) NULL, BalanceFC numeric(19,6) NULL)
INSERT INTO #TInitStored (PeriodID, AcctID, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC)
SELECT PeriodID, AcctID, InitBalanceQty, InitBalance, InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC
FROM T0211007 WHERE PeriodID IN (@PeriodID, @YearPeriodID) AND DataType = 0 AND CurrCode = '@CurrCode'
