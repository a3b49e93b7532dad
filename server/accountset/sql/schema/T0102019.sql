-- The version of the chart's account tree, one row (DefID 1). The account
-- set's triggers on T0102010 raise Version with every insert or delete of
-- an account and every change of its AcctID, AcctType, Levels or
-- LevelCode (server/core/accountsets/ChartVersion.h); no other writer. A
-- session keeps the ledger engine's roll-up map with the Version it was
-- built at and builds it anew when Version moved.
CREATE TABLE T0102019 (
    DefID int NOT NULL PRIMARY KEY,
    Version bigint NOT NULL
);
