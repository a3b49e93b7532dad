-- Posted account balances per period, account and currency (DataType 0):
-- opening, movement, year-to-date and closing, each as quantity, amount in
-- the system currency and amount in the line currency.
CREATE TABLE T0211007 (
    PeriodID int NOT NULL,
    AcctID int NOT NULL,
    DataType int NOT NULL DEFAULT 0,
    CurrCode nvarchar(8) NOT NULL,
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
CREATE UNIQUE INDEX PK_T0211007 ON T0211007 (PeriodID, AcctID, DataType, CurrCode);
CREATE INDEX IX_T0211007_Acct ON T0211007 (AcctID);
