-- 销售报价, expense lines: the fees charged on the document (DocEntry,
-- LineNum), each with its currency, amount, tax and distribution method.
CREATE TABLE T0810530 (
    DocEntry int NOT NULL,
    LineNum int NOT NULL,
    ExpnsID int NULL,
    ExpnsCode nvarchar(20) NULL,
    ExpnsName nvarchar(100) NULL,
    ItCur nvarchar(10) NULL,
    ExchRate numeric(19,6) NULL,
    LineTotal numeric(19,6) NULL,
    LineTotalFC numeric(19,6) NULL,
    TaxID int NULL,
    TaxPrcnt numeric(19,6) NULL,
    TaxSum numeric(19,6) NULL,
    TaxSumFC numeric(19,6) NULL,
    DistrbMthd nvarchar(1) NULL,
    IncludeTax bit NOT NULL DEFAULT 0,
    Remark nvarchar(200) NULL
);
CREATE UNIQUE INDEX IX_T0810530_Line ON T0810530 (DocEntry, LineNum);
