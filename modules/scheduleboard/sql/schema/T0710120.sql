-- 主生产计划 lines (object type 7101), on the trade line set (tag
-- requisition) with the schedule's own columns: one row per line (DocEntry,
-- DocIt), RowID the row's key in the finished-goods receipt's plan picker.
-- Qty / PackQty are the planned quantities in the line unit UMCode; DemQty /
-- DemPack the demand they came from, DemDate its date, PlanEnd the planned
-- completion; WorkQty / WorkPack the work in process; CompQty / CompPack
-- what finished-goods receipts booked in (written by the receipts' approval
-- only, never by a delta). A line taken from a sales order line names it in
-- BaseType 8101, BaseEntry, BaseIt: the schedule's approval adds its
-- quantities to that line's MakeQty / MakePackQty. ItStatus "0" draft, "N"
-- not executed, "Y" executed, "C" completed, "A" cancelled. The customer
-- and salesperson it is made for, the customer's item number VendeeNum, the
-- main material LBPartCode with its demand, and the texts VerNo, TipInfo.
CREATE TABLE T0710120 (
    -- columns: server/accountset/sql/columns/TradeLine.sql requisition
    -- with: Qty numeric(19,6) NOT NULL DEFAULT 0
    -- with: PackQty numeric(19,6) NOT NULL DEFAULT 0
    DemPack numeric(19,6) NULL,
    DemQty numeric(19,6) NULL,
    DemDate datetime NULL,
    PlanEnd datetime NULL,
    WorkPack numeric(19,6) NOT NULL DEFAULT 0,
    WorkQty numeric(19,6) NOT NULL DEFAULT 0,
    CompPack numeric(19,6) NOT NULL DEFAULT 0,
    CompQty numeric(19,6) NOT NULL DEFAULT 0,
    VendeeNum nvarchar(40) NULL,
    CustomerID int NULL,
    CustCode nvarchar(30) NULL,
    CustName nvarchar(128) NULL,
    SpID int NULL,
    SPCode nvarchar(20) NULL,
    SPName nvarchar(50) NULL,
    VerNo nvarchar(20) NULL,
    ShipDays int NULL,
    TipInfo nvarchar(200) NULL,
    LBPartCode nvarchar(40) NULL,
    LBDemPack numeric(19,6) NULL,
    LBDemQty numeric(19,6) NULL,
    FreeTxt nvarchar(200) NULL,
    MCCode nvarchar(30) NULL
);
CREATE UNIQUE INDEX UX_T0710120_Line ON T0710120 (DocEntry, DocIt);
CREATE INDEX IX_T0710120_Base ON T0710120 (BaseType, BaseEntry, BaseIt);
CREATE INDEX IX_T0710120_Part ON T0710120 (PartID, ItStatus);
