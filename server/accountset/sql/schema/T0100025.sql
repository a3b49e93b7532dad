-- Employees. BsPhone/BsExt are the office phone and extension, EmpStatus
-- the state ("AC" active); EmpDate the date of joining. SexCa "M" or "W";
-- the contact columns are the employee's own and the salesperson, buyer and
-- stock keeper rows show and write them here. The code is unique (an older
-- set holding a code twice keeps the plain index until the duplicates are
-- mended; the upgrade logs the index it left out).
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
    EmpStatus nvarchar(2) NULL,
    SexCa nvarchar(1) NULL,
    Birthday datetime NULL,
    QQ1 nvarchar(20) NULL,
    QQ2 nvarchar(20) NULL,
    MSN nvarchar(100) NULL,
    EMail nvarchar(100) NULL,
    EMail2 nvarchar(100) NULL,
    Location nvarchar(100) NULL,
    MainPage nvarchar(100) NULL,
    HmPhone nvarchar(50) NULL
);
CREATE UNIQUE INDEX IX_T0100025_EmpCode ON T0100025 (EmpCode);
