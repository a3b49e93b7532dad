-- SysTag: QX
-- SqlTag: TillCurrDef
-- rights: 2141, 2140, 2150 | open
-- update: TableName=T0211003 | UpdateMode=1 | UpdateFieldList=FieldName,CurrCode | KeyFieldList=FieldName

-- The corresponding-currency columns (T0211003) with the currency's name,
-- display format and decimals for the journal lists' captions.
SELECT D.FieldName, D.CurrCode, C.CurrName, C.FormatStr, C.DeciDigit
FROM T0211003 D
LEFT JOIN T0100035 C ON C.CurrCode = D.CurrCode
