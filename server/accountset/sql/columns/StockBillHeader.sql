-- The columns of the stock bills' headers (docs/server.md, "Column sets of
-- table shapes"): one row per bill, DocEntry its id. Every header table of
-- a stock bill takes them with "-- columns:" and the tags of its kind; a
-- column marked "only:" belongs to the tables that name one of its tags.
-- Tags:
--   supplier, customer  the partner (SupplierID, SuppCode or CustomerID,
--                       CustCode; its name in SourceName), the reference
--                       number PONum and UpdOpening: the stock receipts
--                       from a partner T0351200 / T0351300 and the stock
--                       issues to one T0352300 / T0352200
--   receipt             the partner receipts' further progress flags
--                       (WHOpening, ReturnOpening, DlvStatus)
--   other-receipt       the other stock receipt T0351100 and the opening
--                       stock T0350900 (FreeTag, FactCostTag before the
--                       price basis, DocAcctID before the voucher)
--   opening             the opening stock's UpdInvntry
--   other-issue         the other stock issue T0352100
--   transfer            the stock transfer T0350300 (ToFTCode, ToWHCode,
--                       MFtTag, ImmStocks, the progress flags)
--   count               the stock count T0350400
--   conversion, cost-share  the form conversion T0350500 and the inventory
--                       cost allocation T0350600 (RefDocNum)
--   production          the production bills T0351600, T0351700, T0352600
--                       (the product being made, its quantities and the
--                       standard-cost mark after the common columns)
-- The partner bills, the other receipts and issues keep the department's
-- code and name and the handler LinkManID among the first columns, and so
-- UserDocID with the form conversion and the cost allocation; the
-- production bills keep them after StockTag. A table gives its own ObjType
-- default or progress-flag default with "-- with:".

DocEntry int NOT NULL PRIMARY KEY,
ObjType int NULL,
DocNum nvarchar(40) NULL,
NumCa int NULL,
HandWrtten bit NOT NULL DEFAULT 0,
DocType nvarchar(2) NULL,
UserDocID int NULL,                     -- only: supplier customer other-receipt other-issue conversion cost-share transfer count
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
DeptCode nvarchar(20) NULL,             -- only: supplier customer other-receipt other-issue
DeptName nvarchar(100) NULL,            -- only: supplier customer other-receipt other-issue
EmpID int NULL,
LinkManID int NULL,                     -- only: supplier customer other-receipt other-issue
SupplierID int NULL,                    -- only: supplier
CustomerID int NULL,                    -- only: customer
SuppCode nvarchar(30) NULL,             -- only: supplier
CustCode nvarchar(30) NULL,             -- only: customer
SourceName nvarchar(100) NULL,
PONum nvarchar(40) NULL,                -- only: supplier customer
WHOpening nvarchar(1) NOT NULL DEFAULT '0',     -- only: receipt
UpdOpening nvarchar(1) NULL,            -- only: supplier customer
ReturnOpening nvarchar(1) NOT NULL DEFAULT '0', -- only: receipt
DlvStatus nvarchar(1) NOT NULL DEFAULT '0',     -- only: receipt
RefDocNum nvarchar(40) NULL,            -- only: conversion cost-share
DocTotal numeric(19,6) NULL,
ToFTCode nvarchar(20) NULL,             -- only: transfer
ToWHCode nvarchar(20) NULL,             -- only: transfer
MFtTag bit NOT NULL DEFAULT 0,          -- only: transfer
RefDocNum nvarchar(40) NULL,            -- only: count
PriceList nvarchar(16) NULL,            -- only: supplier customer other-issue transfer count
FreeTag bit NOT NULL DEFAULT 0,         -- only: supplier customer other-issue other-receipt
FactCostTag bit NOT NULL DEFAULT 0,     -- only: supplier customer other-issue other-receipt
PriceList nvarchar(16) NULL,            -- only: other-receipt
UpdInvntry nvarchar(1) NULL,            -- only: opening transfer
UpdOpening nvarchar(1) NULL,            -- only: transfer
ImmStocks bit NOT NULL DEFAULT 1,       -- only: transfer
DocAcctID int NULL,                     -- only: other-receipt
JrnlID int NULL,
JrnlMemo nvarchar(200) NULL,
Remark nvarchar(500) NULL,
StockTag bit NOT NULL DEFAULT 0,
DocAcctID int NULL,                     -- only: other-issue
DeptCode nvarchar(20) NULL,             -- only: production
DeptName nvarchar(100) NULL,            -- only: production
LinkManID int NULL,                     -- only: production
SupplierID int NULL,                    -- only: production
SuppCode nvarchar(30) NULL,             -- only: production
PONum nvarchar(40) NULL,                -- only: production
UserDocID int NULL,                     -- only: production
PriceList nvarchar(16) NULL,            -- only: production
FreeTag bit NOT NULL DEFAULT 0,         -- only: production
FactCostTag bit NOT NULL DEFAULT 0,     -- only: production
StandCost bit NOT NULL DEFAULT 0,       -- only: production
DocPartID int NULL,                     -- only: production
PartCode nvarchar(40) NULL,             -- only: production
DocPartDesc nvarchar(200) NULL,         -- only: production
DocUMCode nvarchar(8) NULL,             -- only: production
UMName nvarchar(30) NULL,               -- only: production
MakeBQty numeric(19,6) NULL,            -- only: production
DocQty numeric(19,6) NULL,              -- only: production
DocAcctID int NULL,                     -- only: production
