-- Cash-flow split rows of GL vouchers: the amount of a cash account's line
-- (DocIt, AcctID, CurrCode) split by offset line (CollateDocIt), main
-- cash-flow item (DacvID) and supplementary item (ExcursusDacvID, 0 none).
CREATE TABLE T0210111 (
    DocEntry int NOT NULL,
    DocIt int NOT NULL,
    AcctID int NOT NULL,
    CurrCode nvarchar(8) NOT NULL,
    RowID int NOT NULL,
    ItNum int NULL,
    CollateDocIt int NULL,
    CollateAcctID int NULL,
    AcctCode nvarchar(60) NULL,
    AcctName nvarchar(400) NULL,
    AcctDC nvarchar(1) NULL,
    DacvID int NULL,
    DacvCode nvarchar(20) NULL,
    DacvName nvarchar(129) NULL,
    DacvDC nvarchar(1) NULL,
    ExcursusDacvID int NULL,
    EDacvCode nvarchar(20) NULL,
    EDacvName nvarchar(129) NULL,
    EDacvDC nvarchar(1) NULL,
    ItTotalFC numeric(19,6) NULL,
    ItTotal numeric(19,6) NULL,
    DeciDigit int NULL,
    FormatStr nvarchar(64) NULL,
    ExchRate numeric(19,8) NULL
);
CREATE UNIQUE INDEX PK_T0210111 ON T0210111 (DocEntry, DocIt, AcctID, CurrCode, RowID);
CREATE INDEX IX_T0210111_Dacv ON T0210111 (DacvID);
CREATE INDEX IX_T0210111_EDacv ON T0210111 (ExcursusDacvID);
