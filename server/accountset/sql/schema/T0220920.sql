-- 应付冲销 lines (2209): one per written-off item: its account, its side
-- (ItDebit/ItCredit) and the written-off document (Base*) with its amount at
-- this bill's rate.
CREATE TABLE T0220920 (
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
    ItDebit numeric(19,6) NULL,
    ItCredit numeric(19,6) NULL,
    ItDebitFC numeric(19,6) NULL,
    ItCreditFC numeric(19,6) NULL,
    BaseType int NULL,
    BaseEntry int NULL,
    BaseRef nvarchar(40) NULL,
    BaseCur nvarchar(10) NULL,
    BDeciDigit int NULL,
    BaseExchRate numeric(19,6) NULL,
    ItDocTotal numeric(19,6) NULL,
    ItDocTotalFC numeric(19,6) NULL,
    ItDocExchRate numeric(19,6) NULL,
    TrnsObjType int NULL,
    TrnsEntry int NULL,
    RefNum nvarchar(40) NULL,
    Project nvarchar(20) NULL,
    Remark nvarchar(200) NULL
);
CREATE UNIQUE INDEX IX_T0220920_Line ON T0220920 (DocEntry, DocIt);
