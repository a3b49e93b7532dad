-- Addresses of customers and suppliers (one table for both; a row belongs
-- to the customer or the supplier it names). DistrictID is the ID of a
-- district node (T0110100, group 10); DistrictCode and DistrictDesc are
-- the node's LevelCode and FullName as they were when it was picked.
CREATE TABLE T0100095 (
    AddressID int NOT NULL PRIMARY KEY,
    CustomerID int NULL,
    SupplierID int NULL,
    FTCode nvarchar(10) NULL,
    Relation nvarchar(50) NULL,
    CtryCode nvarchar(8) NULL,
    DistrictID nvarchar(38) NULL,
    DistrictCode nvarchar(100) NULL,
    DistrictDesc nvarchar(200) NULL,
    AddrDesc nvarchar(400) NULL,
    Postcode nvarchar(20) NULL,
    AddPhone nvarchar(50) NULL,
    AddPhone2 nvarchar(50) NULL,
    AddPhone3 nvarchar(50) NULL,
    AddExt nvarchar(20) NULL,
    Fax nvarchar(50) NULL,
    EMail nvarchar(100) NULL,
    DefPayTo bit NOT NULL DEFAULT 0,
    DefShipTo bit NOT NULL DEFAULT 0
);
CREATE INDEX IX_T0100095_CustomerID ON T0100095 (CustomerID);
CREATE INDEX IX_T0100095_SupplierID ON T0100095 (SupplierID);
CREATE INDEX IX_T0100095_FTCode ON T0100095 (FTCode);
