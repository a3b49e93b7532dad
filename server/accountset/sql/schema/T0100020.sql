-- Departments.
CREATE TABLE T0100020 (
    DeptID int NOT NULL PRIMARY KEY,
    DeptCode nvarchar(20) NOT NULL,
    DeptName nvarchar(50) NULL,
    FTCode nvarchar(20) NULL,
    BsAllPhone nvarchar(50) NULL,
    BsFax nvarchar(50) NULL,
    Prin nvarchar(50) NULL,
    Remark nvarchar(200) NULL
);
CREATE INDEX IX_T0100020_DeptCode ON T0100020 (DeptCode);
