-- Contacts of customers and suppliers (one table for both; a row belongs to
-- the customer or the supplier it names). IsTemp: the person has left.
CREATE TABLE T0100096 (
    LinkManID int NOT NULL PRIMARY KEY,
    CustomerID int NULL,
    SupplierID int NULL,
    FirstName nvarchar(30) NULL,
    LastName nvarchar(30) NULL,
    ShowName nvarchar(60) NULL,
    SexCa nvarchar(1) NULL,
    JobTitle nvarchar(50) NULL,
    BsPhone nvarchar(50) NULL,
    BsExt nvarchar(20) NULL,
    Mobph nvarchar(50) NULL,
    HmPhone nvarchar(50) NULL,
    HmExt nvarchar(20) NULL,
    Fax nvarchar(50) NULL,
    EMail nvarchar(100) NULL,
    EMail2 nvarchar(100) NULL,
    QQ1 nvarchar(20) NULL,
    QQ2 nvarchar(20) NULL,
    MSN nvarchar(100) NULL,
    MainPage nvarchar(200) NULL,
    Birthday datetime NULL,
    Location nvarchar(200) NULL,
    IsTemp bit NOT NULL DEFAULT 0,
    Remark nvarchar(400) NULL
);
CREATE INDEX IX_T0100096_CustomerID ON T0100096 (CustomerID);
CREATE INDEX IX_T0100096_SupplierID ON T0100096 (SupplierID);
