-- The columns of the purchase lines that the stock issues and the posting
-- read and write: one row per line (DocEntry, DocIt), RowID the row's own
-- key in the pickers. Qty is in the line unit UMCode, as are the open
-- quantities (OpenQty still open for the next document, OpenWH still to
-- go into or leave the warehouse, OpenOut the part of OpenQty already
-- issued, OReturnQty still returnable).
-- Tags: "stock" for the return's T0330420:
-- item properties, unit price, currency; the base document (BaseType,
-- BaseTypeWH, BaseEntry, BaseIt) with the quantity taken over from it and
-- the accounts its line was posted to (BaseDebitAcctID,
-- BaseCreditAcctID); the stock booking PostQty / PostPrice / PostTotal, of
-- which OpenSum (for OpenQty) no base document covers; the accounts the
-- posting wrote (DebitAcctID, CreditAcctID).
-- "invoice" for the credit note's T0330720 (the invoice's T0330320 is on
-- the trade line set, TradeLine.sql purchase-invoice):
-- item properties, price, tax on ItTotal, currency; the base document
-- with what was taken over from it (BaseQty, BaseTotal, BaseDistrbSum,
-- BaseItPrice) and the accounts its line was posted to; the cost FactCost
-- of FactQty with the distributed expenses DistrbSum, of which OpenSum /
-- OpenDistrbSum (for OpenQty) are still in transit; CustomerQty shipped
-- directly to a customer; the account the posting wrote (DebitAcctID).
-- OpenSum stands at another place in each kind.

RowID int IDENTITY(1,1) PRIMARY KEY,
DocEntry int NOT NULL,
DocIt int NOT NULL,
ItNum int NULL,
PartID int NULL,
PartCode nvarchar(40) NULL,
ItDesc nvarchar(200) NULL,
FTCode nvarchar(20) NULL,
WHCode nvarchar(20) NULL,
UMCode nvarchar(8) NULL,
UMName nvarchar(30) NULL,
Qty numeric(19,6) NOT NULL DEFAULT 0,
OpenQty numeric(19,6) NOT NULL DEFAULT 0,
OpenWH numeric(19,6) NOT NULL DEFAULT 0,
OpenOut numeric(19,6) NOT NULL DEFAULT 0,
OReturnQty numeric(19,6) NOT NULL DEFAULT 0,
FreeTxt nvarchar(200) NULL,
PackNo nvarchar(40) NULL,
BaseRef nvarchar(40) NULL,
OrdEntry int NULL,
OrdIt int NULL,
OrdRef nvarchar(40) NULL,
OrdDate datetime NULL,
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
Price numeric(19,6) NULL,
TaxID int NULL,                               -- only: invoice
TaxPrcnt numeric(19,6) NULL,                  -- only: invoice
ItTotal numeric(19,6) NULL,                   -- only: invoice
ItTotalFC numeric(19,6) NULL,                 -- only: invoice
TaxSum numeric(19,6) NULL,                    -- only: invoice
TaxSumFC numeric(19,6) NULL,                  -- only: invoice
ItCur nvarchar(10) NULL,
ExchRate numeric(19,6) NULL,
DeciDigit int NULL,
BaseType int NULL,
BaseTypeWH int NULL,
BaseEntry int NULL,
BaseIt int NULL,
BaseQty numeric(19,6) NULL,
BaseTotal numeric(19,6) NULL,                 -- only: invoice
BaseDistrbSum numeric(19,6) NULL,             -- only: invoice
BaseItPrice numeric(19,6) NULL,               -- only: invoice
BaseDebitAcctID int NULL,
BaseCreditAcctID int NULL,
DistrbSum numeric(19,6) NULL,                 -- only: invoice
FactQty numeric(19,6) NULL,                   -- only: invoice
FactCost numeric(19,6) NULL,                  -- only: invoice
FactCostFC numeric(19,6) NULL,                -- only: invoice
OpenSum numeric(19,6) NULL,                   -- only: invoice
OpenDistrbSum numeric(19,6) NULL,             -- only: invoice
PostQty numeric(19,6) NULL,
PostPrice numeric(19,6) NULL,
PostTotal numeric(19,6) NULL,
PostTotalFC numeric(19,6) NULL,
CustomerQty numeric(19,6) NULL,               -- only: invoice
OpenSum numeric(19,6) NULL,                   -- only: stock
DebitAcctID int NULL,
CreditAcctID int NULL,
-- The receipt's and invoice's lines: the quantity still expected from the
-- source line when the line was taken (WaitQty) and the checked quantity
-- (CheckingQty); an invoice line shipped straight to a customer
-- (ToCustomer) moves no stock.
WaitQty numeric(19,6) NULL,
CheckingQty numeric(19,6) NULL,               -- only: stock
ToCustomer bit NOT NULL DEFAULT 0,            -- only: invoice
