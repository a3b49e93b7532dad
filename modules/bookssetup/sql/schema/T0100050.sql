-- Bank groups: the banks' grouping (T0100051.BankGroupID), keyed by
-- BankGroupID (entity class "BankGroupID"). A group a bank uses is never
-- deleted.
CREATE TABLE T0100050 (
    BankGroupID int NOT NULL PRIMARY KEY,
    BankGroupName nvarchar(60) NOT NULL
);
