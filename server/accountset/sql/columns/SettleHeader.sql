-- The columns of the settlement documents' headers (docs/server.md,
-- "Column sets of table shapes"). The partner is a tag: "customer" for the
-- sales receipt T0230200 and the sales refund T0230300, "supplier" for the
-- purchase payment T0220200 and the purchase refund T0220300; they take
-- the set with "-- columns: <this set> <partner>". SettleTag is 1 while the
-- document's lines are applied to the bills or open items they settle
-- (server/routines/Settlement).

DocEntry int NOT NULL PRIMARY KEY,
ObjType int NOT NULL DEFAULT 2302,
DocNum nvarchar(40) NULL,
DocDate datetime NULL,
DocStatus nvarchar(2) NOT NULL DEFAULT 'CG',
StatusDesc nvarchar(30) NULL,
Printed bit NOT NULL DEFAULT 0,
NumCa int NULL,
HandWrtten bit NOT NULL DEFAULT 0,
DocType nvarchar(2) NULL,
UserDocID int NULL,
Maker nvarchar(50) NULL,
MakerID nvarchar(38) NULL,
MakeDate datetime NULL,
Modifier nvarchar(50) NULL,
ModifierID nvarchar(38) NULL,
ModifiyDate datetime NULL,
Ratifier nvarchar(50) NULL,
RatifierID nvarchar(38) NULL,
ApproveDate datetime NULL,
CustomerID int NULL,                 -- only: customer
CustCode nvarchar(30) NULL,          -- only: customer
DocCustName nvarchar(100) NULL,      -- only: customer
SupplierID int NULL,                 -- only: supplier
SuppCode nvarchar(30) NULL,          -- only: supplier
DocSuppName nvarchar(100) NULL,      -- only: supplier
DocCur nvarchar(10) NULL,
DocRate numeric(19,6) NULL,
DeciDigit int NULL,
DocTotal numeric(19,6) NULL,
DocTotalFC numeric(19,6) NULL,
DocAcctID int NULL,
PayMethod nvarchar(20) NULL,
BizNum nvarchar(40) NULL,
PayID nvarchar(38) NULL,
Project nvarchar(20) NULL,
DeptID int NULL,
EmpID int NULL,
JrnlID int NULL,
JrnlMemo nvarchar(256) NULL,
Remark nvarchar(500) NULL,
NotBill bit NOT NULL DEFAULT 0,
CustSName nvarchar(50) NULL,         -- only: customer
SuppSName nvarchar(50) NULL,         -- only: supplier
DocBank nvarchar(100) NULL,
DocBankNo nvarchar(60) NULL,
LinkManID int NULL,
LinkMan nvarchar(50) NULL,
LinkPhone nvarchar(40) NULL,
TempAcct bit NOT NULL DEFAULT 0,
RndMthd nvarchar(2) NULL,
FormatStr nvarchar(40) NULL,
NetTotal numeric(19,6) NULL,
NetTotalFC numeric(19,6) NULL,
DiscSum numeric(19,6) NULL,
DiscSumFC numeric(19,6) NULL,
FeeSum numeric(19,6) NULL,
FeeSumFC numeric(19,6) NULL,
TaxSum numeric(19,6) NULL,
TaxSumFC numeric(19,6) NULL,
PayMargin numeric(19,6) NULL,
PayMarginFC numeric(19,6) NULL,
SOCode nvarchar(10) NULL,            -- only: customer
SpID int NULL,                       -- only: customer
SPCode nvarchar(20) NULL,            -- only: customer
SPName nvarchar(50) NULL,            -- only: customer
POCode nvarchar(20) NULL,            -- only: supplier
BuyerID int NULL,                    -- only: supplier
BuyerCode nvarchar(20) NULL,         -- only: supplier
Buyer nvarchar(50) NULL,             -- only: supplier
DirectorID int NULL,
TaxID int NULL,
DocBalanceFC numeric(19,6) NULL,
SettleTag int NOT NULL DEFAULT 0,
