-- Cheque books bought from the banks (支票购置), keyed by CheckGroupID
-- (entity class "CheckGroupID"). AcctID and CurrCode name the cashier's
-- bank account (T0211001). FormatNum is the number pattern (the first run
-- of "*" takes the number); BeginNum .. EndNum the book's numbers.
-- NFormatNum lists the unused numbers as ascending ranges ("1,6-15,17")
-- and Num is its first number; both are NULL when none is left. The three
-- counters count the book's cheques taken out ("A"), written out ("C")
-- and void ("D"). PrintTemplateID names a cheque template (object type
-- 2157) of the environment's catalogue, NULL for none.
CREATE TABLE T0211810 (
    CheckGroupID int NOT NULL PRIMARY KEY,
    AcctID int NOT NULL,
    CurrCode nvarchar(10) NOT NULL,
    CheckType nvarchar(1) NOT NULL,
    FormatNum nvarchar(60) NOT NULL,
    BeginNum int NOT NULL,
    EndNum int NOT NULL,
    BuyDate datetime NULL,
    Num int NULL,
    NFormatNum nvarchar(max) NULL,
    UseCount int NOT NULL DEFAULT 0,
    WipeOutCount int NOT NULL DEFAULT 0,
    BlankOutCount int NOT NULL DEFAULT 0,
    Maker nvarchar(50) NULL,
    MakerID nvarchar(38) NULL,
    MakeDate datetime NULL,
    PrintTemplateID nvarchar(128) NULL
);
CREATE INDEX IX_T0211810_Acct ON T0211810 (AcctID, CurrCode);
