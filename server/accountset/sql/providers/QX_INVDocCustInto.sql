-- SysTag: QX
-- SqlTag: INVDocCustInto
-- rights: 3522, read 8104 | guarded

SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, CustomerID, CustCode,
       SourceName AS DocCustName, SourceName, FTCode, WHCode, PONum, Remark, WHOpening, UpdOpening, ReturnOpening, DlvStatus
FROM T0351300
-- 销售入仓 documents offered to the stock issue's source-document picker
-- (read only; the issue's approval writes the progress flags), with the
-- partner's name under both names the pickers bind.
