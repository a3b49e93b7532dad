-- SysTag: QX
-- SqlTag: DMMaterielPropValue
-- rights: open

-- Property values of items and document lines (read only here; the
-- property value editor adds the writes).
SELECT PropIndex, PropType, PropID, PartID, PropCode, PropValue, PropAddPrice, PropRemark
FROM T0101020
