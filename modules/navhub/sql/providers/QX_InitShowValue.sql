-- SysTag: QX
-- SqlTag: InitShowValue
-- rights: 1006 | open
-- update: TableName=T0001000 | UpdateMode=1 | KeyFieldList=ValueID
SELECT ValueID, MoneyLength, QuantitiesLength, RatesLength, PercentLength, RadixPoint, Kilocharacter,
       ShowCurrCode, ShowCurrSymbol, PZNumCaLen
FROM T0001000
WHERE ValueID = 1
-- The display row; the voucher desk reads PZNumCaLen.
