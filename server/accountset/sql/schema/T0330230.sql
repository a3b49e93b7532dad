-- Purchase receipts (3302), expense rows: the expenses of the document
-- (DocEntry, LineNum), as the invoice's T0330330 keeps them (fee item,
-- amount, tax, distribution method).
CREATE TABLE T0330230 (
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
CREATE UNIQUE INDEX IX_T0330230_Line ON T0330230 (DocEntry, LineNum);
