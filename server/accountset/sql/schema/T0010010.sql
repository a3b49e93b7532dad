-- Users; UserID is a GUID text. Password holds the stored form of the
-- password; NULL means none. Manager marks the users who may stop the
-- server and have full access to the user and group lists. Stop and Lock
-- refuse the log-in. UserDocID/UserDocID2 name access definitions
-- (T0010030), DefValues a default-value set (T0010040). AccountingLimit is
-- the account condition the server composes from AccountingCaption.
-- UserName is unique as the log-in compares it (the text collation: case
-- and trailing blanks ignored).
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
    Manager bit NOT NULL DEFAULT 0,
    Lock bit NOT NULL DEFAULT 0,
    Stop bit NOT NULL DEFAULT 0,
    EmpCode nvarchar(30) NULL,
    EmpName nvarchar(50) NULL,
    EmpTitle nvarchar(50) NULL,
    Phone nvarchar(50) NULL,
    Fax nvarchar(50) NULL,
    Email nvarchar(100) NULL,
    Remark nvarchar(200) NULL,
    DefValues int NOT NULL DEFAULT 1,
    AccountingCaption nvarchar(1000) NULL
);
CREATE UNIQUE INDEX UX_T0010010_UserName ON T0010010 (UserName);
