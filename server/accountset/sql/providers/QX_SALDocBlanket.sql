-- SysTag: QX
-- SqlTag: SALDocBlanket
-- rights: 3522 | guarded

SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, CustomerID, CustCode,
       DocCustName, DocCustName AS SourceName, FTCode, WHCode, PONum, Remark, WHOpening, UpdOpening, ReturnOpening, DlvStatus
FROM T0810600
-- 代销发货 documents offered to the stock issue's source-document picker
-- (read only; the issue's approval writes the progress flags), with the
-- partner's name under both names the pickers bind.
