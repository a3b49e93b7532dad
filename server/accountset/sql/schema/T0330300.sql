-- 采购账单 headers (object type 3303): one row per document, DocEntry its
-- id, DocSuppName the partner's name. The header takes the trade header
-- column set (tag purchase-invoice) the entry forms read, the receipt's
-- columns at the same places. The follow-up flags ("0" new, "N" nothing
-- done, "Y" part, "C" all) follow the lines' open quantities; on an
-- invoice UpdOpening tells how far its goods are received, WHOpening how
-- far they are put into stock, ReturnOpening OReturnQty and IntoOpening
-- the stock receipts; the approvals write them
-- (server/routines/IssueWriteBack). The approving save fixes DocPayment,
-- AcctPayment, DocBalance (the open payable) and FixDate; StockTag marks
-- its stock movement done.
CREATE TABLE T0330300 (
    -- columns: server/accountset/sql/columns/TradeHeader.sql purchase-invoice
    -- with: ObjType int NOT NULL DEFAULT 3303
    -- with: WHOpening nvarchar(1) NOT NULL DEFAULT '0'
    -- with: UpdOpening nvarchar(1) NOT NULL DEFAULT '0'
    -- The invoice's own: the cash or bank account of the payment at once,
    -- the offsets of credit notes, advances and invoices with their
    -- accounts, the supplier's payable account, the tax-system export and
    -- cash-bill flags, the credit-note offset and the payable's due date.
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
    LoanNoteSum numeric(19,6) NULL,
    LoanNoteSumFC numeric(19,6) NULL,
    FixDate datetime NULL
);
CREATE INDEX IX_T0330300_Partner ON T0330300 (SupplierID, DocStatus);
CREATE INDEX IX_T0330300_DocDate ON T0330300 (DocDate);
