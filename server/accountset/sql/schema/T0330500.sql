-- 询价 / 供应商报价 headers (object type 3305): one supplier's quotation per
-- row, DocEntry its id. The header takes the trade header column set (tag
-- purchase-rfq) the entry forms read, the purchase order's columns at the
-- same places, with the validity of the quoted prices (ValidFrom,
-- ValidTo). ToSource marks a quotation whose approval updates the
-- supplier's item sources (T0360010); TrnsTag "N" on a new one;
-- UpdOpening is "N" from the approving save on (server/routines).
CREATE TABLE T0330500 (
    -- columns: server/accountset/sql/columns/TradeHeader.sql purchase-rfq
    -- with: ObjType int NOT NULL DEFAULT 3305
    -- with: UpdOpening nvarchar(1) NOT NULL DEFAULT '0'
    ToSource bit NOT NULL DEFAULT 1,
    TrnsTag nvarchar(1) NULL
);
CREATE INDEX IX_T0330500_Partner ON T0330500 (SupplierID, DocStatus);
CREATE INDEX IX_T0330500_DocDate ON T0330500 (DocDate, DocEntry);
