-- Stock keepers: the employees who keep a warehouse of a plant. CustosID is
-- the keeper's employee id (T0100025.EmpID), which the bills store as their
-- CustosID; EmpID names the same employee for the lists that join staff.
-- A keeper serves from BeginDate to EndDate (open when null).
CREATE TABLE T0100031 (
    CustosID int NOT NULL,
    EmpID int NOT NULL,
    FTCode nvarchar(20) NOT NULL DEFAULT '',
    WHCode nvarchar(20) NOT NULL,
    BeginDate datetime NULL,
    EndDate datetime NULL,
    BsPhone nvarchar(50) NULL,
    BsExt nvarchar(20) NULL,
    BsEmail nvarchar(100) NULL,
    CuRemark nvarchar(200) NULL
);
CREATE UNIQUE INDEX UX_T0100031_Key ON T0100031 (CustosID, FTCode, WHCode);
CREATE INDEX IX_T0100031_WH ON T0100031 (FTCode, WHCode);
