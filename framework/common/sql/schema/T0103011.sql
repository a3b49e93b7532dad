-- Supplier groups.
CREATE TABLE T0103011 (
    SuppGroupID int NOT NULL PRIMARY KEY,
    SuppGroupName nvarchar(50) NULL
);
