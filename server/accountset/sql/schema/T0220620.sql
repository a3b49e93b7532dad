-- 暂存资金存款 lines (2206): one per amount moved: the amount in home and line
-- currency.
-- A line names one receipt it may deposit (TrnsObjType 2302 or 2304,
-- TrnsEntry its DocEntry); SelectTag says the deposit takes it.
CREATE TABLE T0220620 (
    DocEntry int NOT NULL,
    DocIt int NOT NULL,
    ItNum int NULL,
    ItAcctID int NULL,
    ItDesc nvarchar(200) NULL,
    ItExplanation nvarchar(256) NULL,
    ItCur nvarchar(10) NULL,
    ExchRate numeric(19,6) NULL,
    DeciDigit int NULL,
    ItTotal numeric(19,6) NULL,
    ItTotalFC numeric(19,6) NULL,
    Project nvarchar(20) NULL,
    Remark nvarchar(200) NULL,
    TrnsEntry int NULL,
    TrnsObjType int NULL,
    BaseEntry int NULL,
    BaseType int NULL,
    SelectTag bit NOT NULL DEFAULT 0,
    RefNum nvarchar(40) NULL,
    DocDate datetime NULL,
    CustomerID int NULL,
    SupplierID int NULL,
    EmpID int NULL,
    FreeTxt nvarchar(200) NULL,
    PayMethod nvarchar(20) NULL,
    BizNum nvarchar(40) NULL,
    DocAcctID int NULL,
    DocTotal numeric(19,6) NULL,
    DocTotalFC numeric(19,6) NULL,
    RndMthd nvarchar(10) NULL,
    FormatStr nvarchar(40) NULL
);
CREATE UNIQUE INDEX IX_T0220620_Line ON T0220620 (DocEntry, DocIt);
