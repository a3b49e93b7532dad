-- Cash and bank accounts of the cashier: one row per ledger account (AcctID,
-- a leaf marked IsBank or IsCash) and currency, keyed by CAccountID (entity
-- class "T0211001"). BeginPeriod is the start period, LastPeriod the
-- account's current cashier period (equal to BeginPeriod until the first
-- cashier closing). The journal's opening balance and cumulative debit and
-- credit, the statement's opening balance, the two adjusted balances and
-- IsBalance (they agree exactly) are kept in the currency (…FC) and in local
-- money; the balance rule (ledger/rules/CashBankRules.h) recomputes
-- the adjusted balances from the stored opening items. AcctDC is the
-- journal's direction (the account's DC), BalanceDC the statement's. IsStop
-- is never NULL, so every reader selects the same enabled rows. Bank rows
-- copy the bank's name and the bank account's number from the look-ups.
CREATE TABLE T0211001 (
    -- columns: modules/cashbank/sql/columns/TillAccount.sql account
);
CREATE UNIQUE INDEX IX_T0211001_AcctCurr ON T0211001 (AcctID, CurrCode);
