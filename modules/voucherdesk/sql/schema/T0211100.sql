-- Cashiers: one row per employee (CashierID, the T0100025 EmpID) who may
-- sign vouchers as cashier; a frozen row (Frozen 1) may not sign. The
-- cashiers' register writes the certificate, the start date, its remark
-- (CashierRemark; Remark is kept as stored) and EndDate, the day the cashier
-- left. Rows are never deleted.
CREATE TABLE T0211100 (
    CashierID int NOT NULL PRIMARY KEY,
    Frozen bit NOT NULL DEFAULT 0,
    Remark nvarchar(100) NULL,
    CashierCertificate nvarchar(40) NULL,
    BeginDate datetime NULL,
    CashierRemark nvarchar(200) NULL,
    EndDate datetime NULL
);
