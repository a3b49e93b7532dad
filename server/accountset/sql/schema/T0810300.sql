-- 销售账单 headers (object type 8103), the sales invoice: the trade header
-- columns of the shipping documents (the delivery's tags), one row per
-- document, DocEntry its id. DocCustName is the partner's name. The
-- progress flags ("0" new, "N" nothing done, "Y" part, "C" all) follow the
-- lines' open quantities: WHOpening OpenWH (still to leave the warehouse),
-- UpdOpening OpenQty, ReturnOpening OReturnQty, OutOpening the out
-- progress of a pre-invoiced sale (the sales return takes lines of
-- invoices whose OutOpening is "0" or "C"); the approvals of the documents
-- taking from it write them (server/routines/IssueWriteBack).
-- The invoice's own: PreInvoice (invoiced ahead of delivery: deliveries
-- take its lines, no stock moves at its approval), ImmStocks (the goods
-- leave stock on approval, not on a pre-invoice), StockTag (1 once the
-- approving save has written the sources back), OpenDlvBalance (the open
-- amount), the balance DocBalance fixed at approval (total − received −
-- consignment expense), the received amount DocGathering booked as
-- AcctGathering on PayAcctID, the consignment expense DocCounteract at
-- CounteractRate on CounteractAcctID, the credit-note sums LoanNoteSum,
-- the flags ExportTax, Cashbill, YEToAdvance and the date FixDate that
-- follows the value date DueDate.
CREATE TABLE T0810300 (
    -- columns: server/accountset/sql/columns/TradeHeader.sql sales sales-delivery
    -- with: ObjType int NOT NULL DEFAULT 8103
    -- with: DocStatus nvarchar(2) NOT NULL DEFAULT 'CG'
    -- with: WHOpening nvarchar(1) NOT NULL DEFAULT '0'
    -- with: UpdOpening nvarchar(1) NOT NULL DEFAULT '0'
    -- with: OutOpening nvarchar(1) NOT NULL DEFAULT '0'
    -- with: Remark nvarchar(500) NULL
    -- with: Project nvarchar(30) NULL
    ReturnOpening nvarchar(1) NOT NULL DEFAULT '0',
    DlvStatus nvarchar(1) NOT NULL DEFAULT '0',
    -- Posting: settlements with their accounts (AcctGathering received on
    -- PayAcctID, DocCounteract commission on CounteractAcctID, DocLoanNote
    -- credit notes, DocAdvance advances, DocInvoice receivables of a credit
    -- note), the receivable account DocAcctID (written by the posting) or
    -- the customer's CustAcctID, NoYSAcct (no gross receivable), Instalment.
    AcctGathering numeric(19,6) NULL,
    AcctGatheringFC numeric(19,6) NULL,
    PayAcctID int NULL,
    CounteractAcctID int NULL,
    DocLoanNote numeric(19,6) NULL,
    DocLoanNoteFC numeric(19,6) NULL,
    LoanNoteAcctID int NULL,
    DocAdvance numeric(19,6) NULL,
    DocAdvanceFC numeric(19,6) NULL,
    AdvanceAcctID int NULL,
    DocInvoice numeric(19,6) NULL,
    DocInvoiceFC numeric(19,6) NULL,
    InvoiceAcctID int NULL,
    DocAcctID int NULL,
    CustAcctID int NULL,
    NoYSAcct bit NOT NULL DEFAULT 0,
    Instalment bit NOT NULL DEFAULT 0,
    PreInvoice bit NOT NULL DEFAULT 0,
    ExportTax bit NOT NULL DEFAULT 0,
    Cashbill bit NOT NULL DEFAULT 0,
    YEToAdvance bit NOT NULL DEFAULT 0,
    LoanNoteSum numeric(19,6) NULL,
    LoanNoteSumFC numeric(19,6) NULL,
    FixDate datetime NULL
);
CREATE INDEX IX_T0810300_Partner ON T0810300 (CustomerID, DocStatus);
CREATE INDEX IX_T0810300_DocDate ON T0810300 (DocDate);
