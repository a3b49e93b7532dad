-- 销售退款 lines (2303): one per settled item: its account, the settled document
-- (Base*, Trns*) with its amount at this bill's rate (ItDocTotal,
-- ItDocTotalFC, ItDocExchRate), the line's own amount, the cash discount and
-- the realised exchange difference BaseGain.
CREATE TABLE T0230320 (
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
    BaseType int NULL,
    BaseEntry int NULL,
    BaseRef nvarchar(40) NULL,
    BaseCur nvarchar(10) NULL,
    BDeciDigit int NULL,
    BaseExchRate numeric(19,6) NULL,
    ItDocTotal numeric(19,6) NULL,
    ItDocTotalFC numeric(19,6) NULL,
    ItDocExchRate numeric(19,6) NULL,
    DiscSum numeric(19,6) NULL,
    DiscSumFC numeric(19,6) NULL,
    BaseGain numeric(19,6) NULL,
    TrnsObjType int NULL,
    TrnsEntry int NULL,
    RefNum nvarchar(40) NULL,
    Project nvarchar(20) NULL,
    Remark nvarchar(200) NULL
);
CREATE UNIQUE INDEX IX_T0230320_Line ON T0230320 (DocEntry, DocIt);
