-- SysTag: QX
-- SqlTag: INVDocSuppInto
-- rights: 3523, read 3302, read 3303 | guarded

SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, SupplierID, SuppCode,
       SourceName AS DocSuppName, SourceName, FTCode, WHCode, PONum, Remark, WHOpening, UpdOpening, ReturnOpening, DlvStatus
FROM T0351200
-- 采购入仓 documents offered to the stock issue's source-document picker
-- (read only; the issue's approval writes the progress flags), with the
-- partner's name under both names the pickers bind.
