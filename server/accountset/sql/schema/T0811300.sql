-- 销售期初应收 headers (object type 8113): a customer's receivable brought
-- in at the start of the books, one row per document, DocEntry its id,
-- with its currency, rate, total and open balance (local and document
-- currency) and the receivable account DocAcctID. Sales receipts lower
-- DocBalance/DocBalanceFC when approved (server/routines/Settlement).
-- Direction: 1 (or empty) a debit-type opening the customer owes, settled
-- by receipts; -1 a credit-type opening owed to the customer, settled by
-- refunds. Totals and balances are stored positive either way.
-- The entry form (one-table document base, docs/documents.md) keeps the
-- numbering, maker/approver, print and payment-information fields
-- (PayID, PayMethod) and the customer, terms, organisation, currency and
-- ledger fields it edits; DocGathering/DocGatheringFC are the received part
-- (total - balance) written at approval. A negative owed balance is an
-- advance receipt.
CREATE TABLE T0811300 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 8113,
    DocNum nvarchar(40) NULL,
    DocDate datetime NULL,
    DocStatus nvarchar(2) NOT NULL DEFAULT 'CG',
    StatusDesc nvarchar(30) NULL,
    Printed bit NOT NULL DEFAULT 0,
    NumCa int NULL,
    HandWrtten bit NOT NULL DEFAULT 0,
    DocType nvarchar(2) NULL,
    UserDocID int NULL,
    Maker nvarchar(50) NULL,
    MakerID nvarchar(38) NULL,
    MakeDate datetime NULL,
    Modifier nvarchar(50) NULL,
    ModifierID nvarchar(38) NULL,
    ModifiyDate datetime NULL,
    Ratifier nvarchar(50) NULL,
    RatifierID nvarchar(38) NULL,
    ApproveDate datetime NULL,
    CustomerID int NULL,
    CustCode nvarchar(30) NULL,
    DocCustName nvarchar(100) NULL,
    TempCust bit NOT NULL DEFAULT 0,
    LinkManID int NULL,
    LinkMan nvarchar(50) NULL,
    LinkPhone nvarchar(60) NULL,
    CouTaxNo nvarchar(50) NULL,
    DCCode nvarchar(10) NULL,
    SACode nvarchar(10) NULL,
    CustGroupID int NULL,
    PayTerm int NULL,
    PayTermText nvarchar(100) NULL,
    TermDiscPrcnt numeric(19,6) NULL,
    TermFeePrcnt numeric(19,6) NULL,
    TaxDate datetime NULL,
    DueDate datetime NULL,
    PayMethod nvarchar(10) NULL,
    PayID nvarchar(38) NULL,
    TrnspCode nvarchar(10) NULL,
    DiscPrcnt numeric(19,6) NULL,
    PLCode nvarchar(10) NULL,
    DiscCode nvarchar(10) NULL,
    OGCode nvarchar(10) NULL,
    DirectorID int NULL,
    DocCur nvarchar(10) NULL,
    DocRate numeric(19,6) NULL,
    RndMthd nvarchar(1) NULL,
    DeciDigit int NULL,
    FormatStr nvarchar(30) NULL,
    RoundBit int NULL,
    DocTotal numeric(19,6) NULL,
    DocTotalFC numeric(19,6) NULL,
    DocBalance numeric(19,6) NULL,
    DocBalanceFC numeric(19,6) NULL,
    DocGathering numeric(19,6) NULL,
    DocGatheringFC numeric(19,6) NULL,
    Direction int NULL,
    DocAcctID int NULL,
    SpID int NULL,
    SOCode nvarchar(10) NULL,
    Project nvarchar(30) NULL,
    JrnlID int NULL,
    JrnlMemo nvarchar(200) NULL,
    PONum nvarchar(40) NULL,
    Remark nvarchar(500) NULL
);
CREATE INDEX IX_T0811300_Partner ON T0811300 (CustomerID, DocStatus);
