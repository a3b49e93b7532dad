-- 零售单 headers (object type 8109), the retail sale: a counter sale to a
-- temporary customer, paid at once into a cash or bank account and issued
-- from stock by its approval. The shipping documents' trade header
-- columns (the delivery's tags), one row per document, DocEntry its id.
-- DocCustName is the partner's name (typed freely on the form). The
-- progress flags keep their shipping meaning ("0" new); a retail sale has
-- no sources and nothing takes from it.
-- The retail sale's own: DocAcctID the cash or bank account that receives
-- the payment (the posting's receipt account; its code and full name are
-- the header provider's AcctCode and AcctName), ExportTax, and FixDate,
-- the value date DueDate again at approval. The approving save (server/
-- routines/StockIssue) marks StockTag 1, sets PayTo from ShipTo and
-- FixDate from DueDate, starts the lines and takes them out of stock.
CREATE TABLE T0810900 (
    -- columns: server/accountset/sql/columns/TradeHeader.sql sales sales-delivery
    -- with: ObjType int NOT NULL DEFAULT 8109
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
    -- note), the receipt account DocAcctID, the customer's CustAcctID,
    -- NoYSAcct (no gross receivable), Instalment.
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
    ExportTax bit NOT NULL DEFAULT 0,
    FixDate datetime NULL
);
CREATE INDEX IX_T0810900_Partner ON T0810900 (CustomerID, DocStatus);
CREATE INDEX IX_T0810900_DocDate ON T0810900 (DocDate);
