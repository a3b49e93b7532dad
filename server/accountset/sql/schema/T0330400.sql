-- 采购退货 headers (object type 3304): one row per document, DocEntry its
-- id, DocSuppName the partner's name. The header takes the trade header
-- column set (tag purchase-return) the entry forms read, the invoice's
-- columns at the same places. The progress flags ("0" new, "N" nothing
-- done, "Y" part, "C" all) follow the lines' open quantities: UpdOpening
-- OpenQty (credited), WHOpening OpenWH (still to leave the warehouse); the
-- approvals write them (server/routines/IssueWriteBack). OpenDlvBalance is
-- the provisional return value (NetTotal from the approving save on);
-- StockTag marks the approval's movement done (server/routines/StockIssue).
CREATE TABLE T0330400 (
    -- columns: server/accountset/sql/columns/TradeHeader.sql purchase-return
    -- with: ObjType int NOT NULL DEFAULT 3304
    -- with: WHOpening nvarchar(1) NOT NULL DEFAULT '0'
    -- with: UpdOpening nvarchar(1) NOT NULL DEFAULT '0'
);
CREATE INDEX IX_T0330400_Partner ON T0330400 (SupplierID, DocStatus);
CREATE INDEX IX_T0330400_DocDate ON T0330400 (DocDate);
