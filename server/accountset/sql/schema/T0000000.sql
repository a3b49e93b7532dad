-- Version row of the account set (ID 1).
CREATE TABLE T0000000 (
    ID int NOT NULL PRIMARY KEY,
    DBVer nvarchar(20) NULL,
    VerNo nvarchar(20) NULL
);
