-- 采购账单 headers (object type 3303) as far as the stock issues and the
-- posting read and write them: one row per document, DocEntry its id. DocSuppName is the
-- partner's name. The progress flags ("0" new, "N" nothing done, "Y" part,
-- "C" all) follow the lines' open quantities: WHOpening OpenWH (still to
-- leave the warehouse), UpdOpening OpenQty, ReturnOpening OReturnQty and,
-- of orders, DlvStatus the delivered part; the stock issues' approvals
-- write them (server/routines/IssueWriteBack).
CREATE TABLE T0330300 (
    -- columns: server/accountset/sql/columns/PurchaseBillHeader.sql invoice
    -- with: ObjType int NOT NULL DEFAULT 3303
);
CREATE INDEX IX_T0330300_Partner ON T0330300 (SupplierID, DocStatus);
CREATE INDEX IX_T0330300_DocDate ON T0330300 (DocDate);
