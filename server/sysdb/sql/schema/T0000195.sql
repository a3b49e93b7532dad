-- Stored data per kind and table: BackupData holds the rows as the text of
-- a data packet. Kind 0, table T0000050 is the template a new account set gets.
CREATE TABLE T0000195 (
    DataID int NOT NULL,
    TableName nvarchar(60) NOT NULL,
    BackupData nvarchar(max) NULL
);
CREATE UNIQUE INDEX IX_T0000195 ON T0000195 (DataID, TableName);
