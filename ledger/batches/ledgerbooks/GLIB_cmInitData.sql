-- rights: 2067, 2076
-- The result of the check-item balance batches, empty (dropped first): one
-- row per group (DataType 0), per collecting key (DataType 1) and the total
-- (DataType -10, IndexNo -1). RowID: the group rows 1, 2, ..., the
-- collecting rows -1, -2, ..., the total 0. ItemKey and StatKey keep the
-- code keys as the key step wrote them (the name step overwrites ItemCode
-- and StatCode of some types with a shared code, the department of a sales
-- office for one), so rows of two item values never meet in one group.
-- Amounts as T0211008 keeps them (numeric(19,6)).
IF OBJECT_ID('tempdb..#TGLItemBalance') IS NOT NULL DROP TABLE #TGLItemBalance
CREATE TABLE #TGLItemBalance (RowID int NOT NULL, IndexNo int NULL, DataType int NOT NULL, CurrCode nvarchar(8) NULL,
    ItemLevelCode nvarchar(256) NULL, StatLevelCode nvarchar(256) NULL, AcctID int NULL, ItemID int NULL,
    ItemCode nvarchar(256) NULL, ItemName nvarchar(256) NULL, FTCode nvarchar(32) NULL, StatID int NULL,
    StatCode nvarchar(256) NULL, StatName nvarchar(256) NULL, ItemKey nvarchar(256) NULL, StatKey nvarchar(256) NULL,
    InitBalanceQty numeric(19,6) NULL, InitBalancePrice numeric(19,6) NULL, InitDC char(1) NULL,
    InitBalance numeric(19,6) NULL, InitBalanceFC numeric(19,6) NULL,
    InitDebit numeric(19,6) NULL, InitDebitFC numeric(19,6) NULL, InitCredit numeric(19,6) NULL,
    InitCreditFC numeric(19,6) NULL,
    DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL,
    YearDebitQty numeric(19,6) NULL, YearDebit numeric(19,6) NULL, YearDebitFC numeric(19,6) NULL,
    YearCreditQty numeric(19,6) NULL, YearCredit numeric(19,6) NULL, YearCreditFC numeric(19,6) NULL,
    BalanceQty numeric(19,6) NULL, BalancePrice numeric(19,6) NULL, DC char(1) NULL,
    Balance numeric(19,6) NULL, BalanceFC numeric(19,6) NULL,
    BalanceDebit numeric(19,6) NULL, BalanceDebitFC numeric(19,6) NULL, BalanceCredit numeric(19,6) NULL,
    BalanceCreditFC numeric(19,6) NULL)
