-- 预留账单 headers (object type 8108), the pre-billing document: a bill
-- drawn up for a customer from the open lines of his approved sales
-- orders. The shipping documents' trade header columns (the delivery's
-- tags), one row per document, DocEntry its id. It is neither posted nor
-- recorded in stock, and nothing takes from it.
-- The pre-billing document's own: UpdInvntry, a progress flag ("0" new,
-- "N" from the approval on) beside UpdOpening, and FixDate, the due date
-- of the bill (the session date + 30 when it is made). The approving save
-- (server/routines/StockIssue) marks StockTag 1, sets both flags "N", the
-- open balance DocBalance / DocBalanceFC to the document's total and the
-- amount paid DocGathering / DocGatheringFC to 0, starts the lines and
-- raises the pre-billed quantity PreBillQty of the order lines taken.
CREATE TABLE T0810800 (
    -- columns: server/accountset/sql/columns/TradeHeader.sql sales sales-delivery
    -- with: ObjType int NOT NULL DEFAULT 8108
    -- with: DocStatus nvarchar(2) NOT NULL DEFAULT 'CG'
    -- with: WHOpening nvarchar(1) NOT NULL DEFAULT '0'
    -- with: UpdOpening nvarchar(1) NOT NULL DEFAULT '0'
    -- with: Remark nvarchar(500) NULL
    -- with: Project nvarchar(30) NULL
    UpdInvntry nvarchar(1) NOT NULL DEFAULT '0',
    FixDate datetime NULL
);
CREATE INDEX IX_T0810800_Partner ON T0810800 (CustomerID, DocStatus);
CREATE INDEX IX_T0810800_DocDate ON T0810800 (DocDate);
