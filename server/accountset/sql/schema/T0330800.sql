-- 采购申请 headers (object type 3308): one row per requisition, DocEntry its
-- id (entity class 3308), its numbering, state and sign-off fields, the
-- plant FTCode (需求场所), the requesting department DeptID, the requester
-- ProposerID and manager DirectorID (employees), the currency DocCur, the
-- project, the total DocTotal (the lines' ItTotal) and UpdOpening, the
-- ordering progress of all its lines ("N" nothing ordered, "Y" part, "C"
-- nothing left to order). Cancel, restore and close are refused for the
-- type (QX_PURDocRequisition): a requisition is a draft, approved, or
-- taken by orders.
CREATE TABLE T0330800 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 3308,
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
    DeptID int NULL,
    ProposerID int NULL,
    DirectorID int NULL,
    DocCur nvarchar(10) NULL,
    Project nvarchar(40) NULL,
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
CREATE INDEX IX_T0330800_DocDate ON T0330800 (DocDate, DocEntry);
