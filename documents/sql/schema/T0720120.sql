-- Bill-of-materials rows: the quantity Qty of component PartID for the base
-- quantity of product ProductID (T0720100). The production bills take a
-- line's quota DEQty from here. Account-set data: no form maintains it.
CREATE TABLE T0720120 (
    RowID int IDENTITY(1,1) PRIMARY KEY,
    ProductID int NOT NULL,
    PartID int NOT NULL,
    Qty numeric(19,6) NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_T0720120_Row ON T0720120 (ProductID, PartID);
