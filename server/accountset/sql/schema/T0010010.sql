-- Users; UserID is a GUID text. Password holds the stored form of the
-- password; NULL means none. Manager marks the users who may stop the
-- server.
CREATE TABLE T0010010 (
    UserID nvarchar(38) NOT NULL PRIMARY KEY,
    UserName nvarchar(50) NOT NULL,
    Password nvarchar(255) NULL,
    RightNUM nvarchar(50) NULL,
    EmpID int NOT NULL DEFAULT 0,
    UserGroup int NOT NULL DEFAULT 0,
    UserDocID int NOT NULL DEFAULT 0,
    UserDocID2 int NOT NULL DEFAULT 0,
    CTRQTY bit NOT NULL DEFAULT 0,
    CTRCREDIT bit NOT NULL DEFAULT 0,
    CTRPRICE bit NOT NULL DEFAULT 0,
    MAXDISC numeric(19,6) NOT NULL DEFAULT 0,
    MAXDOCTOTAL numeric(19,6) NOT NULL DEFAULT 0,
    CTRDOCTOTAL bit NOT NULL DEFAULT 0,
    ModifyLimit bit NOT NULL DEFAULT 0,
    CostShowLimit bit NOT NULL DEFAULT 0,
    PriceShowLimit bit NOT NULL DEFAULT 0,
    AccountingLimit nvarchar(max) NULL,
    Manager bit NOT NULL DEFAULT 0
);
CREATE INDEX IX_T0010010_UserName ON T0010010 (UserName);
