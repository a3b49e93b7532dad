-- Accountants: one row per employee (PurseBearerID, the T0100025 EmpID)
-- registered as an accountant; Frozen marks one who has left (EndDate the
-- day of leaving). Rows are never deleted. The employee's code, name,
-- title, office phone and e-mail are the employee row's.
CREATE TABLE T0211110 (
    PurseBearerID int NOT NULL PRIMARY KEY,
    AccountantCertificate nvarchar(40) NULL,
    BeginDate datetime NULL,
    PurseBearerRemark nvarchar(200) NULL,
    Frozen bit NOT NULL DEFAULT 0,
    EndDate datetime NULL
);
