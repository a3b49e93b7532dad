-- 销售退款 fee rows (2303, DocEntry, LineNum): the fee items with their amounts in
-- home and document currency.
CREATE TABLE T0230330 (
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
CREATE UNIQUE INDEX IX_T0230330_Line ON T0230330 (DocEntry, LineNum);
