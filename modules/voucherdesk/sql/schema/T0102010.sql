-- Chart of accounts. LevelCode is the account's materialised path: its
-- parent's LevelCode (for a first-level account the class root, the class
-- number and ".") followed by its zero-filled position among its siblings
-- and "."; PLevelCode is the parent's. AcctCode is free text, unique over
-- the chart.
CREATE TABLE T0102010 (
    AcctID int NOT NULL PRIMARY KEY,
    AcctCode nvarchar(60) NOT NULL,
    AcctName nvarchar(128) NOT NULL,
    HelpCode nvarchar(60) NULL,
    CurrCode nvarchar(8) NULL,
    DC nvarchar(1) NULL,
    AcctType int NOT NULL DEFAULT 1,
    Levels int NOT NULL DEFAULT 1,
    PLevelCode nvarchar(200) NULL,
    LevelCode nvarchar(200) NULL,
    FullName nvarchar(400) NULL,
    InFull bit NOT NULL DEFAULT 1,
    IsNode bit NOT NULL DEFAULT 1,
    Frozen bit NOT NULL DEFAULT 0,
    IsCash bit NOT NULL DEFAULT 0,
    IsBank bit NOT NULL DEFAULT 0,
    IsEquivalent bit NOT NULL DEFAULT 0,
    IsCashFlow bit NOT NULL DEFAULT 0,
    Journal bit NOT NULL DEFAULT 0,
    AdjustRate bit NOT NULL DEFAULT 0,
    QtyEnter bit NOT NULL DEFAULT 0,
    UMCode nvarchar(8) NULL,
    ACItemFormat nvarchar(200) NULL,
    ACItemDesc nvarchar(500) NULL,
    ComeAndGoCheck bit NOT NULL DEFAULT 0,
    ControlType nvarchar(1) NULL,
    IsCostRules bit NOT NULL DEFAULT 0,
    CostRulesID int NULL,
    IsControl bit NOT NULL DEFAULT 0,
    ACurrAcct bit NOT NULL DEFAULT 0,
    Budget bit NOT NULL DEFAULT 0,
    Fixed bit NOT NULL DEFAULT 0,
    DeleteTag bit NOT NULL DEFAULT 0,
    ACItemID int NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IX_T0102010_AcctCode ON T0102010 (AcctCode);
CREATE INDEX IX_T0102010_Level ON T0102010 (AcctType, LevelCode);
