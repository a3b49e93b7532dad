-- Bank reconciliation groups: one row per collation of journal lines
-- (T0211400) against statement lines (T0211500) of one bank account
-- (AcctID) and currency, key CollateID (entity class "CollateID"). The
-- lines of a group carry its CollateID, CollateDate and CollatePeriod with
-- CollateTag "Y"; the group row and its lines' tags are written and undone
-- in one transaction. CollateDebitFC/CollateCreditFC are the sums of the
-- journal lines' debits and credits (NULL when zero).
CREATE TABLE T0211600 (
    CollateID int NOT NULL PRIMARY KEY,
    CollateDate datetime NULL,
    AcctID int NOT NULL,
    CurrCode nvarchar(10) NOT NULL,
    CollateDebitFC numeric(19,6) NULL,
    CollateCreditFC numeric(19,6) NULL,
    TypeDesc nvarchar(50) NULL,
    Remark nvarchar(200) NULL,
    Maker nvarchar(50) NULL,
    MakerID nvarchar(38) NULL,
    MakeDate datetime NULL
);
CREATE INDEX IX_T0211600_Date ON T0211600 (CollateDate);
