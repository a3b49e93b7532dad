-- Posted check-item balances: the key of T0211007 plus the nineteen
-- check-item columns (which may be NULL, so the key is kept by the posting
-- batches, not by an index), then the amounts of T0211007.
CREATE TABLE T0211008 (
    PeriodID int NOT NULL,
    AcctID int NOT NULL,
    DataType int NOT NULL DEFAULT 0,
    CurrCode nvarchar(8) NOT NULL,
    -- columns: server/accountset/sql/columns/CheckItems.sql
    InitBalanceQty numeric(19,6) NULL,
    InitBalance numeric(19,6) NULL,
    InitBalanceFC numeric(19,6) NULL,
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
    BalanceFC numeric(19,6) NULL
);
CREATE INDEX IX_T0211008_Key ON T0211008 (PeriodID, AcctID, CurrCode);
CREATE INDEX IX_T0211008_Acct ON T0211008 (AcctID);
-- The supplier's in-use check before a delete looks the supplier up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0211008_Supplier ON T0211008 (SupplierID) WHERE SupplierID IS NOT NULL;
-- The customer's in-use check before a delete looks the customer up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0211008_Customer ON T0211008 (CustomerID) WHERE CustomerID IS NOT NULL;
