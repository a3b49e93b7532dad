-- Processing fees of a customer by item property value: from FeeDate on,
-- a line of the customer whose property PropID (0 to 9) of type PropType
-- (0 the input properties of document lines) holds PropValue costs the
-- extra unit fee FeePrice. PartID -1 is a fee for every item. PropIndex
-- numbers the rows of one customer and property from 1.
CREATE TABLE T0108150 (
    CustomerID int NOT NULL,
    PropType int NOT NULL DEFAULT 0,
    PropID int NOT NULL DEFAULT 0,
    PropIndex int NOT NULL,
    PropValue nvarchar(100) NULL,
    FeeDate datetime NULL,
    FeePrice numeric(19,6) NULL,
    PartID int NOT NULL DEFAULT -1,
    Remark nvarchar(200) NULL
);
CREATE UNIQUE INDEX IX_T0108150_Row ON T0108150 (CustomerID, PropType, PropID, PropIndex);
