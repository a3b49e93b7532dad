-- Finished product receipts, lines: one row per bill line (DocEntry, DocIt). Qty is in the
-- line unit UMCode; Price / ItTotal the line's price and amount (ItTotalFC in
-- the line currency ItCur at ExchRate, DeciDigit its decimals). PostPrice,
-- PostTotal and PostTotalFC are the cost the stock movement gave the line;
-- DebitAcctID / CreditAcctID the accounts the posting booked for it.
-- OrdEntry, OrdIt, OrdRef ("<DocNum>-<ItNum>") and OrdDate: the sales order
-- line the product was made for, if any; PackUMRate the line unit's pieces
-- per pack.
CREATE TABLE T0351720 (
    DocEntry int NOT NULL,
    DocIt int NOT NULL,
    ItNum int NULL,
    ItStatus nvarchar(1) NULL,
    PartID int NULL,
    PartCode nvarchar(40) NULL,
    ItDesc nvarchar(200) NULL,
    Marque nvarchar(100) NULL,
    FTCode nvarchar(20) NULL,
    WHCode nvarchar(20) NULL,
    UMCode nvarchar(8) NULL,
    UMName nvarchar(30) NULL,
    Qty numeric(19,6) NULL,
    Price numeric(19,6) NULL,
    ItTotal numeric(19,6) NULL,
    ItTotalFC numeric(19,6) NULL,
    ItCur nvarchar(3) NULL,
    ExchRate numeric(19,6) NULL,
    DeciDigit int NULL,
    FreeTxt nvarchar(200) NULL,
    PostPrice numeric(19,6) NULL,
    PostTotal numeric(19,6) NULL,
    PostTotalFC numeric(19,6) NULL,
    DebitAcctID int NULL,
    CreditAcctID int NULL,
    BaseType int NULL,
    BaseEntry int NULL,
    BaseIt int NULL,
    BaseRef nvarchar(40) NULL,
    OrdEntry int NULL,
    OrdIt int NULL,
    OrdRef nvarchar(40) NULL,
    OrdDate datetime NULL,
    PackUMRate numeric(19,6) NULL
);
CREATE UNIQUE INDEX UX_T0351720_Line ON T0351720 (DocEntry, DocIt);
CREATE INDEX IX_T0351720_PartID ON T0351720 (PartID);
