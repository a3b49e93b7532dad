-- 采购订单 expense rows (object type 3301): the expenses of an order
-- (DocEntry, LineNum), each with its currency, amount, tax, distribution
-- method and whether the supplier charges it (SuppTag); PaidFC what was paid
-- of it in the document currency.
CREATE TABLE T0330130 (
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
    SuppTag bit NOT NULL DEFAULT 1,
    PaidFC numeric(19,6) NULL,
    Remark nvarchar(200) NULL
);
CREATE UNIQUE INDEX IX_T0330130_Line ON T0330130 (DocEntry, LineNum);
