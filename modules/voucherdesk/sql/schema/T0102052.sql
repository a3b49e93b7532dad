-- Column definitions of the check-item types: one row per column. FieldName
-- is the physical column of the item tables T0102055/56/57 that holds the
-- column's values (the fixed DacvCode, DacvName, DacvLevel, DacvDC or a pool
-- column DacvSFieldn, DacvBFieldn, DacvIFieldn, DacvFFieldn, DacvDFieldn),
-- given at the first save and never changed; it keys the row within its
-- type. RowID, NumID and FieldIndex are renumbered 1, 2, 3 ... at each save.
CREATE TABLE T0102052 (
    ACheckID int NOT NULL,
    FieldName nvarchar(20) NOT NULL,
    RowID int NOT NULL DEFAULT 0,
    NumID int NOT NULL DEFAULT 0,
    FieldDesc nvarchar(60) NULL,
    FieldType nvarchar(1) NULL,
    Fieldlength int NOT NULL DEFAULT 0,
    FieldIndex int NOT NULL DEFAULT 0,
    FieldWidth int NOT NULL DEFAULT 0,
    IsEnter bit NOT NULL DEFAULT 0,
    IsShow bit NOT NULL DEFAULT 1
);
CREATE UNIQUE INDEX PK_T0102052 ON T0102052 (ACheckID, FieldName);
