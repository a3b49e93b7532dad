-- 销售贷项通知单 (credit notes, object type 8107) lines: the layout of the
-- invoice lines (T0810320). The note's own: WaitQty the source line's
-- quantity still waiting to be credited when the line was taken (in the
-- line's unit), InvoiceRetrunTag 1 when the line credits an invoice line's
-- returned quantity (OReturnQty, source kind "销售账单"; 0: the source's
-- OpenQty), BaseItPrice / BaseCreditAcctID / BaseDebitAcctID the source
-- line's posting price and accounts; what later documents write:
-- ReturnQty, InvoiceQty, RefReturn, RefInvoice, ToStocks.
CREATE TABLE T0810720 (
    -- columns: server/accountset/sql/columns/TradeLine.sql sales sales-delivery
    -- with: Qty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenQty numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenWH numeric(19,6) NOT NULL DEFAULT 0
    -- with: OpenOut numeric(19,6) NOT NULL DEFAULT 0
    -- with: OReturnQty numeric(19,6) NOT NULL DEFAULT 0
    PostOpen numeric(19,6) NULL,
    PostOpenQty numeric(19,6) NULL,
    ToStocks numeric(19,6) NULL,
    LoanNoteQty numeric(19,6) NULL,
    RefDelivery numeric(19,6) NULL,
    RefLoanNote numeric(19,6) NULL,
    InvoiceRetrunTag bit NOT NULL DEFAULT 0,
    RefReturn numeric(19,6) NULL,
    RefInvoice numeric(19,6) NULL
);
CREATE UNIQUE INDEX UX_T0810720_Line ON T0810720 (DocEntry, DocIt);
