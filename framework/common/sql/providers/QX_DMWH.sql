-- SysTag: QX
-- SqlTag: DMWH
-- rights: 1030 | open
-- update: TableName=T0100030 | UpdateMode=1 | UpdateFieldList=WHID,FTCode,WHCode,WHName,WHType,CoCase,BatchCoCase,Overissue,Lock,Nettable,Fiduciary,Single,Qad,WhDate,Location,Remark,PartAcctID | KeyFieldList=WHID

-- Warehouses, read by the pickers and written by the warehouse dialog
-- (BDWH, object type 1030); RowID is the list's row key, WHID the id others
-- store. The pair (FTCode, WHCode) is unique.
SELECT WHID AS RowID, WHID, FTCode, WHCode, WHName, WHType, CoCase, BatchCoCase, Overissue, Lock, Nettable,
       Fiduciary, Single, Qad, WhDate, Location, Remark, PartAcctID
FROM T0100030
