-- Check items: the fixed columns and the first part of the column pools
-- (text 1-5, integer 1-3, real 1-3, date 1-3, logical 1-3). T0102056 and
-- T0102057 hold the rest of an item's pool columns, one row per item joined
-- on DacvID. DacvLevel is the item's category (T0102053); DacvDC the
-- direction of a cash-flow item, "D" inflow, "C" outflow.
CREATE TABLE T0102055 (
    DacvID int NOT NULL PRIMARY KEY,
    ACheckID int NOT NULL,
    DacvCode nvarchar(20) NULL,
    DacvName nvarchar(129) NULL,
    DacvLevel int NULL,
    DacvDC nvarchar(1) NULL,
    DacvSField1 nvarchar(255) NULL,
    DacvSField2 nvarchar(255) NULL,
    DacvSField3 nvarchar(255) NULL,
    DacvSField4 nvarchar(255) NULL,
    DacvSField5 nvarchar(255) NULL,
    DacvIField1 int NULL,
    DacvIField2 int NULL,
    DacvIField3 int NULL,
    DacvFField1 numeric(28,8) NULL,
    DacvFField2 numeric(28,8) NULL,
    DacvFField3 numeric(28,8) NULL,
    DacvDField1 datetime NULL,
    DacvDField2 datetime NULL,
    DacvDField3 datetime NULL,
    DacvBField1 bit NULL,
    DacvBField2 bit NULL,
    DacvBField3 bit NULL
);
CREATE INDEX IX_T0102055_Type ON T0102055 (ACheckID, DacvCode);
