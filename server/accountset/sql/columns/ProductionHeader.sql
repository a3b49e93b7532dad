-- The columns of the production bills' headers (the finished-goods receipt
-- T0351700, the issue to production T0352600, the return from production
-- T0351600): one row per bill, DocEntry its id. The bill's numbering, state
-- and sign-off fields, the site FTCode and warehouse WHCode, the keeper
-- CustosID, the production department (DeptID, DeptCode, DeptName shown as
-- SourceName) with its person in charge LinkManID, the total DocTotal, the
-- voucher JrnlID with its memo; StockTag is 1 once the approval has moved
-- the stock. The product being made (DocPartID, PartCode, DocPartDesc, its
-- unit DocUMCode / UMName), its bill-of-materials base quantity MakeBQty and
-- the quantity produced DocQty; the price basis PriceList, the zero-cost
-- FreeTag, the accounted-cost FactCostTag (issues) and the standard-cost
-- StandCost (receipts); DocAcctID the account the posting booked for the
-- document type.

DocEntry int NOT NULL PRIMARY KEY,
ObjType int NULL,
DocNum nvarchar(40) NULL,
NumCa int NULL,
HandWrtten bit NOT NULL DEFAULT 0,
DocType nvarchar(2) NULL,
DocStatus nvarchar(2) NULL,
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
EmpID int NULL,
SourceName nvarchar(100) NULL,
DocTotal numeric(19,6) NULL,
JrnlID int NULL,
JrnlMemo nvarchar(200) NULL,
Remark nvarchar(500) NULL,
StockTag bit NOT NULL DEFAULT 0,
DeptCode nvarchar(20) NULL,
DeptName nvarchar(100) NULL,
LinkManID int NULL,
SupplierID int NULL,
SuppCode nvarchar(30) NULL,
PONum nvarchar(40) NULL,
UserDocID int NULL,
PriceList nvarchar(16) NULL,
FreeTag bit NOT NULL DEFAULT 0,
FactCostTag bit NOT NULL DEFAULT 0,
StandCost bit NOT NULL DEFAULT 0,
DocPartID int NULL,
PartCode nvarchar(40) NULL,
DocPartDesc nvarchar(200) NULL,
DocUMCode nvarchar(8) NULL,
UMName nvarchar(30) NULL,
MakeBQty numeric(19,6) NULL,
DocQty numeric(19,6) NULL,
DocAcctID int NULL,
