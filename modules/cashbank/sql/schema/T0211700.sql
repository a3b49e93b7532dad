-- Stored collation rows of the cashier's journal against the ledger: per
-- cash or bank account (AcctID, CurrCode) and period PeriodID four rows by
-- ItemCode ("01" opening, "02" debits, "03" credits, "04" closing), key
-- CBalanceID (entity class "T0211700"), with the cashier's, the ledger's,
-- the running ledger's and a count's figure in local money and in the
-- account's currency (…FC) and the difference cashier − ledger. The
-- collation forms read the latest stored period before their range and
-- show its rows in place of the rows they make.
CREATE TABLE T0211700 (
    CBalanceID int NOT NULL PRIMARY KEY,
    PeriodID int NOT NULL,
    AcctID int NOT NULL,
    CurrCode nvarchar(10) NOT NULL,
    ItemCode nvarchar(10) NOT NULL,
    CashierValue numeric(19,6) NULL,
    CashierValueFC numeric(19,6) NULL,
    GLValue numeric(19,6) NULL,
    GLValueFC numeric(19,6) NULL,
    DifferenceValue numeric(19,6) NULL,
    DifferenceValueFC numeric(19,6) NULL,
    WasteBookValue numeric(19,6) NULL,
    WasteBookValueFC numeric(19,6) NULL,
    CheckDate datetime NULL,
    CheckValue numeric(19,6) NULL,
    CheckValueFC numeric(19,6) NULL
);
CREATE UNIQUE INDEX IX_T0211700_AcctPeriod ON T0211700 (AcctID, CurrCode, PeriodID, ItemCode);
