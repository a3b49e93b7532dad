-- Coded level trees: one row per node, each tree under its level group
-- (GroupID 10 districts, 20 voucher summary texts, 21 voucher template
-- classes). LevelCode spells the path ("01.03."), so a subtree is one
-- prefix test and code order is the tree's order. The voucher summary
-- texts (group 20) carry ExplanationID (= ID) and a related account AcctID
-- (NULL for none).
CREATE TABLE T0110100 (
    ID nvarchar(38) NOT NULL PRIMARY KEY,
    GroupID int NOT NULL,
    TypeID int NOT NULL DEFAULT 0,
    Code nvarchar(100) NULL,
    Name nvarchar(100) NOT NULL,
    FullName nvarchar(400) NULL,
    LevelCode nvarchar(100) NOT NULL,
    PLevelCode nvarchar(100) NULL,
    Levels int NOT NULL DEFAULT 1,
    IsLeaf bit NOT NULL DEFAULT 1,
    InFull bit NOT NULL DEFAULT 0,
    Frozen bit NOT NULL DEFAULT 0,
    InfoA nvarchar(50) NULL,
    InfoB nvarchar(50) NULL,
    ExplanationID nvarchar(38) NULL,
    AcctID int NULL
);
CREATE UNIQUE INDEX UX_T0110100_LevelCode ON T0110100 (GroupID, LevelCode);
CREATE INDEX IX_T0110100_PLevelCode ON T0110100 (GroupID, PLevelCode);
