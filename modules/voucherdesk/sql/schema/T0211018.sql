-- Check-item openings of the GL start period: one row per period, account,
-- currency and combination of the nineteen check items of T0211008, as the
-- opening-balance entry keeps them. InitDC tells the side of the stored
-- opening ("D" debit, otherwise credit); the year sums are the movement of
-- the fiscal year before the start period; CheckValue/CheckValueFC the part
-- of the opening cleared so far. The period close rebuilds the start
-- period's T0211008 rows from these when that period is reset.
CREATE TABLE T0211018 (
    InitID int IDENTITY(1,1) PRIMARY KEY,
    RowID int NULL,
    PeriodID int NOT NULL,
    AcctID int NOT NULL,
    DataType int NOT NULL DEFAULT 0,
    CurrCode nvarchar(8) NOT NULL,
    -- columns: server/accountset/sql/columns/CheckItems.sql
    InitDC nvarchar(1) NULL,
    DC nvarchar(1) NULL,
    UMName nvarchar(20) NULL,
    InitBalanceQty numeric(19,6) NULL,
    InitBalance numeric(19,6) NULL,
    InitBalanceFC numeric(19,6) NULL,
    InitBalancePrice numeric(19,6) NULL,
    DebitQty numeric(19,6) NULL,
    Debit numeric(19,6) NULL,
    DebitFC numeric(19,6) NULL,
    CreditQty numeric(19,6) NULL,
    Credit numeric(19,6) NULL,
    CreditFC numeric(19,6) NULL,
    YearDebitQty numeric(19,6) NULL,
    YearDebit numeric(19,6) NULL,
    YearDebitFC numeric(19,6) NULL,
    YearCreditQty numeric(19,6) NULL,
    YearCredit numeric(19,6) NULL,
    YearCreditFC numeric(19,6) NULL,
    BalanceQty numeric(19,6) NULL,
    Balance numeric(19,6) NULL,
    BalanceFC numeric(19,6) NULL,
    BalancePrice numeric(19,6) NULL,
    CheckValue numeric(19,6) NULL,
    CheckValueFC numeric(19,6) NULL
);
CREATE INDEX IX_T0211018_Key ON T0211018 (PeriodID, AcctID, CurrCode);
-- The supplier's in-use check before a delete looks the supplier up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0211018_Supplier ON T0211018 (SupplierID) WHERE SupplierID IS NOT NULL;
-- The customer's in-use check before a delete looks the customer up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0211018_Customer ON T0211018 (CustomerID) WHERE CustomerID IS NOT NULL;
