-- 采购入仓 lines (object type 3512) as far as the stock issues read and
-- write them: one row per line (DocEntry, DocIt), RowID the row's own key
-- in the pickers. Qty is in the line unit UMCode; the open quantities are
-- in that unit too: OpenWH still to leave the warehouse, OpenQty still
-- open for the next document, OpenOut the part of OpenQty already issued
-- (credit notes to be refunded), OReturnQty still returnable. The stock
-- issues' approvals move them by one guarded UPDATE each, never below 0.
CREATE TABLE T0351220 (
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
    -- Received for a pre-paid invoice: no later invoice bills it again.
    PreInvoice bit NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_T0351220_Line ON T0351220 (DocEntry, DocIt);
