-- 采购申请 headers (object type 3308) as far as the purchase order reads and
-- writes them: one row per requisition, DocEntry its id, its number, date,
-- state, plant and UpdOpening, the ordering progress of all its lines ("N"
-- nothing ordered, "Y" part, "C" nothing left to order). The requisition's
-- own entry adds its columns here.
CREATE TABLE T0330800 (
    DocEntry int NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 3308,
    DocNum nvarchar(40) NULL,
    DocDate datetime NULL,
    DocStatus nvarchar(2) NOT NULL DEFAULT 'CG',
    StatusDesc nvarchar(30) NULL,
    FTCode nvarchar(20) NULL,
    DeptID int NULL,
    MakerID nvarchar(38) NULL,
    Maker nvarchar(50) NULL,
    UpdOpening nvarchar(1) NOT NULL DEFAULT '0',
    Remark nvarchar(400) NULL
);
