-- Check items, second part of the column pools (text 6-10, integer 4-6,
-- real 4-6, date 4-6, logical 4-6); one row per item of T0102055.
CREATE TABLE T0102056 (
    DacvID int NOT NULL PRIMARY KEY,
    DacvSField6 nvarchar(255) NULL,
    DacvSField7 nvarchar(255) NULL,
    DacvSField8 nvarchar(255) NULL,
    DacvSField9 nvarchar(255) NULL,
    DacvSField10 nvarchar(255) NULL,
    DacvIField4 int NULL,
    DacvIField5 int NULL,
    DacvIField6 int NULL,
    DacvFField4 numeric(28,8) NULL,
    DacvFField5 numeric(28,8) NULL,
    DacvFField6 numeric(28,8) NULL,
    DacvDField4 datetime NULL,
    DacvDField5 datetime NULL,
    DacvDField6 datetime NULL,
    DacvBField4 bit NULL,
    DacvBField5 bit NULL,
    DacvBField6 bit NULL
);
