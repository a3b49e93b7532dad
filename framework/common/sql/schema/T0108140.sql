-- Sales discount list headers: DiscCode 1 is the base list. A list belongs
-- to the price list PLCode and addresses all customers (DiscObj "A"), one
-- customer ("C", CustomerID) or a customer group ("G", CustGroupID). A
-- draft ("CG") is offered to no customer. DiscRat is the list's discount
-- percent (an item of T0108141 has its own); Comb says how it meets the
-- discount of a price break: "L" the lower, "H" the higher, "A" their
-- mean, "T" their sum. StartDate, ExpireDate and ExpireTag bound its
-- validity, MCID names an item class; MakerID and the approval fields are
-- the editor's.
CREATE TABLE T0108140 (
    DiscCode int NOT NULL PRIMARY KEY,
    DiscName nvarchar(20) NULL,
    DiscDesc nvarchar(100) NULL,
    PLCode int NULL,
    DiscObj nvarchar(1) NOT NULL DEFAULT 'A',
    CustomerID int NULL,
    CustGroupID int NULL,
    DocStatus nvarchar(2) NOT NULL DEFAULT 'CG',
    StatusDesc nvarchar(20) NULL,
    DiscRat numeric(19,6) NOT NULL DEFAULT 0,
    Comb nvarchar(1) NOT NULL DEFAULT 'H',
    Remark nvarchar(400) NULL,
    StartDate datetime NULL,
    ExpireDate datetime NULL,
    ExpireTag bit NOT NULL DEFAULT 0,
    MCID int NULL,
    MakerID nvarchar(38) NULL,
    Ratifier nvarchar(50) NULL,
    RatifierID nvarchar(38) NULL,
    ApproveDate datetime NULL
);
-- The customer's in-use check before a delete looks the customer up here;
-- rows without one are left out of the index.
CREATE INDEX IX_T0108140_Customer ON T0108140 (CustomerID) WHERE CustomerID IS NOT NULL;
