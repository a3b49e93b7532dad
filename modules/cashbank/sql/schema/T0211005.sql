-- Running-ledger openings (TillWBAccount): at most one per cash account,
-- keyed by that account's CAccountID in T0211001, unique (AcctID,
-- CurrCode). The columns are those of the cash account row that agree by
-- name: the start period BeginPeriod, the current cashier period
-- LastPeriod of the running ledger (moved with the account's by the
-- cashier closing), the opening balance and cumulative debit and credit
-- in the currency (…FC) and in local money. IsStop is never NULL.
CREATE TABLE T0211005 (
    -- columns: modules/cashbank/sql/columns/TillAccount.sql
);
CREATE UNIQUE INDEX IX_T0211005_AcctCurr ON T0211005 (AcctID, CurrCode);
