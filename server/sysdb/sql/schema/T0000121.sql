-- Update tables of the providers, in the order ID gives.
CREATE TABLE T0000121 (
    ID int IDENTITY(1,1) PRIMARY KEY,
    SysTag nvarchar(10) NOT NULL,
    SqlTag nvarchar(60) NOT NULL,
    TableName nvarchar(60) NOT NULL,
    Description nvarchar(255) NULL,
    UpdateMode int NOT NULL DEFAULT 0,
    UpdateFieldList nvarchar(max) NULL,
    KeyFieldList nvarchar(max) NULL
);
CREATE INDEX IX_T0000121 ON T0000121 (SysTag, SqlTag);
