-- SysTag: QX
-- SqlTag: DMCustomerFeePrice
-- rights: 1810 | open
-- update: TableName=T0108150 | UpdateMode=1 | KeyFieldList=FeeID

-- Processing-fee prices of customers by property value and date; the
-- trade documents' fee update reads a customer's rows up to the fee date.
SELECT FeeID, CustomerID, PropType, PropID, PropIndex, PropValue, FeeDate, FeePrice, PartID, Remark
FROM T0108150
