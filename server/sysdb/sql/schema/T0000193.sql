-- Table list of the account-set backup levels: InitTag marks the tables of
-- the initial data, BaseTag those of the base data; InitWhere and BaseWhere
-- select a table's rows of that level (empty: all rows); ObjType is the
-- object type whose numbering counters belong to the table.
CREATE TABLE T0000193 (
    TableName nvarchar(60) NOT NULL PRIMARY KEY,
    InitTag bit NOT NULL DEFAULT 0,
    BaseTag bit NOT NULL DEFAULT 0,
    InitWhere nvarchar(max) NULL,
    BaseWhere nvarchar(max) NULL,
    ObjType int NULL,
    DBVer nvarchar(20) NULL,
    CreateDate datetime NULL,
    UpdateDate datetime NULL
);
