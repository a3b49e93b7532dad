-- Log-in history: one row per ended session.
CREATE TABLE T0019000 (
    LoginID nvarchar(38) NOT NULL PRIMARY KEY,
    UserID nvarchar(38) NULL,
    UserName nvarchar(50) NULL,
    LoginTime datetime NULL,
    SysNo nvarchar(20) NULL,
    LogoutTime datetime NULL,
    CompName nvarchar(100) NULL,
    IPAddres nvarchar(50) NULL,
    MacNo nvarchar(50) NULL,
    ScNo nvarchar(100) NULL
);
CREATE INDEX IX_T0019000_UserID ON T0019000 (UserID, LoginTime);
