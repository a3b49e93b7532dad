-- SysTag: QX
-- SqlTag: DMWH
-- rights: open

-- Warehouses (read only); RowID is the list's row key, WHID the id others store.
SELECT WHID AS RowID, WHID, FTCode, WHCode, WHName, WHType, CoCase, BatchCoCase, Overissue, Lock, Nettable,
       Fiduciary, Single, Qad, WhDate, Location, Remark, PartAcctID
FROM T0100030
