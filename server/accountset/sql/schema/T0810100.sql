-- 销售订单 headers (object type 8101, entity class 8101): one row per
-- order, DocEntry its id. The fields of every trade document header
-- (numbering, state, sign-off, currency, totals, payment, partner) and the
-- order's own: the required advance AdvanRat/Advance/AdvanceFC, the
-- promised delivery date DlvDate with DlvExValue (the largest number of
-- days a line's requested date lies after it), ValidFrom, ToPurchase
-- (direct delivery by the supplier), the customer's reference PONum, the
-- supervising salesperson DirectorID and the customer balance CDocBalance.
-- The progress flags ("0" new, "N" nothing done, "Y" part, "C" all) follow
-- the lines' follow-up quantities: WHOpening OpenWH, UpdOpening OpenQty,
-- ReturnOpening OReturnQty, DlvStatus DeliveryQty and InvoStatus
-- InvoiceQty; later documents' approvals write them
-- (server/routines/IssueWriteBack, the order change P0810106/P0810107).
-- DocBalance is the prepayment not yet settled and OpenDlvBalance the open
-- direct-ship delivery: an order with either non-zero cannot be closed.
-- DocAcctID is the account a sales receipt or settlement booked the
-- order's advance on (written by the posting in its transaction); JrnlID
-- the voucher of the receipt that settled it first.
CREATE TABLE T0810100 (
    -- columns: server/accountset/sql/columns/TradeHeader.sql sales sales-ordering sales-order
    -- with: ObjType int NOT NULL DEFAULT 8101
    -- with: DocStatus nvarchar(2) NOT NULL DEFAULT 'CG'
    -- with: WHOpening nvarchar(1) NOT NULL DEFAULT '0'
    -- with: UpdOpening nvarchar(1) NOT NULL DEFAULT '0'
    -- with: Remark nvarchar(500) NULL
);
CREATE INDEX IX_T0810100_Partner ON T0810100 (CustomerID, DocStatus);
CREATE INDEX IX_T0810100_DocDate ON T0810100 (DocDate, DocEntry);
