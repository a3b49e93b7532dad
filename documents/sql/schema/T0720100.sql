-- Bills of materials, one row per product (ProductID, an item of
-- T0101010): the base quantity MakeBQty its component quantities are given
-- for (0 or null counts as 1). Account-set data: no form maintains it.
CREATE TABLE T0720100 (
    ProductID int NOT NULL PRIMARY KEY,
    MakeBQty numeric(19,6) NULL,
    Remark nvarchar(200) NULL
);
