-- The columns of the stock receipts' headers from a partner: one row per
-- bill, DocEntry its id. Tags: "supplier" for the receipt from a supplier
-- T0351200 (object type 3512; the supplier SupplierID, SuppCode),
-- "customer" for the receipt from a customer T0351300 (3513; the customer
-- CustomerID, CustCode). The partner's name is SourceName.

DocEntry int NOT NULL PRIMARY KEY,
ObjType int NOT NULL DEFAULT 3512,      -- only: supplier
ObjType int NOT NULL DEFAULT 3513,      -- only: customer
DocNum nvarchar(40) NULL,
NumCa int NULL,
HandWrtten bit NOT NULL DEFAULT 0,
DocType nvarchar(2) NULL,
UserDocID int NULL,
DocStatus nvarchar(2) NOT NULL DEFAULT 'CG',
StatusDesc nvarchar(30) NULL,
Printed bit NOT NULL DEFAULT 0,
DocDate datetime NULL,
Maker nvarchar(50) NULL,
MakerID nvarchar(38) NULL,
MakeDate datetime NULL,
Modifier nvarchar(50) NULL,
ModifierID nvarchar(38) NULL,
ModifiyDate datetime NULL,
Ratifier nvarchar(50) NULL,
RatifierID nvarchar(38) NULL,
ApproveDate datetime NULL,
FTCode nvarchar(20) NULL,
WHCode nvarchar(20) NULL,
CustosID int NULL,
DeptID int NULL,
DeptCode nvarchar(20) NULL,
DeptName nvarchar(100) NULL,
EmpID int NULL,
LinkManID int NULL,
SupplierID int NULL,                    -- only: supplier
CustomerID int NULL,                    -- only: customer
SuppCode nvarchar(30) NULL,             -- only: supplier
CustCode nvarchar(30) NULL,             -- only: customer
SourceName nvarchar(100) NULL,
PONum nvarchar(40) NULL,
WHOpening nvarchar(1) NOT NULL DEFAULT '0',
UpdOpening nvarchar(1) NOT NULL DEFAULT '0',
ReturnOpening nvarchar(1) NOT NULL DEFAULT '0',
DlvStatus nvarchar(1) NOT NULL DEFAULT '0',
DocTotal numeric(19,6) NULL,
PriceList nvarchar(16) NULL,
FreeTag bit NOT NULL DEFAULT 0,
FactCostTag bit NOT NULL DEFAULT 0,
JrnlID int NULL,
JrnlMemo nvarchar(200) NULL,
Remark nvarchar(500) NULL,
StockTag bit NOT NULL DEFAULT 0
