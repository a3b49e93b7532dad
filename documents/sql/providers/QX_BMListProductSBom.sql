-- SysTag: QX
-- SqlTag: BMListProductSBom
-- rights: open

SELECT RowID, ProductID, PartID, Qty
FROM T0720120
-- Bill-of-materials rows (read only): the production bills read the quota
-- of one component of the header's product ("TOP 1 WHERE ProductID = <id>
-- AND PartID = <id>").
