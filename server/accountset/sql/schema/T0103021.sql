-- Buyers: purchase organisation of an employee from BeginDate on; EndDate
-- the day the buyer left the post (null while on it). One row per employee
-- and organisation.
CREATE TABLE T0103021 (
    BuyerID int NOT NULL,
    POCode nvarchar(20) NOT NULL,
    BeginDate datetime NULL,
    FTCode nvarchar(20) NULL,
    EndDate datetime NULL,
    BuyerRemark nvarchar(200) NULL
);
CREATE UNIQUE INDEX UX_T0103021_Key ON T0103021 (BuyerID, POCode);
CREATE INDEX IX_T0103021_BuyerID ON T0103021 (BuyerID, BeginDate);
