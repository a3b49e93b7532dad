-- Stock receipts from a customer, header (object type 3513, 销售入仓单): one
-- row per bill, DocEntry its id (entity class 3513). The fields of the stock
-- issue to a partner's header, with the customer (CustomerID, CustCode, its name
-- in SourceName) and the reference number PONum. The progress flags ("0"
-- new, "N" nothing done, "Y" part, "C" all) follow the lines' open
-- quantities when later documents take from the receipt: UpdOpening
-- OpenQty, WHOpening OpenWH, ReturnOpening OReturnQty, DlvStatus the
-- delivered part (server/routines/IssueWriteBack). StockTag is 1 once the
-- approving save has booked the lines into stock and written the receipt's
-- own sources back.
CREATE TABLE T0351300 (
    -- columns: server/accountset/sql/columns/StockBillHeader.sql customer receipt
    -- with: ObjType int NOT NULL DEFAULT 3513
    -- with: DocStatus nvarchar(2) NOT NULL DEFAULT 'CG'
    -- with: UpdOpening nvarchar(1) NOT NULL DEFAULT '0'
);
CREATE INDEX IX_T0351300_DocDate ON T0351300 (DocDate);
CREATE INDEX IX_T0351300_Partner ON T0351300 (CustomerID, DocStatus);
CREATE INDEX IX_T0351300_WH ON T0351300 (FTCode, WHCode);
