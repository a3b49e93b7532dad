-- Sales distribution channels: code (unique, the key), name, in use.
CREATE TABLE T0108102 (
    DCCode nvarchar(8) NOT NULL PRIMARY KEY,
    DCName nvarchar(32) NULL,
    Status bit NOT NULL DEFAULT 1,
    Remark nvarchar(128) NULL
);
