-- Subtotal formula rows of statement template items: per item and value
-- column (ColNum) the terms in IDNum order, each adding (SumType "+") or
-- subtracting ("-") the value of another item of the template (SumItemID).
-- RowID is the term's running number within its column.
CREATE TABLE T0200099 (
    TempID int NOT NULL,
    ItemID int NOT NULL,
    ColNum int NOT NULL DEFAULT 1,
    RowID int NOT NULL DEFAULT 0,
    IDNum int NOT NULL DEFAULT 1,
    SumType nvarchar(1) NOT NULL DEFAULT '+',
    SumItemID int NOT NULL DEFAULT 0
);
CREATE INDEX IX_T0200099_Item ON T0200099 (TempID, ItemID);
CREATE INDEX IX_T0200099_Sum ON T0200099 (SumItemID);
