-- Cash count sheets: one count of one cash account (CheckAcctID, the
-- ledger account of a T0211001 row) in one currency DocCur on one day
-- CheckDate, key CheckID (entity class "2111"). DocValue is the counted
-- total in the sheet's currency, DocRate the currency's fixed rate at the
-- count. The lines are T0211910.
CREATE TABLE T0211900 (
    CheckID int NOT NULL PRIMARY KEY,
    CheckDate datetime NOT NULL,
    CheckAcctID int NOT NULL,
    DocCur nvarchar(10) NOT NULL,
    DocRate numeric(19,6) NULL,
    DocValue numeric(19,6) NULL,
    Maker nvarchar(50) NULL,
    MakerID nvarchar(38) NULL,
    MakeDate datetime NULL,
    Remark nvarchar(255) NULL
);
CREATE INDEX IX_T0211900_AcctDate ON T0211900 (CheckAcctID, DocCur, CheckDate);
