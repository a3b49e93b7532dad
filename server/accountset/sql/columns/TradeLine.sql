-- The columns of trade document lines (docs/server.md, "Column sets of
-- table shapes"): every line table of a sales or purchase document takes
-- them with "-- columns:" and the tags of its kind; a column marked
-- "only:" belongs to the tables that name one of its tags.

RowID int IDENTITY(1,1) PRIMARY KEY,             -- only: sales-ordering purchase-order purchase-rfq requisition sales-delivery purchase-receipt purchase-invoice purchase-return purchase-credit
DocEntry int NOT NULL,
DocIt int NOT NULL,
ItNum int NULL,
ItStatus nvarchar(1) NULL,
PartID int NULL,
PartCode nvarchar(40) NULL,
ItDesc nvarchar(200) NULL,
Marque nvarchar(100) NULL,
VendeeNum nvarchar(40) NULL,                     -- only: sales
VendorNum nvarchar(40) NULL,
FTCode nvarchar(20) NULL,
WHCode nvarchar(20) NULL,
WHName nvarchar(50) NULL,                        -- only: sales
UMCode nvarchar(8) NULL,
UMName nvarchar(30) NULL,
PackUM nvarchar(10) NULL,
PackUMName nvarchar(20) NULL,
PackUMRate numeric(19,6) NULL,
DynamicUM bit NOT NULL DEFAULT 0,
PurUM nvarchar(10) NULL,                         -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
SalUM nvarchar(10) NULL,                         -- only: sales
PackQty numeric(19,6) NULL,
Qty numeric(19,6) NULL,
PackQtyToInt bit NOT NULL DEFAULT 0,
QtyDecimal int NULL,
PriceDecimal int NULL,
DefProp0 nvarchar(60) NULL,
DefProp1 nvarchar(60) NULL,
DefProp2 nvarchar(60) NULL,
DefProp3 nvarchar(60) NULL,
DefProp4 nvarchar(60) NULL,
DefProp5 nvarchar(60) NULL,
DefProp6 nvarchar(60) NULL,
DefProp7 nvarchar(60) NULL,
DefProp8 nvarchar(60) NULL,
DefProp9 nvarchar(60) NULL,
PartDefCheck nvarchar(10) NULL,
Factor0 numeric(19,6) NULL,
Factor1 numeric(19,6) NULL,
Factor2 numeric(19,6) NULL,
Factor3 numeric(19,6) NULL,
Factor4 numeric(19,6) NULL,
Factor5 numeric(19,6) NULL,
Factor6 numeric(19,6) NULL,
Factor7 numeric(19,6) NULL,
Factor8 numeric(19,6) NULL,
Factor9 numeric(19,6) NULL,
InfPrice numeric(19,6) NULL,
FeePrice numeric(19,6) NULL,
FixPrice numeric(19,6) NULL,
DiscPrcnt numeric(19,6) NULL,
Price numeric(19,6) NULL,
TaxID int NULL,
TaxPrcnt numeric(19,6) NULL,
TaxPrice numeric(19,6) NULL,
BaseItPrice numeric(19,6) NULL,
GrossBuyPr numeric(19,6) NULL,                   -- only: sales
SalGrossBuyPr numeric(19,6) NULL,                -- only: sales
ItTotal numeric(19,6) NULL,
ItTotalFC numeric(19,6) NULL,
TaxSum numeric(19,6) NULL,
TaxSumFC numeric(19,6) NULL,
TaxTotal numeric(19,6) NULL,
TaxTotalFC numeric(19,6) NULL,
DistrbSum numeric(19,6) NULL,
DistrbSumFC numeric(19,6) NULL,
FactCost numeric(19,6) NULL,
FactCostFC numeric(19,6) NULL,
GrosProfit numeric(19,6) NULL,                   -- only: sales
GrosProfitFC numeric(19,6) NULL,                 -- only: sales
PostTotal numeric(19,6) NULL,
PostTotalFC numeric(19,6) NULL,
OpenSum numeric(19,6) NULL,
OpenSumFC numeric(19,6) NULL,
GrosProfitPrcnt numeric(19,6) NULL,              -- only: sales
PostPrice numeric(19,6) NULL,
WastageQty numeric(19,6) NULL,
WastageCost numeric(19,6) NULL,
FreeQty numeric(19,6) NULL,
ItCur nvarchar(10) NULL,
ExchRate numeric(19,6) NULL,
DeciDigit int NULL,
FormatStr nvarchar(40) NULL,
ItReqDate datetime NULL,
OrdDate datetime NULL,
BaseType int NULL,
BaseEntry int NULL,
BaseIt int NULL,
BaseRef nvarchar(40) NULL,
BaseTypeWH int NULL,
TargetType int NULL,
TargetEntry int NULL,
TargetIt int NULL,
TargetRef nvarchar(40) NULL,
OrdEntry int NULL,
OrdIt int NULL,
OrdRef nvarchar(40) NULL,
BaseCreditAcctID int NULL,
BaseDebitAcctID int NULL,
OpenQty numeric(19,6) NULL,
WaitQty numeric(19,6) NULL,                      -- only: sales purchase-receipt purchase-invoice purchase-return purchase-credit
DeliveryQty numeric(19,6) NULL,                  -- only: sales
DeliveryPack numeric(19,6) NULL,                 -- only: sales
InvoiceQty numeric(19,6) NULL,
InvoicePack numeric(19,6) NULL,
ReturnQty numeric(19,6) NULL,
ReturnPack numeric(19,6) NULL,
ReceiveQty numeric(19,6) NULL,
ReceivePack numeric(19,6) NULL,
AllocatedQty numeric(19,6) NULL,                 -- only: sales
InOrder numeric(19,6) NULL,
OpenInto numeric(19,6) NULL,
OpenWH numeric(19,6) NULL,                       -- only: sales-ordering sales-delivery purchase-receipt purchase-invoice purchase-return purchase-credit
OpenOut numeric(19,6) NULL,
OReturnQty numeric(19,6) NULL,                   -- only: sales-ordering sales-delivery purchase-receipt purchase-invoice purchase-return purchase-credit
MakeQty numeric(19,6) NULL,                      -- only: sales
MakePackQty numeric(19,6) NULL,                  -- only: sales
MakeEnter numeric(19,6) NULL,                    -- only: sales
MakePackEnter numeric(19,6) NULL,                -- only: sales
MakeEnterRate numeric(19,6) NULL,                -- only: sales
PurQty numeric(19,6) NULL,                       -- only: sales
OpenPurQty numeric(19,6) NULL,                   -- only: sales
IsBatch bit NOT NULL DEFAULT 0,
IsSerialNumber bit NOT NULL DEFAULT 0,
BatchNo nvarchar(40) NULL,
BatchBegin datetime NULL,
BatchEnd datetime NULL,
BatchDays int NULL,
SerialNum nvarchar(60) NULL,
SerialBegin nvarchar(60) NULL,
SerialEnd nvarchar(60) NULL,
-- Posting: the cost PostQty / PostPrice / PostTotal, the part a base
-- document posted (BaseRepost, BaseQty, BaseTotal on BaseDebitAcctID)
-- and the cost accounts the posting wrote (DebitAcctID, CreditAcctID).
PostQty numeric(19,6) NULL,
BaseRepost bit NOT NULL DEFAULT 0,
BaseQty numeric(19,6) NULL,
BaseTotal numeric(19,6) NULL,
DebitAcctID int NULL,
CreditAcctID int NULL,
BuyerID int NULL,                                -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
-- What a sales line takes from the header and the item: salesperson,
-- commission, project, the item's pack and stock unit, price control,
-- minimum and base price.
SpID int NULL,                                   -- only: sales
Commission numeric(19,6) NULL,
Project nvarchar(40) NULL,
CuxUM nvarchar(10) NULL,
BaseUM nvarchar(10) NULL,
PurPricePol bit NOT NULL DEFAULT 0,              -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PurPricLimit numeric(19,6) NULL,                 -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PurBasePrice numeric(19,6) NULL,                 -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
Weight1 numeric(19,6) NULL,                      -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
SalPricePol bit NOT NULL DEFAULT 0,              -- only: sales
SalPricLimit numeric(19,6) NULL,                 -- only: sales
SalBasePrice numeric(19,6) NULL,                 -- only: sales
ShipDate datetime NULL,                          -- only: sales-ordering
PlanRef nvarchar(40) NULL,                       -- only: sales-ordering
PurOrderNum nvarchar(40) NULL,                   -- only: sales-ordering
OpenLock bit NOT NULL DEFAULT 0,                 -- only: sales-ordering
Length1 numeric(19,6) NULL,                      -- only: sales-ordering
Width1 numeric(19,6) NULL,                       -- only: sales-ordering
Height1 numeric(19,6) NULL,                      -- only: sales-ordering
Volume numeric(19,6) NULL,                       -- only: sales-ordering purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartDefInfo nvarchar(200) NULL,                  -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
StockMag bit NOT NULL DEFAULT 0,                 -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
LotBatch bit NOT NULL DEFAULT 0,                 -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
IsBeginSerial bit NOT NULL DEFAULT 0,            -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
UsefulLife int NULL,                             -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
MftrID int NULL,                                 -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
MCCode nvarchar(30) NULL,                        -- only: purchase-order purchase-rfq
MCName nvarchar(100) NULL,                       -- only: purchase-order purchase-rfq requisition purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp1 nvarchar(100) NULL,                    -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp2 nvarchar(100) NULL,                    -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp3 nvarchar(100) NULL,                    -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp4 nvarchar(100) NULL,                    -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp5 nvarchar(100) NULL,                    -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp6 nvarchar(100) NULL,                    -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp7 nvarchar(100) NULL,                    -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp8 nvarchar(100) NULL,                    -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp9 nvarchar(100) NULL,                    -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp10 nvarchar(100) NULL,                   -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp11 nvarchar(100) NULL,                   -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp12 nvarchar(100) NULL,                   -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp13 nvarchar(100) NULL,                   -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp14 nvarchar(100) NULL,                   -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp15 nvarchar(100) NULL,                   -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp16 nvarchar(100) NULL,                   -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp17 nvarchar(100) NULL,                   -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp18 nvarchar(100) NULL,                   -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp19 nvarchar(100) NULL,                   -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
PartProp20 nvarchar(100) NULL,                   -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
VolUnit nvarchar(10) NULL,                       -- only: sales-ordering
Weight1 numeric(19,6) NULL,                      -- only: sales-ordering
Weight2 numeric(19,6) NULL,                      -- only: sales-ordering
FreeTxt nvarchar(200) NULL,                      -- only: sales-ordering sales-delivery purchase-receipt purchase-invoice purchase-return purchase-credit
PackNo nvarchar(40) NULL,                        -- only: sales-ordering sales-delivery purchase-receipt purchase-invoice purchase-return purchase-credit
-- A purchase order line: the quantity its source asked for (DemQty, in
-- the line's unit) and whether it is shipped straight to the customer.
DemQty numeric(19,6) NULL,                       -- only: purchase-order purchase-rfq
ToCustomer bit NOT NULL DEFAULT 0,               -- only: purchase-order purchase-rfq purchase-receipt purchase-invoice purchase-return purchase-credit
-- The over-receipt limit of a purchase order line, in percent of its Qty:
-- a receipt may take up to that much more than is open, which closes the
-- line (server/routines/IssueWriteBack).
WaitFluc numeric(19,6) NULL,                     -- only: purchase-order purchase-rfq
