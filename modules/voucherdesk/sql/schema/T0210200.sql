-- GL voucher templates (object type 2102). DocType "01" proportional (the
-- lines hold shares), "02" with amounts; DocStatus "AC", "CL" or "CA".
-- VTempletID … VLevelCode copy the template's class (T0110100 group 21:
-- ID, Code, Name, FullName, LevelCode).
CREATE TABLE T0210200 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 2102,
    NumCa int NULL,
    NumDesc nvarchar(20) NULL,
    DocNum nvarchar(30) NULL,
    TempletDesc nvarchar(100) NULL,
    DocCredit numeric(19,6) NULL,
    DocType nvarchar(2) NULL,
    VTempletID nvarchar(38) NULL,
    VTempletCode nvarchar(100) NULL,
    VTempletName nvarchar(100) NULL,
    VTempletFullName nvarchar(400) NULL,
    VLevelCode nvarchar(200) NULL,
    RefInfo1 nvarchar(100) NULL,
    RefInfo2 nvarchar(100) NULL,
    AccesCount int NOT NULL DEFAULT 0,
    Handler nvarchar(30) NULL,
    MakerID int NULL,
    Maker nvarchar(30) NULL,
    MakeDate datetime NULL,
    DocSNum nvarchar(40) NULL,
    DocStatus nvarchar(2) NULL,
    StatusDesc nvarchar(30) NULL
);
