-- 销售贷项通知单 (credit notes, object type 8107) headers: the layout of the
-- invoice headers (T0810300, the trade header columns of the shipping
-- documents and the invoice's own); amounts are stored as on the invoice
-- and booked negated by the posting. The note's own: PreInvoice ("退票重开",
-- the note withdraws an invoice issued again and moves no stock),
-- ImmStocks (the credited goods go into stock on approval), the refund
-- paid out at once DocGathering booked as AcctGathering on PayAcctID,
-- DocBalance the credit not yet settled (fixed at approval), IntoOpening
-- the opening flag of the trade base and PickRemark the credit remark
-- ("贷项备注").
CREATE TABLE T0810700 (
    -- columns: server/accountset/sql/columns/TradeHeader.sql sales sales-delivery
    -- with: ObjType int NOT NULL DEFAULT 8107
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
    FixDate datetime NULL,
    IntoOpening nvarchar(1) NOT NULL DEFAULT '0',
    PickRemark nvarchar(200) NULL
);
CREATE INDEX IX_T0810700_Partner ON T0810700 (CustomerID, DocStatus);
CREATE INDEX IX_T0810700_DocDate ON T0810700 (DocDate);
