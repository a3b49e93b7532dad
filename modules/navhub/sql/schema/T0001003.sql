-- Item defaults of the account set, one row (ValueID 1): the default
-- posting-account set of items (PartAcctID, a T0102029 row; 0 none), the
-- default plant and warehouse codes (the parameter wizard clears
-- PartWHCode at every finish).
CREATE TABLE T0001003 (
    ValueID int NOT NULL PRIMARY KEY,
    PartAcctID int NULL DEFAULT 0,
    PartFTCode nvarchar(20) NULL,
    PartWHCode nvarchar(20) NULL
);
