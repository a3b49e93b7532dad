-- Sales offices (departments): code, name, the department behind them.
CREATE TABLE T0108104 (
    SOCode nvarchar(20) NOT NULL PRIMARY KEY,
    SOName nvarchar(50) NULL,
    SODeptID int NULL
);
