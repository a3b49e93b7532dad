-- The columns of the opening receivables' and payables' headers (docs/server.md,
-- "Column sets of table shapes"): a partner's open balance brought in at the
-- start of the books, one row per document, DocEntry its id. The partner is
-- a tag: "customer" for the opening receivable T0811300 (object type 8113;
-- the customer, its sales organisation, price and discount lists, the
-- salesperson, the received part DocGathering and the Direction), "supplier"
-- for the opening payable T0331300 (3313; the supplier, the purchase
-- organisation and buyer, the plant and the ship-to and pay-to addresses, the
-- paid part DocPayment). They take the set with "-- columns: <this set>
-- <partner>".

DocEntry int NOT NULL PRIMARY KEY,
ObjType int NOT NULL DEFAULT 8113,      -- only: customer
ObjType int NOT NULL DEFAULT 3313,      -- only: supplier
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
CustomerID int NULL,                    -- only: customer
CustCode nvarchar(30) NULL,             -- only: customer
DocCustName nvarchar(100) NULL,         -- only: customer
TempCust bit NOT NULL DEFAULT 0,        -- only: customer
SupplierID int NULL,                    -- only: supplier
SuppCode nvarchar(30) NULL,             -- only: supplier
DocSuppName nvarchar(100) NULL,         -- only: supplier
TempSupp bit NOT NULL DEFAULT 0,        -- only: supplier
LinkManID int NULL,
LinkMan nvarchar(50) NULL,
LinkPhone nvarchar(60) NULL,
CouTaxNo nvarchar(50) NULL,
DCCode nvarchar(10) NULL,               -- only: customer
SACode nvarchar(10) NULL,               -- only: customer
CustGroupID int NULL,                   -- only: customer
PayTerm int NULL,
PayTermText nvarchar(100) NULL,
TermDiscPrcnt numeric(19,6) NULL,
TermFeePrcnt numeric(19,6) NULL,
TaxDate datetime NULL,
DueDate datetime NULL,
PayMethod nvarchar(10) NULL,
PayID nvarchar(38) NULL,
TrnspCode nvarchar(10) NULL,
DiscPrcnt numeric(19,6) NULL,
PLCode nvarchar(10) NULL,               -- only: customer
DiscCode nvarchar(10) NULL,             -- only: customer
OGCode nvarchar(10) NULL,               -- only: customer
POCode nvarchar(10) NULL,               -- only: supplier
BuyerID int NULL,                       -- only: supplier
DirectorID int NULL,
FTCode nvarchar(10) NULL,               -- only: supplier
ShipToID int NULL,                      -- only: supplier
ShipTo nvarchar(254) NULL,              -- only: supplier
PayToID int NULL,                       -- only: supplier
PayTo nvarchar(254) NULL,               -- only: supplier
DocCur nvarchar(10) NULL,
DocRate numeric(19,6) NULL,
RndMthd nvarchar(1) NULL,
DeciDigit int NULL,
FormatStr nvarchar(30) NULL,
RoundBit int NULL,
DocTotal numeric(19,6) NULL,
DocTotalFC numeric(19,6) NULL,
DocBalance numeric(19,6) NULL,
DocBalanceFC numeric(19,6) NULL,
DocGathering numeric(19,6) NULL,        -- only: customer
DocGatheringFC numeric(19,6) NULL,      -- only: customer
Direction int NULL,                     -- only: customer
DocPayment numeric(19,6) NULL,          -- only: supplier
DocPaymentFC numeric(19,6) NULL,        -- only: supplier
DocAcctID int NULL,
SpID int NULL,                          -- only: customer
SOCode nvarchar(10) NULL,               -- only: customer
Project nvarchar(30) NULL,
JrnlID int NULL,
JrnlMemo nvarchar(200) NULL,
PONum nvarchar(40) NULL,
Remark nvarchar(500) NULL,
