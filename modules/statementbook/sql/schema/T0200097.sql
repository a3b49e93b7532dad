-- Statement template items: a tree per template by level code (the
-- template id and ".", then one zero-filled sibling number and "." per
-- level); IsNode marks a leaf. The four output kinds TextTitle, Subtotal
-- (subtotal formulas in T0200099), DummyTitle (account formulas in
-- T0200098) and Const (constants); ItemValueDesc is the formula text, for
-- display only. ItemID is unique over all templates.
CREATE TABLE T0200097 (
    TempID int NOT NULL,
    ItemID int NOT NULL PRIMARY KEY,
    ItemLevelCode nvarchar(200) NULL,
    PItemLevelCode nvarchar(200) NULL,
    ItemLevels int NOT NULL DEFAULT 1,
    IsNode bit NOT NULL DEFAULT 1,
    ItemName nvarchar(100) NULL,
    ItemNameFC nvarchar(200) NULL,
    IndentCharact int NOT NULL DEFAULT 0,
    ItemDesc nvarchar(160) NULL,
    ItemDescFC nvarchar(260) NULL,
    CoteNum int NOT NULL DEFAULT 1,
    LineNum int NULL,
    TextTitle bit NOT NULL DEFAULT 0,
    Subtotal bit NOT NULL DEFAULT 0,
    DummyTitle bit NOT NULL DEFAULT 0,
    [Const] bit NOT NULL DEFAULT 0,
    ConstType int NOT NULL DEFAULT 1,
    AcctValueType nvarchar(16) NULL,
    ItemValueDesc nvarchar(max) NULL,
    ConstValue1 numeric(19,6) NULL,
    ConstValue2 numeric(19,6) NULL,
    ReversalSign bit NOT NULL DEFAULT 0,
    ActiveAccount bit NOT NULL DEFAULT 0,
    PassiveAccount bit NOT NULL DEFAULT 0
);
CREATE INDEX IX_T0200097_Temp ON T0200097 (TempID, ItemLevelCode);
