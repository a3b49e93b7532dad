-- 采购贷项账单 headers (object type 3307): one row per document, DocEntry its
-- id, DocSuppName the partner's name. The header takes the trade header
-- column set (tag purchase-credit) the entry forms read, the invoice's
-- columns at the same places. UpdOpening tells how far the note's lines
-- are returned, WHOpening how far they left the warehouse ("0" new, "N"
-- nothing done, "Y" part, "C" all; server/routines/IssueWriteBack). The
-- approving save fixes the refund DocPayment / AcctPayment, the open
-- credit DocBalance = DocTotal - DocPayment (an open item in T0228200
-- that the refunds settle), DocInvoice 0, OpenDlvBalance and FixDate;
-- StockTag marks its stock movement done.
CREATE TABLE T0330700 (
    -- columns: server/accountset/sql/columns/TradeHeader.sql purchase-credit
    -- with: ObjType int NOT NULL DEFAULT 3307
    -- with: WHOpening nvarchar(1) NOT NULL DEFAULT '0'
    -- with: UpdOpening nvarchar(1) NOT NULL DEFAULT '0'
    -- The credit note's own: the cash or bank account of the refund, the
    -- offsets of credit notes, advances and invoices with their accounts,
    -- the supplier's payable account, the tax-system export and cash-bill
    -- flags and the open item's due date.
    PayAcctID int NULL,
    DocLoanNote numeric(19,6) NULL,
    DocLoanNoteFC numeric(19,6) NULL,
    LoanNoteAcctID int NULL,
    DocAdvance numeric(19,6) NULL,
    DocAdvanceFC numeric(19,6) NULL,
    AdvanceAcctID int NULL,
    DocInvoice numeric(19,6) NULL,
    DocInvoiceFC numeric(19,6) NULL,
    InvoiceAcctID int NULL,
    SuppAcctID int NULL,
    ExportTax bit NOT NULL DEFAULT 0,
    Cashbill bit NOT NULL DEFAULT 0,
    FixDate datetime NULL
);
CREATE INDEX IX_T0330700_Partner ON T0330700 (SupplierID, DocStatus);
CREATE INDEX IX_T0330700_DocDate ON T0330700 (DocDate);
