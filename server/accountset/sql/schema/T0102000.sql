-- Accounting periods: PeriodID consecutive in date order, No the period's
-- number within its fiscal year (1 the first). Active and Locked are "Y"
-- or "N". GLPost, CashierPost and InvPost: the period is closed in the
-- general ledger, by the cashier, in inventory.
CREATE TABLE T0102000 (
    PeriodID int NOT NULL PRIMARY KEY,
    [Year] int NOT NULL,
    [No] int NOT NULL,
    PeriodCode nvarchar(20) NULL,
    PeriodName nvarchar(50) NULL,
    PostingFrom datetime NOT NULL,
    PostingTo datetime NOT NULL,
    Active nvarchar(1) NULL,
    Locked nvarchar(1) NULL,
    GLPost bit NOT NULL DEFAULT 0,
    CashierPost bit NOT NULL DEFAULT 0,
    InvPost bit NOT NULL DEFAULT 0
);
CREATE INDEX IX_T0102000_Posting ON T0102000 (PostingFrom, PostingTo);
