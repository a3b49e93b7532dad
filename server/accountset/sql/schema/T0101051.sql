-- Current-account records, header: one row per approved document that
-- changes the open balance of a customer or supplier (ObjType, DocEntry),
-- with the document's partner, currency, total and open balance. JrnlID is
-- the voucher the document was posted to (written by the posting's
-- back-link batch).
CREATE TABLE T0101051 (
    ObjType int NOT NULL,
    DocEntry int NOT NULL,
    DocNum nvarchar(40) NULL,
    DocDate datetime NULL,
    DueDate datetime NULL,
    DocStatus nvarchar(2) NULL,
    CustomerID int NULL,
    SupplierID int NULL,
    CurrCode nvarchar(8) NULL,
    DocRate numeric(19,8) NULL,
    DocTotal numeric(19,6) NULL,
    DocTotalFC numeric(19,6) NULL,
    DocBalance numeric(19,6) NULL,
    DocBalanceFC numeric(19,6) NULL,
    JrnlID int NULL,
    Remark nvarchar(400) NULL
);
CREATE UNIQUE INDEX IX_T0101051_Doc ON T0101051 (ObjType, DocEntry);
CREATE INDEX IX_T0101051_Jrnl ON T0101051 (JrnlID);
