-- Item classes: coded level trees, GroupID 10 the main classes, 20 the
-- secondary ones. LevelCode is the dotted path code, PLevelCode the
-- parent's; FullName the names from the root. PartPrefix, LastPartNum and
-- NumLength number new items of the class. The pickers filter items by
-- the beginning of their class's LevelCode: it is indexed.
CREATE TABLE T0101001 (
    MCID int NOT NULL PRIMARY KEY,
    GroupID int NOT NULL DEFAULT 10,
    MCCode nvarchar(20) NULL,
    MCName nvarchar(50) NULL,
    FullName nvarchar(200) NULL,
    InFull bit NOT NULL DEFAULT 1,
    LevelCode nvarchar(60) NOT NULL,
    PLevelCode nvarchar(60) NULL,
    Levels int NOT NULL DEFAULT 1,
    IsLeaf bit NOT NULL DEFAULT 1,
    PartPrefix nvarchar(20) NULL,
    LastPartNum int NULL,
    NumLength int NULL,
    PartAcctID int NULL,
    Remark nvarchar(200) NULL
);
CREATE UNIQUE INDEX UX_T0101001_Level ON T0101001 (GroupID, LevelCode);
CREATE INDEX IX_T0101001_LevelCode ON T0101001 (LevelCode);
CREATE INDEX IX_T0101001_MCCode ON T0101001 (MCCode);
CREATE UNIQUE INDEX UX_T0101001_MCCode ON T0101001 (GroupID, MCCode);
