-- Account definitions of statement template items: ItemAcctCode is the
-- account's code as the template names it, AcctID the account it is linked
-- to (NULL when the code is not in the chart).
CREATE TABLE T0200098 (
    TempID int NOT NULL,
    ItemID int NOT NULL,
    RowID int NOT NULL DEFAULT 0,
    AcctID int NULL,
    ItemAcctCode nvarchar(60) NULL,
    Formula nvarchar(500) NULL
);
CREATE INDEX IX_T0200098_Item ON T0200098 (TempID, ItemID);
CREATE INDEX IX_T0200098_Acct ON T0200098 (AcctID);
