-- 主生产计划 headers (object type 7101): one row per schedule, DocEntry its
-- id (entity class 7101), its numbering, plan type DocType (T0000051 of
-- 7101: "01" typed in, "02" from sales orders), state and sign-off fields
-- and remark. A schedule is a draft ("CG") or approved ("AC"); cancel,
-- restore and close are refused for the type (QX_APSDocMps). An approved
-- schedule changes only inside the plan change P0710106 / P0710107.
CREATE TABLE T0710100 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 7101,
    DocNum nvarchar(40) NULL,
    NumCa int NULL,
    HandWrtten bit NOT NULL DEFAULT 0,
    DocType nvarchar(2) NULL,
    UserDocID int NULL,
    Printed bit NOT NULL DEFAULT 0,
    DocDate datetime NULL,
    DocStatus nvarchar(2) NOT NULL DEFAULT 'CG',
    StatusDesc nvarchar(30) NULL,
    FTCode nvarchar(20) NULL,
    DocTotal numeric(19,6) NULL,
    MakerID nvarchar(38) NULL,
    Maker nvarchar(50) NULL,
    MakeDate datetime NULL,
    Modifier nvarchar(50) NULL,
    ModifierID nvarchar(38) NULL,
    ModifiyDate datetime NULL,
    Ratifier nvarchar(50) NULL,
    RatifierID nvarchar(38) NULL,
    ApproveDate datetime NULL,
    UpdOpening nvarchar(1) NOT NULL DEFAULT '0',
    Remark nvarchar(400) NULL
);
CREATE INDEX IX_T0710100_DocDate ON T0710100 (DocDate, DocEntry);
