-- The nineteen check-item columns of balances, openings and transfer
-- definitions, in this order: the project, the supplier, customer,
-- department, employee and item ids, the order codes, the plant and
-- warehouse codes and the eight user-defined classes. Tag names adds the
-- display codes and names of the supplier, customer, department, employee,
-- item and warehouse beside their keys.

Project nvarchar(30) NULL,
SupplierID int NULL,
SuppCode nvarchar(30) NULL,                       -- only: names
SuppName nvarchar(100) NULL,                      -- only: names
CustomerID int NULL,
CustCode nvarchar(30) NULL,                       -- only: names
CustName nvarchar(100) NULL,                      -- only: names
DeptID int NULL,
DeptCode nvarchar(30) NULL,                       -- only: names
DeptName nvarchar(100) NULL,                      -- only: names
EmpID int NULL,
EmpCode nvarchar(30) NULL,                        -- only: names
EmpName nvarchar(60) NULL,                        -- only: names
PartID int NULL,
PartCode nvarchar(60) NULL,                       -- only: names
PartDesc nvarchar(200) NULL,                      -- only: names
POCode nvarchar(20) NULL,
OGCode nvarchar(20) NULL,
SOCode nvarchar(20) NULL,
FTCode nvarchar(20) NULL,
WHCode nvarchar(20) NULL,
WHName nvarchar(100) NULL,                        -- only: names
DefRef1 int NULL,
DefRef2 int NULL,
DefRef3 int NULL,
DefRef4 int NULL,
DefRef5 int NULL,
DefRef6 int NULL,
DefRef7 int NULL,
DefRef8 int NULL,
