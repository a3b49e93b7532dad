-- 代销发货 headers (object type 8106), the consignment delivery: the
-- sales delivery's columns (T0810200), one row per document, DocEntry its
-- id. DocCustName is the partner's name. The progress flags ("0" new, "N"
-- nothing done, "Y" part, "C" all) follow the lines' open quantities:
-- WHOpening OpenWH (still to leave the warehouse), UpdOpening OpenQty,
-- ReturnOpening OReturnQty; the approvals of the documents taking from it
-- write them (server/routines/IssueWriteBack). ImmStocks (the goods leave
-- stock on approval), OpenDlvBalance (the open delivery amount, NetTotal
-- from the approving save on) and StockTag (1 once the approving save has
-- written the sources back and, with ImmStocks, taken the lines out of
-- stock, server/routines/StockIssue) as the delivery's.
CREATE TABLE T0810600 (
    -- columns: server/accountset/sql/columns/TradeHeader.sql sales sales-delivery
    -- with: ObjType int NOT NULL DEFAULT 8106
    -- with: DocStatus nvarchar(2) NOT NULL DEFAULT 'CG'
    -- with: WHOpening nvarchar(1) NOT NULL DEFAULT '0'
    -- with: UpdOpening nvarchar(1) NOT NULL DEFAULT '0'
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
    IntoOpening nvarchar(1) NOT NULL DEFAULT '0'
);
CREATE INDEX IX_T0810600_Partner ON T0810600 (CustomerID, DocStatus);
CREATE INDEX IX_T0810600_DocDate ON T0810600 (DocDate);
