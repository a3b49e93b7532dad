-- Units of measure. UMCase is the unit's dimension; FixTag 1 marks the
-- standard unit of its dimension.
CREATE TABLE T0100045 (
    UMCode nvarchar(8) NOT NULL PRIMARY KEY,
    UMName nvarchar(16) NULL,
    UMCase nvarchar(1) NULL,
    SortNo smallint NOT NULL DEFAULT 0,
    Remark nvarchar(64) NULL,
    FixTag bit NOT NULL DEFAULT 0
);
