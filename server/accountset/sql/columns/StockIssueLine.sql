-- The columns of the stock issues' lines: one row per bill line (DocEntry,
-- DocIt). Qty is in the line unit UMCode; the stock leaves in the
-- warehouse's and the plant's own units (T0101013 InvUM, T0101015 FTUM),
-- converted by the item's unit rows. FTCode / WHCode are the header's
-- plant and warehouse, copied when the item is taken into the line. The
-- Inv* columns are the stock the line showed when it was entered; Price
-- and ItTotal are the issue's price and amount in the local currency
-- (ItTotalFC in the line currency ItCur).
-- Tags: "other" for the other stock issue's T0352120 (PostPrice,
-- PostTotal, PostTotalFC: the cost the stock movement gave the line;
-- DebitAcctID / CreditAcctID: the accounts the posting booked);
-- "customer" for the issue to a customer T0352220 (the customer's item
-- number VendeeNum), "supplier" for the issue to a supplier T0352320 (the
-- supplier's item number VendorNum); both keep FreeQty / WastageQty and
-- PreInvoice. The stock receipts from a supplier (T0351220) and from a
-- customer (T0351320) take "supplier receipt" / "customer receipt": the
-- partner's columns and the cost and accounts of "other".

DocEntry int NOT NULL,
DocIt int NOT NULL,
ItNum int NULL,
ItStatus nvarchar(1) NULL,
PartID int NULL,
PartCode nvarchar(40) NULL,
ItDesc nvarchar(200) NULL,
Marque nvarchar(100) NULL,
VendorNum nvarchar(40) NULL,            -- only: supplier
VendeeNum nvarchar(40) NULL,            -- only: customer
FTCode nvarchar(20) NULL,
WHCode nvarchar(20) NULL,
UMCode nvarchar(8) NULL,
UMName nvarchar(30) NULL,
BaseUM nvarchar(8) NULL,
CuxUM nvarchar(8) NULL,
PackUM nvarchar(8) NULL,
PackUMName nvarchar(30) NULL,
PackUMRate numeric(19,6) NULL,
DynamicUM bit NOT NULL DEFAULT 0,
PackQty numeric(19,6) NULL,
Qty numeric(19,6) NULL,
FreeQty numeric(19,6) NULL,             -- only: customer supplier
WastageQty numeric(19,6) NULL,          -- only: customer supplier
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
Price numeric(19,6) NULL,
ItTotal numeric(19,6) NULL,
ItTotalFC numeric(19,6) NULL,
HandCost bit NOT NULL DEFAULT 0,
ItCur nvarchar(3) NULL,
ExchRate numeric(19,6) NULL,
DeciDigit int NULL,
FormatStr nvarchar(40) NULL,
FreeTxt nvarchar(200) NULL,
InvLocation nvarchar(40) NULL,
MCCode nvarchar(20) NULL,
MCName nvarchar(100) NULL,
InvUM nvarchar(8) NULL,
InvCurr numeric(19,6) NULL,
InvMinTotal numeric(19,6) NULL,
InvMaxTotal numeric(19,6) NULL,
InvSafeStock numeric(19,6) NULL,
InvAvgPrice numeric(19,6) NULL,
StockMag bit NOT NULL DEFAULT 1,
LotBatch nvarchar(1) NULL,
MftrID int NULL,
IsBatch bit NOT NULL DEFAULT 0,
IsSerialNumber bit NOT NULL DEFAULT 0,
IsBeginSerial bit NOT NULL DEFAULT 0,
UsefulLife int NULL,
BaseType int NULL,
BaseEntry int NULL,
BaseIt int NULL,
BaseRef nvarchar(40) NULL,
TargetType int NULL,
TargetEntry int NULL,
TargetIt int NULL,
TargetRef nvarchar(40) NULL,
OrdEntry int NULL,
OrdIt int NULL,
OrdRef nvarchar(40) NULL,
OrdDate datetime NULL,
WaitQty numeric(19,6) NULL,
OpenQty numeric(19,6) NULL,
PreInvoice bit NOT NULL DEFAULT 0,      -- only: customer supplier
SerialNum nvarchar(40) NULL,
SerialBegin nvarchar(40) NULL,
SerialEnd nvarchar(40) NULL,
BatchNo nvarchar(40) NULL,
BatchBegin datetime NULL,
BatchEnd datetime NULL,
BatchDays int NULL,
PostPrice numeric(19,6) NULL,           -- only: other receipt
PostTotal numeric(19,6) NULL,           -- only: other receipt
PostTotalFC numeric(19,6) NULL,         -- only: other receipt
DebitAcctID int NULL,                   -- only: other receipt
CreditAcctID int NULL,                  -- only: other receipt
