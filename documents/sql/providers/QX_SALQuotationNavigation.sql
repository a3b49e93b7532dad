-- SysTag: QX
-- SqlTag: SALQuotationNavigation
-- rights: 8105, read 8101 | guarded

SELECT DocEntry, DocNum, DocDate, DocStatus, StatusDesc, Printed, CustomerID, CustCode, DocCustName, OGCode, SOCode,
       DocCur, DocTotal, DocTotalFC, ValidFrom, ValidTo, UpdOpening, Remark
FROM T0810500
-- 销售报价 headers offered to the order's source-document picker (read
-- only): the picker's fixed condition names the customer, the state and
-- the organisation and office.
