-- Stock receipts from a supplier, header (object type 3512, 采购入仓单): one
-- row per bill, DocEntry its id (entity class 3512). The fields of the stock
-- issue to a partner's header, with the supplier (SupplierID, SuppCode, its name
-- in SourceName) and the reference number PONum. The progress flags ("0"
-- new, "N" nothing done, "Y" part, "C" all) follow the lines' open
-- quantities when later documents take from the receipt: UpdOpening
-- OpenQty, WHOpening OpenWH, ReturnOpening OReturnQty, DlvStatus the
-- delivered part (server/routines/IssueWriteBack). StockTag is 1 once the
-- approving save has booked the lines into stock and written the receipt's
-- own sources back.
CREATE TABLE T0351200 (
    -- columns: server/accountset/sql/columns/StockBillHeader.sql supplier receipt
    -- with: ObjType int NOT NULL DEFAULT 3512
    -- with: DocStatus nvarchar(2) NOT NULL DEFAULT 'CG'
    -- with: UpdOpening nvarchar(1) NOT NULL DEFAULT '0'
);
CREATE INDEX IX_T0351200_DocDate ON T0351200 (DocDate);
CREATE INDEX IX_T0351200_Partner ON T0351200 (SupplierID, DocStatus);
CREATE INDEX IX_T0351200_WH ON T0351200 (FTCode, WHCode);
