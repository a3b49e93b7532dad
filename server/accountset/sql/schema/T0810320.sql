-- 销售账单 lines (object type 8103): the shipping documents' trade line
-- columns (the delivery's tags), one row per line (DocEntry, DocIt), RowID
-- the row's own key in the pickers. Qty is in the line unit UMCode; the
-- open quantities are in that unit too: OpenWH still to leave the
-- warehouse, OpenQty still open for the next document, OpenOut the part
-- of OpenQty already issued (credit notes to be refunded), OReturnQty
-- still returnable, DeliveryQty what deliveries took of a pre-invoice
-- line. The approvals of the documents taking from it move them by one
-- guarded UPDATE each, never below 0.
-- The invoice's own: WaitQty the source line's open quantity when the line
-- was taken; what later documents write: ToStocks (issued), LoanNoteQty
-- (credited), RefDelivery and RefLoanNote (the quantities of the
-- deliveries and credit notes referring to the line); PostOpen /
-- PostOpenQty the cost still open on instalment terms.
CREATE TABLE T0810320 (
    -- columns: server/accountset/sql/columns/TradeLine.sql sales sales-delivery
    -- with: Qty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenQty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenWH numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenOut numeric(19,6) NOT NULL DEFAULT 0
    -- with: OReturnQty numeric(19,6) NOT NULL DEFAULT 0
    -- with: ItStatus nvarchar(1) NULL DEFAULT '0'
    PostOpen numeric(19,6) NULL,
    PostOpenQty numeric(19,6) NULL,
    ToStocks numeric(19,6) NULL,
    LoanNoteQty numeric(19,6) NULL,
    RefDelivery numeric(19,6) NULL,
    RefLoanNote numeric(19,6) NULL
);
CREATE UNIQUE INDEX UX_T0810320_Line ON T0810320 (DocEntry, DocIt);
