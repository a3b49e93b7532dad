-- Purchase organisations (departments): code, full name, the department
-- behind them (POCode is PODeptID as text once saved), remark. The code,
-- short name, site and contact fields are the department's (T0100020).
CREATE TABLE T0103020 (
    POCode nvarchar(20) NOT NULL PRIMARY KEY,
    POName nvarchar(50) NULL,
    PODeptID int NULL,
    PORemark nvarchar(200) NULL
);
