-- Customer groups.
CREATE TABLE T0108011 (
    CustGroupID int NOT NULL PRIMARY KEY,
    CustGroupName nvarchar(50) NULL
);
