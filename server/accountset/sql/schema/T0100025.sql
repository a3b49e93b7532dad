-- Employees. BsPhone/BsExt are the office phone and extension, EmpStatus
-- the state ("AC" active); EmpDate the date of joining.
CREATE TABLE T0100025 (
    EmpID int NOT NULL PRIMARY KEY,
    EmpCode nvarchar(20) NOT NULL,
    EmpName nvarchar(50) NULL,
    FTCode nvarchar(20) NULL,
    DeptID int NOT NULL DEFAULT 0,
    EmpTitle nvarchar(50) NULL,
    BsAllPhone nvarchar(50) NULL,
    BsEmail nvarchar(100) NULL,
    EmpDate datetime NULL,
    Remark nvarchar(200) NULL,
    BsPhone nvarchar(50) NULL,
    BsExt nvarchar(20) NULL,
    EmpStatus nvarchar(2) NULL
);
CREATE INDEX IX_T0100025_EmpCode ON T0100025 (EmpCode);
