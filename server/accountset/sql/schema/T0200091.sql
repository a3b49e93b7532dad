-- Multi-column ledger layouts (headers): the name of a layout, its main
-- account (copied from the chart when chosen; used to propose the name and
-- arrange the columns), the transfer-to accounts as typed
-- (SumAccountCaption, codes separated by ";" or ",") with the condition on
-- LevelCode derived from them on save (SumAccount), the transfer kind
-- (SumDesc: "1" profit and loss, "2" cost, "3" overheads, "4" other) and
-- the older exclusion pair AccountingCaption/AccountingLimit of the same
-- shape. The column rows of a layout live in T0200092. Ids come from the
-- entity class GLCoteDetailedID.
CREATE TABLE T0200091 (
    CoteDetailedID int NOT NULL PRIMARY KEY,
    CoteDetailed nvarchar(160) NOT NULL,
    AcctID int NULL,
    AcctCode nvarchar(60) NULL,
    AcctName nvarchar(128) NULL,
    FullName nvarchar(128) NULL,
    AcctType int NULL,
    Levels int NULL,
    LevelCode nvarchar(50) NULL,
    SumAccountCaption nvarchar(500) NULL,
    SumAccount nvarchar(2000) NULL,
    SumDesc nvarchar(1) NULL DEFAULT '1',
    AccountingCaption nvarchar(500) NULL,
    AccountingLimit nvarchar(2000) NULL
);
