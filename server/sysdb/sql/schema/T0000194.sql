-- Kinds of stored data kept in T0000195 (kind 0: the templates a new
-- account set gets).
CREATE TABLE T0000194 (
    DataID int NOT NULL PRIMARY KEY,
    DataDesc nvarchar(100) NULL
);
