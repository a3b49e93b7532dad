-- Purchase receipt headers (object types 3302 and 3312). OpenDlvBalance is
-- the value received but not yet invoiced; UpdOpening tells how far the
-- receipt is invoiced ("0"/"N" not yet, "Y" partly, "C" completely) and
-- WHOpening how far it is put into stock. The purchase documents keep both.
-- StockTag marks the approval's stock movement as done (set once by the
-- approving save, server/routines/StockIssue). The header takes the trade
-- header column set (tag purchase-receipt) the entry forms read, the
-- purchase order's columns at the same places.
CREATE TABLE T0330200 (
    -- columns: server/accountset/sql/columns/TradeHeader.sql purchase-receipt
    -- with: ObjType int NOT NULL DEFAULT 3302
    -- with: SupplierID int NOT NULL
    -- with: UpdOpening nvarchar(1) NOT NULL DEFAULT '0'
    -- with: WHOpening nvarchar(1) NOT NULL DEFAULT '0'
    -- with: OutOpening nvarchar(1) NOT NULL DEFAULT '0'
    -- The receipt's own: the due date and period it was entered for.
    DocDueDate datetime NULL,
    PeriodID int NULL
);
CREATE INDEX IX_T0330200_SupplierID ON T0330200 (SupplierID, DocStatus);
