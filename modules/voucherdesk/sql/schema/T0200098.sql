-- Account formula rows of statement template items: per item and value
-- column (ColNum) the terms in IDNum order, each adding (SumType "+") or
-- subtracting ("-") one value (AcctValueType) of an account. ItemAcctCode
-- is the account's code as the template names it, AcctID the account it is
-- linked to (NULL when the code is not in the chart). RowID is the term's
-- running number within its column.
CREATE TABLE T0200098 (
    TempID int NOT NULL,
    ItemID int NOT NULL,
    RowID int NOT NULL DEFAULT 0,
    AcctID int NULL,
    ItemAcctCode nvarchar(60) NULL,
    Formula nvarchar(500) NULL,
    ColNum int NOT NULL DEFAULT 1,
    IDNum int NOT NULL DEFAULT 1,
    SumType nvarchar(1) NOT NULL DEFAULT '+',
    AcctValueType nvarchar(16) NULL
);
CREATE INDEX IX_T0200098_Item ON T0200098 (TempID, ItemID);
CREATE INDEX IX_T0200098_Acct ON T0200098 (AcctID);
