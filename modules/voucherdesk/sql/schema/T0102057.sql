-- Check items, third part of the column pools (text 11-20, real 7-9,
-- date 7-9); one row per item of T0102055.
CREATE TABLE T0102057 (
    DacvID int NOT NULL PRIMARY KEY,
    DacvSField11 nvarchar(255) NULL,
    DacvSField12 nvarchar(255) NULL,
    DacvSField13 nvarchar(255) NULL,
    DacvSField14 nvarchar(255) NULL,
    DacvSField15 nvarchar(255) NULL,
    DacvSField16 nvarchar(255) NULL,
    DacvSField17 nvarchar(255) NULL,
    DacvSField18 nvarchar(255) NULL,
    DacvSField19 nvarchar(255) NULL,
    DacvSField20 nvarchar(255) NULL,
    DacvFField7 numeric(28,8) NULL,
    DacvFField8 numeric(28,8) NULL,
    DacvFField9 numeric(28,8) NULL,
    DacvDField7 datetime NULL,
    DacvDField8 datetime NULL,
    DacvDField9 datetime NULL
);
