-- 销售期初应收 headers (object type 8113): a customer's receivable brought
-- in at the start of the books, one row per document, DocEntry its id,
-- with its currency, rate, total and open balance (local and document
-- currency) and the receivable account DocAcctID. Sales receipts lower
-- DocBalance/DocBalanceFC when approved (server/routines/Settlement).
-- Direction: 1 (or empty) a debit-type opening the customer owes, settled
-- by receipts; -1 a credit-type opening owed to the customer, settled by
-- refunds. Totals and balances are stored positive either way.
CREATE TABLE T0811300 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 8113,
    DocNum nvarchar(40) NULL,
    DocDate datetime NULL,
    DocStatus nvarchar(2) NOT NULL DEFAULT 'CG',
    StatusDesc nvarchar(30) NULL,
    NumCa int NULL,
    CustomerID int NULL,
    CustCode nvarchar(30) NULL,
    DocCustName nvarchar(100) NULL,
    TaxDate datetime NULL,
    DueDate datetime NULL,
    DocCur nvarchar(10) NULL,
    DocRate numeric(19,6) NULL,
    DeciDigit int NULL,
    DocTotal numeric(19,6) NULL,
    DocTotalFC numeric(19,6) NULL,
    DocBalance numeric(19,6) NULL,
    DocBalanceFC numeric(19,6) NULL,
    Direction int NULL,
    DocAcctID int NULL,
    SpID int NULL,
    SOCode nvarchar(10) NULL,
    Project nvarchar(30) NULL,
    JrnlID int NULL,
    Remark nvarchar(500) NULL
);
CREATE INDEX IX_T0811300_Partner ON T0811300 (CustomerID, DocStatus);
