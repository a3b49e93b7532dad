-- Check-item categories: per type a tree by level code. DacvLevelCode is
-- the parent's code (the root is the type id and ".") followed by the
-- category's zero-filled position among its siblings and "."; all children
-- of one parent share one width, the digits of their number but at least
-- 2. Exactly one of the five row-kind flags is set (the cash-flow
-- statement's row kinds for type 0). The categories 14 and 15 of type 0 are
-- the system's.
CREATE TABLE T0102053 (
    DacvLevel int NOT NULL PRIMARY KEY,
    ACheckID int NOT NULL,
    DacvClassCode nvarchar(30) NULL,
    DacvClassName nvarchar(100) NULL,
    DacvClassDesc nvarchar(140) NULL,
    DacvFullName nvarchar(400) NULL,
    DacvInFull bit NOT NULL DEFAULT 0,
    DacvLevels int NOT NULL DEFAULT 1,
    DacvLevelCode nvarchar(200) NULL,
    PDacvLevelCode nvarchar(200) NULL,
    DacvIsNode bit NOT NULL DEFAULT 1,
    DacvCalTag bit NOT NULL DEFAULT 1,
    DacvSumTag bit NOT NULL DEFAULT 0,
    DacvTitleTag bit NOT NULL DEFAULT 0,
    DacvGroupTag bit NOT NULL DEFAULT 0,
    DacvSumGroupTag bit NOT NULL DEFAULT 0
);
CREATE INDEX IX_T0102053_Level ON T0102053 (ACheckID, DacvLevelCode);
-- Category codes are unique over all types (the category editor asks first;
-- the index stands behind it and behind the cascade of a code change).
CREATE UNIQUE INDEX IX_T0102053_Code ON T0102053 (DacvClassCode);
