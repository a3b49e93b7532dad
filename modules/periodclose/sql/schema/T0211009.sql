-- Carry-forward set-up of the profit-and-loss carry: one row per leaf
-- profit-and-loss account (AcctID) with the account its balance is carried
-- to (DugAcctID). The names, formats and directions shown with the rows
-- are read from the chart (QX_FINGLCarryForward), so they never go stale.
CREATE TABLE T0211009 (
    AcctID int NOT NULL PRIMARY KEY,
    DugAcctID int NULL
);
