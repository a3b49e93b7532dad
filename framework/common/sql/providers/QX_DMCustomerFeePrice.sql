-- SysTag: QX
-- SqlTag: DMCustomerFeePrice
-- rights: open
-- update: TableName=T0108150 | UpdateMode=1 | KeyFieldList=CustomerID,PropType,PropID,PropIndex

-- Processing-fee prices of customers by property value and date; the
-- trade documents' fee update reads a customer's rows up to the fee date.
SELECT CustomerID, PropType, PropID, PropIndex, PropValue, FeeDate, FeePrice, PartID, Remark
FROM T0108150
