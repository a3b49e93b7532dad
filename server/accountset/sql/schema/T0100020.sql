-- Departments. The code is unique within the site; the phone, extension,
-- fax and person in charge are written by the sales offices' and purchase
-- organisations' saves (T0108104, T0103020 name the department).
CREATE TABLE T0100020 (
    DeptID int NOT NULL PRIMARY KEY,
    DeptCode nvarchar(20) NOT NULL,
    DeptName nvarchar(50) NULL,
    FTCode nvarchar(20) NULL,
    BsAllPhone nvarchar(50) NULL,
    BsFax nvarchar(50) NULL,
    Prin nvarchar(50) NULL,
    Remark nvarchar(200) NULL,
    BsPhone nvarchar(50) NULL,
    BsExt nvarchar(20) NULL
);
CREATE UNIQUE INDEX IX_T0100020_DeptCode ON T0100020 (FTCode, DeptCode);
