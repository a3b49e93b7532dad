-- Buyers: purchase organisation of an employee from BeginDate on.
CREATE TABLE T0103021 (
    BuyerID int NOT NULL,
    POCode nvarchar(20) NOT NULL,
    BeginDate datetime NULL
);
CREATE INDEX IX_T0103021_BuyerID ON T0103021 (BuyerID, BeginDate);
