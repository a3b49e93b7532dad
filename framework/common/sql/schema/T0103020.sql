-- Purchase organisations (departments): code, name, the department behind them.
CREATE TABLE T0103020 (
    POCode nvarchar(20) NOT NULL PRIMARY KEY,
    POName nvarchar(50) NULL,
    PODeptID int NULL
);
