-- rights: 2066, 2067, 2076
-- reads: T0102000, T0210100, T0210120, T0211008
-- Check-item books: the source rows, one per account and combination of
-- the check-item columns the book's key steps read (in the item ledger also
-- per period; the other columns stay NULL), with the item keys the key step
-- writes and the twenty-one figures of T0211008. The case step after this
-- one fills it; a new query starts from no source and no result table.
IF OBJECT_ID('tempdb..#TAcctItemSource') IS NOT NULL DROP TABLE #TAcctItemSource
IF OBJECT_ID('tempdb..@PerResult') IS NOT NULL DROP TABLE @PerResult
CREATE TABLE #TAcctItemSource (@PerDef AcctID int NOT NULL,
    ItemID int NULL, ItemCode nvarchar(256) NULL, StatID int NULL, StatCode nvarchar(256) NULL,
    Project nvarchar(30) NULL, SupplierID int NULL, CustomerID int NULL, DeptID int NULL, EmpID int NULL, PartID int NULL,
    POCode nvarchar(20) NULL, OGCode nvarchar(20) NULL, SOCode nvarchar(20) NULL, FTCode nvarchar(20) NULL,
    WHCode nvarchar(20) NULL, DefRef1 int NULL, DefRef2 int NULL, DefRef3 int NULL, DefRef4 int NULL, DefRef5 int NULL,
    DefRef6 int NULL, DefRef7 int NULL, DefRef8 int NULL,
    InitBalanceQty numeric(19,6) NULL, InitBalance numeric(19,6) NULL, InitBalanceFC numeric(19,6) NULL,
    DebitQty numeric(19,6) NULL, Debit numeric(19,6) NULL, DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL, Credit numeric(19,6) NULL, CreditFC numeric(19,6) NULL,
    YearDebitQty numeric(19,6) NULL, YearDebit numeric(19,6) NULL, YearDebitFC numeric(19,6) NULL,
    YearCreditQty numeric(19,6) NULL, YearCredit numeric(19,6) NULL, YearCreditFC numeric(19,6) NULL,
    BalanceQty numeric(19,6) NULL, Balance numeric(19,6) NULL, BalanceFC numeric(19,6) NULL)
