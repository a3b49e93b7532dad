-- Grid layouts: one row per form object, show number and column, with the
-- column's position, width, caption, format and flags; SumCase as the
-- catalogue's ("AVG" makes a month report's sum column an average).
CREATE TABLE TViewObjectCol (
    ObjNO nvarchar(120) NOT NULL,
    ShowNo nvarchar(10) NOT NULL DEFAULT '0',
    ColumnName nvarchar(60) NOT NULL,
    [Index] int NULL DEFAULT 0,
    Caption nvarchar(100) NULL,
    Width int NULL DEFAULT 0,
    IsVisible bit NULL DEFAULT 0,
    DataType nvarchar(1) NULL,
    Format nvarchar(100) NULL,
    SumTag bit NULL DEFAULT 0,
    InnerTag bit NULL DEFAULT 0,
    LeftFixTag bit NULL DEFAULT 0,
    FindTag bit NULL DEFAULT 0,
    KeyTag bit NULL DEFAULT 0,
    BasTag bit NULL DEFAULT 0,
    SumCase nvarchar(10) NULL
);
CREATE UNIQUE INDEX IX_TViewObjectCol ON TViewObjectCol (ObjNO, ShowNo, ColumnName);
