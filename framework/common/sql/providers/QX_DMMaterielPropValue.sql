-- SysTag: QX
-- SqlTag: DMMaterielPropValue
-- rights: 1006, 1110 | open
-- update: TableName=T0101020 | UpdateMode=1 | KeyFieldList=PropIndex

-- Property values of items and document lines; the property value editor
-- writes them by PropIndex.
SELECT PropIndex, PropType, PropID, PartID, PropCode, PropValue, PropAddPrice, PropRemark
FROM T0101020
