-- 采购贷项账单 headers (object type 3307) as far as the stock issues and the
-- posting read and write them: one row per document, DocEntry its id. DocSuppName is the
-- partner's name. The progress flags ("0" new, "N" nothing done, "Y" part,
-- "C" all) follow the lines' open quantities: WHOpening OpenWH (still to
-- leave the warehouse), UpdOpening OpenQty, ReturnOpening OReturnQty and,
-- of orders, DlvStatus the delivered part; the stock issues' approvals
-- write them (server/routines/IssueWriteBack).
CREATE TABLE T0330700 (
    -- columns: server/accountset/sql/columns/PurchaseBillHeader.sql
    -- with: ObjType int NOT NULL DEFAULT 3307
);
CREATE INDEX IX_T0330700_Partner ON T0330700 (SupplierID, DocStatus);
CREATE INDEX IX_T0330700_DocDate ON T0330700 (DocDate);
