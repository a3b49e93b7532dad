-- 采购订单 headers (object type 3301) as far as the finance postings read and
-- write them: one row per order, DocEntry its id. DocAcctID is the account a
-- purchase payment or settlement booked the order's advance on (written by
-- the posting in its transaction); JrnlID the voucher of the payment that
-- settled it first. The order's own columns follow those: numbering, state
-- and sign-off, currency and totals, terms, the supplier with its contact,
-- purchase office, buyer and director, plant with ship-to and pay-to
-- addresses, and the journal memo, as every trade document header has them.
CREATE TABLE T0330100 (
    -- columns: server/accountset/sql/columns/TradeHeader.sql purchase-order
    -- with: ObjType int NOT NULL DEFAULT 3301
    -- with: DlvStatus nvarchar(1) NULL
);
CREATE INDEX IX_T0330100_Partner ON T0330100 (SupplierID, DocStatus);
-- The order finder's newest-first pages read this index (DocDate DESC,
-- DocEntry DESC) in place of sorting every order.
CREATE INDEX IX_T0330100_DocDate ON T0330100 (DocDate, DocEntry);
