-- 销售款核销 fee rows (2305, DocEntry, LineNum): the fee items with their amounts
-- and, of settlements, their tax (TaxID, TaxSum).
CREATE TABLE T0230530 (
    DocEntry int NOT NULL,
    LineNum int NOT NULL,
    ExpnsID int NULL,
    ExpnsCode nvarchar(20) NULL,
    ExpnsName nvarchar(100) NULL,
    LineTotal numeric(19,6) NULL,
    LineTotalFC numeric(19,6) NULL,
    TaxID int NULL,
    TaxSum numeric(19,6) NULL,
    TaxSumFC numeric(19,6) NULL,
    Remark nvarchar(200) NULL
);
CREATE UNIQUE INDEX IX_T0230530_Line ON T0230530 (DocEntry, LineNum);
