-- Sales offices (departments): code, full name, the department behind them
-- (SOCode is SODeptID as text once saved), remark. The code, short name,
-- site and contact fields are the department's (T0100020).
CREATE TABLE T0108104 (
    SOCode nvarchar(20) NOT NULL PRIMARY KEY,
    SOName nvarchar(50) NULL,
    SODeptID int NULL,
    SORemark nvarchar(200) NULL
);
