-- Cashiers: one row per employee (CashierID, the T0100025 EmpID) who may
-- sign vouchers as cashier; a frozen row (Frozen 1) may not sign.
CREATE TABLE T0211100 (
    CashierID int NOT NULL PRIMARY KEY,
    Frozen bit NOT NULL DEFAULT 0,
    Remark nvarchar(100) NULL
);
