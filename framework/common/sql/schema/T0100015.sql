-- Plants (sites): code, name, person in charge, address, phone.
CREATE TABLE T0100015 (
    FTCode nvarchar(20) NOT NULL PRIMARY KEY,
    FTName nvarchar(100) NULL,
    Principal nvarchar(50) NULL,
    Address nvarchar(200) NULL,
    Phone nvarchar(50) NULL,
    Remark nvarchar(200) NULL
);
