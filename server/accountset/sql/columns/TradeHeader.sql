-- The columns of trade document headers (docs/server.md, "Column sets of
-- table shapes"): every header table of a sales or purchase document takes
-- them with "-- columns:" and the tags of its kind; a column marked
-- "only:" belongs to the tables that name one of its tags. The purchase
-- order keeps its first columns in the order its table began with; the
-- purchase receipt (purchase-receipt) takes them at the same places.

DocEntry int NOT NULL PRIMARY KEY,
ObjType int NULL,
DocNum nvarchar(40) NULL,
DocDate datetime NULL,                           -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
DocStatus nvarchar(2) NOT NULL DEFAULT 'CG',     -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
StatusDesc nvarchar(30) NULL,                    -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
SupplierID int NULL,                             -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
SuppCode nvarchar(30) NULL,                      -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
DocSuppName nvarchar(100) NULL,                  -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
DocCur nvarchar(10) NULL,                        -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
DocRate numeric(19,6) NULL,                      -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
DocTotal numeric(19,6) NULL,                     -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
DocTotalFC numeric(19,6) NULL,                   -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
DocAcctID int NULL,                              -- only: purchase-order purchase-rfq purchase-invoice purchase-return purchase-credit
JrnlID int NULL,                                 -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
Remark nvarchar(500) NULL,                       -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
NumCa int NULL,
HandWrtten bit NOT NULL DEFAULT 0,
DocType nvarchar(2) NULL,
UserDocID int NULL,
DocStatus nvarchar(2) NULL,                      -- only: sales
StatusDesc nvarchar(30) NULL,                    -- only: sales
Printed bit NOT NULL DEFAULT 0,
DocDate datetime NULL,                           -- only: sales
TaxDate datetime NULL,
DueDate datetime NULL,
DlvDate datetime NULL,
PayDate datetime NULL,
Maker nvarchar(50) NULL,
MakerID nvarchar(38) NULL,
MakeDate datetime NULL,
Modifier nvarchar(50) NULL,
ModifierID nvarchar(38) NULL,
ModifiyDate datetime NULL,
Ratifier nvarchar(50) NULL,
RatifierID nvarchar(38) NULL,
ApproveDate datetime NULL,
DocCur nvarchar(10) NULL,                        -- only: sales
DocRate numeric(19,6) NULL,                      -- only: sales
DeciDigit int NULL,
FormatStr nvarchar(40) NULL,
RndMthd nvarchar(10) NULL,
RoundBit bit NOT NULL DEFAULT 0,
IncludeTax bit NOT NULL DEFAULT 1,
NetTotal numeric(19,6) NULL,
NetTotalFC numeric(19,6) NULL,
DiscPrcnt numeric(19,6) NULL,
DiscSum numeric(19,6) NULL,
DiscSumFC numeric(19,6) NULL,
TaxSum numeric(19,6) NULL,
TaxSumFC numeric(19,6) NULL,
Rounding numeric(19,6) NULL,
RoundingFC numeric(19,6) NULL,
DocTotal numeric(19,6) NULL,                     -- only: sales
DocTotalFC numeric(19,6) NULL,                   -- only: sales
FeeSum numeric(19,6) NULL,
FeeSumFC numeric(19,6) NULL,
Advance numeric(19,6) NULL,
AdvanceFC numeric(19,6) NULL,
AdvanRat numeric(19,6) NULL,
DocPayment numeric(19,6) NULL,
DocPaymentFC numeric(19,6) NULL,
DocGathering numeric(19,6) NULL,
DocGatheringFC numeric(19,6) NULL,
AcctPayment numeric(19,6) NULL,
AcctPaymentFC numeric(19,6) NULL,
DocBalance numeric(19,6) NULL,
DocBalanceFC numeric(19,6) NULL,
DocCounteract numeric(19,6) NULL,
DocCounteractFC numeric(19,6) NULL,
CounteractRate numeric(19,6) NULL,
PayTerm nvarchar(10) NULL,
PayTermText nvarchar(100) NULL,
TermDiscPrcnt numeric(19,6) NULL,
TermFeePrcnt numeric(19,6) NULL,
PayID nvarchar(38) NULL,
PayMethod nvarchar(10) NULL,
PayNum nvarchar(30) NULL,
CustomerID int NULL,                             -- only: sales purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
CustCode nvarchar(30) NULL,                      -- only: sales
DocCustName nvarchar(100) NULL,                  -- only: sales
LinkManID int NULL,
ShipToID int NULL,
PayToID int NULL,
BuyerID int NULL,                                -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
SpID int NULL,                                   -- only: sales
DeptID int NULL,
POCode nvarchar(10) NULL,                        -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
SOCode nvarchar(10) NULL,                        -- only: sales
OGCode nvarchar(10) NULL,                        -- only: sales
FTCode nvarchar(20) NULL,
WHCode nvarchar(20) NULL,
PreInvoice bit NOT NULL DEFAULT 0,               -- only: sales-return purchase-invoice purchase-return purchase-credit
JrnlID int NULL,                                 -- only: sales
JrnlMemo nvarchar(200) NULL,
TempSupp bit NOT NULL DEFAULT 0,                 -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
OutOpening nvarchar(1) NULL,                     -- only: sales purchase-receipt purchase-invoice purchase-return purchase-credit
WHOpening nvarchar(1) NULL,                      -- only: sales purchase-receipt purchase-invoice purchase-return purchase-credit
UpdOpening nvarchar(1) NULL,                     -- only: sales purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
OpenDlvBalance numeric(19,6) NULL,               -- only: sales purchase-receipt purchase-invoice purchase-return purchase-credit
ImmStocks bit NOT NULL DEFAULT 0,                -- only: sales-return sales-delivery purchase-receipt purchase-invoice purchase-return purchase-credit
FreeDlv bit NOT NULL DEFAULT 0,                  -- only: sales-return
Remark nvarchar(400) NULL,                       -- only: sales
CauseDesc nvarchar(100) NULL,                    -- only: sales-return sales-delivery
-- What a sales header takes from its customer: the temporary-customer
-- flag, channel, area, group, price and discount list, transport,
-- project, tax number, the contact's name and phone and the ship-to and
-- pay-to address texts.
TempCust bit NOT NULL DEFAULT 0,                 -- only: sales
DCCode nvarchar(10) NULL,                        -- only: sales
SACode nvarchar(10) NULL,                        -- only: sales
CustGroupID int NULL,                            -- only: sales
PLCode int NULL,                                 -- only: sales
DiscCode int NULL,                               -- only: sales
TrnspCode nvarchar(10) NULL,
Project nvarchar(40) NULL,
CouTaxNo nvarchar(40) NULL,
LinkMan nvarchar(60) NULL,
LinkPhone nvarchar(60) NULL,
ShipTo nvarchar(200) NULL,
StockTag bit NOT NULL DEFAULT 0,                 -- only: sales-return sales-delivery purchase-receipt purchase-invoice purchase-return purchase-credit
PayTo nvarchar(200) NULL,
ReceiptNum nvarchar(40) NULL,                    -- only: sales-ordering sales-delivery
PONum nvarchar(40) NULL,                         -- only: sales-ordering sales-delivery purchase-invoice purchase-return purchase-credit
DirectorID int NULL,                             -- only: sales-ordering purchase-order purchase-rfq sales-delivery purchase-receipt purchase-invoice purchase-return purchase-credit
BizTerm nvarchar(200) NULL,                      -- only: purchase-order purchase-rfq sales-delivery purchase-receipt purchase-invoice purchase-return purchase-credit
ForMRP bit NOT NULL DEFAULT 0,                   -- only: purchase-order purchase-rfq
DlvExValue int NOT NULL DEFAULT 0,               -- only: sales-ordering purchase-order purchase-rfq
ValidFrom datetime NULL,                         -- only: sales-ordering purchase-rfq
CDocBalance numeric(19,6) NULL,                  -- only: sales-ordering
ToPurchase bit NOT NULL DEFAULT 0,               -- only: sales-order
ReturnOpening nvarchar(1) NOT NULL DEFAULT '0',  -- only: sales-order purchase-invoice purchase-return purchase-credit
DlvStatus nvarchar(1) NOT NULL DEFAULT '0',      -- only: sales-order purchase-order purchase-rfq purchase-invoice purchase-return purchase-credit
InvoStatus nvarchar(1) NOT NULL DEFAULT '0',     -- only: sales-order purchase-order purchase-rfq
DocAcctID int NULL,                              -- only: sales-order
ValidTo datetime NULL,                           -- only: sales-quotation purchase-rfq
-- What a purchase order adds: lines copied from requisitions (ForDemand)
-- or from sales documents (SalDocNum, SalDocType 8101/8103; ToCustomer for
-- a direct shipment to CustomerID), the receipt progress IntoOpening and
-- the supplier's balance when the order was opened or changed.
ForDemand bit NOT NULL DEFAULT 0,                -- only: purchase-order purchase-rfq
ToCustomer bit NOT NULL DEFAULT 0,               -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
SalDocNum nvarchar(400) NULL,                    -- only: purchase-order purchase-rfq
SalDocType int NULL,                             -- only: purchase-order purchase-rfq
IntoOpening nvarchar(1) NOT NULL DEFAULT '0',    -- only: purchase-order purchase-rfq purchase-invoice purchase-return purchase-credit
SDocBalance numeric(19,6) NULL,                  -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
