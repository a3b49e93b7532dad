-- Data-object catalogue: one row per data object, view number and column of
-- a list. UpdatesDataObject copies a packet's fields into these columns by
-- position, so the column order is part of the interface. DataType holds
-- the list layouts' type letters and, for the rows the access builder
-- seeds, the field type numbers (up to two digits).
CREATE TABLE TDataObject (
    DataObject nvarchar(60) NOT NULL,
    ShowNo nvarchar(10) NOT NULL DEFAULT '0',
    ColumnName nvarchar(60) NOT NULL,
    [Index] int NULL DEFAULT 0,
    DataType nvarchar(10) NULL,
    Caption nvarchar(100) NULL,
    Width int NULL DEFAULT 0,
    IsVisible bit NULL DEFAULT 0,
    SumTag bit NULL DEFAULT 0,
    SumCase nvarchar(10) NULL,
    BasTag bit NULL DEFAULT 0,
    KeyTag bit NULL DEFAULT 0,
    InnerTag bit NULL DEFAULT 0,
    LeftFixTag bit NULL DEFAULT 0,
    FindTag bit NULL DEFAULT 0,
    DefWhereTag bit NULL DEFAULT 0,
    RowCtrl bit NULL DEFAULT 0,
    DefFindTag bit NULL DEFAULT 0,
    Format nvarchar(100) NULL,
    -- The document line set-up: what stands in for an empty value in the
    -- summary view, as typed and resolved to a line field name.
    SumNullTo nvarchar(60) NULL,
    SumNullToDesc nvarchar(100) NULL
);
CREATE UNIQUE INDEX IX_TDataObject ON TDataObject (DataObject, ShowNo, ColumnName);
